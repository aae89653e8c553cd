// A collection tile's picture keeps showing while a changed cover loads, and falls back to the
// placeholder when the new one fails.

#include "support/fake_server.h"
#include "support/fakes/pictures/fake_pictures.h"
#include "support/stall_server.h"
#include "support/quick_items.h"
#include "support/queued_work.h"
#include "ui/kit/covers/cover_image_provider.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// The picture in view, or null while the placeholder shows.
QQuickItem *shownCover(QQuickItem *art)
{
    QQuickItem *cover = itemNamed(art, QStringLiteral("sidebarCover"));
    return cover && cover->isVisible() ? cover : nullptr;
}

// The artwork address behind the picture in view.
QString shownAddress(QQuickItem *art)
{
    QQuickItem *cover = shownCover(art);
    if (!cover)
        return {};
    const QString source = cover->property("source").toUrl().toString();
    const QString prefix = QStringLiteral("image://") + QLatin1String(CoverImageProvider::ProviderId) + QLatin1Char('/');
    const auto request = CoverImageProvider::parseId(source.mid(prefix.size()));
    return request ? request->address : QString();
}

} // namespace

class SidebarCollectionArtTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aChangedCoverKeepsTheOldPictureUntilTheNewOneIsThere()
    {
        FakeServer pictures;
        pictures.routePrefix("GET", QStringLiteral("/img/"),
                             [](const FakeServer::Request &request) { return FakePictures::square(request.path, 64); });
        pictures.route("GET", QStringLiteral("/broken.png"), FakeServer::Response::text("gone", 404));
        StallServer stall(StallServer::Mode::NeverAnswer);

        QQuickWindow window;
        window.resize(200, 200);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tallowen.Shell\nSidebarCollectionArt { width: 100; height: 100; collectionId: \"p1\" }",
                          QUrl(QStringLiteral("qrc:/art.qml")));
        std::unique_ptr<QQuickItem> art(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(art, qPrintable(component.errorString()));
        art->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // No address: the placeholder.
        QVERIFY(!shownCover(art.get()));

        art->setProperty("artwork", pictures.url(QStringLiteral("/img/1.png")).toString());
        QTRY_VERIFY(shownCover(art.get()));
        const QString firstShown = shownAddress(art.get());
        QVERIFY(firstShown.contains(QStringLiteral("1.png")));

        // A new address that takes its time: the old picture stays meanwhile.
        art->setProperty("artwork", stall.url(QStringLiteral("/img/slow.png")).toString());
        QTRY_COMPARE(stall.connectionCount(), 1);
        runQueuedWork();
        QCOMPARE(shownAddress(art.get()), firstShown);

        // Another that arrives replaces it.
        art->setProperty("artwork", pictures.url(QStringLiteral("/img/2.png")).toString());
        QTRY_VERIFY(shownAddress(art.get()).contains(QStringLiteral("2.png")));

        // One that fails leaves the placeholder, not a stale picture.
        art->setProperty("artwork", pictures.url(QStringLiteral("/broken.png")).toString());
        QTRY_VERIFY(!shownCover(art.get()));

        // And the first address again shows again.
        art->setProperty("artwork", pictures.url(QStringLiteral("/img/1.png")).toString());
        QTRY_VERIFY(shownAddress(art.get()).contains(QStringLiteral("1.png")));

        art.reset();
    }
};

QTEST_MAIN(SidebarCollectionArtTest)
#include "sidebar_collection_art_test.moc"
