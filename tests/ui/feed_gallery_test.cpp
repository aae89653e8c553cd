// The gallery's feed page as `--gallery` shows it: the app's feed songs from the fake catalogue,
// every layout of the feed over them, and the catalogue's covers drawn in the tiles.

#include "services/audius/audius_client.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/kit/env/kit_environment.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// Matches by name alone, so hidden items are counted too. The root is not compared, and matches
// are appended to the list.
void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found << child;
        collect(child, name, found);
    }
}

QList<QQuickItem *> named(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    collect(root, name, found);
    return found;
}

} // namespace

class FeedGalleryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsEveryLayoutWithTheCataloguesCovers()
    {
        FakeAudius audius;
        // Done before the store and the client are built, so that whatever they read from the
        // environment already points to the fake.
        audius.exportEnvironment();
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        // The feed's first page as the engine gives it: the catalogue's songs through the Audius reader.
        AudiusClient client(fixture.clock);
        // waitFor runs an event loop until the coroutine is finished, so the songs are there on
        // the next line. How many come back is up to the reader, so later checks use the size of
        // the catalogue instead of 12.
        const QList<Track> catalogue = QCoro::waitFor(client.fetchAudiusTrending(12));
        QVERIFY(catalogue.size() >= 10);
        // Put in place before the gallery is created, so its first request for the feed finds
        // these songs.
        fixture.engine->genrePages.insert(QStringLiteral("@0"), catalogue);

        QQmlEngine engine;
        ScreenContexts(engine, &store).kit.environment().setReduceMotion(true);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(1360, 2400);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tallowen/Shell/GalleryRoot.qml")));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        // A null root covers both QML that did not load and a root that is not an item; the error
        // text tells what the component reported.
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        root->setSize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Waits for the status line to count the songs, since the sections below are only worth
        // checking once the feed has arrived.
        QTRY_COMPARE(itemNamed(root.get(), QStringLiteral("galleryStatus"))->property("text").toString(),
                     QStringLiteral("%1 songs from the feed").arg(catalogue.size()));
        for (const char *layout : {"spotlight", "mosaic", "mosaicFlip", "records", "quick", "deck", "cascade", "duo",
                                   "circles", "tiles", "rankShelf", "topResult"}) {
            QQuickItem *section = itemNamed(root.get(), QStringLiteral("gallery-") + QLatin1String(layout));
            QVERIFY2(section, layout);
            QVERIFY2(section->height() > 0, layout);
            // The spotlight and topResult sections are credited with one tile, so they need no
            // item named feedTile; for them the height check above is the one that counts. All the
            // other layouts must hold at least one real feedTile.
            const int tiles = named(section, QStringLiteral("feedTile")).size() + (section->objectName().contains(QLatin1String("spot")) || section->objectName().endsWith(QLatin1String("topResult")) ? 1 : 0);
            QVERIFY2(tiles > 0, layout);
        }

        // The covers of the first screenful come from the fake catalogue and are drawn.
        QQuickItem *mosaic = itemNamed(root.get(), QStringLiteral("gallery-mosaic"));
        const QList<QQuickItem *> covers = named(mosaic, QStringLiteral("tileCover"));
        QCOMPARE(covers.size(), 5);
        // Pictures load asynchronously, so each cover gets its own wait.
        for (QQuickItem *cover : covers)
            QTRY_VERIFY(cover->property("pictureShown").toBool());
        QVERIFY(audius.server().requestCount() > 0);
        // Fetching the catalogue already makes the request count positive. Only a request under
        // /img/ shows that the covers were asked of the fake server as well.
        bool askedForPictures = false;
        for (const auto &request : audius.server().requests())
            askedForPictures = askedForPictures || request.path.startsWith(QLatin1String("/img/"));
        QVERIFY(askedForPictures);

        // The rank shelf holds every song of the page, numbered from 1.
        QQuickItem *rankShelf = itemNamed(root.get(), QStringLiteral("gallery-rankShelf"));
        // The list's count covers every song, while numerals exist only for the delegates created
        // so far, so just the first three ranks are compared.
        QCOMPARE(itemNamed(rankShelf, QStringLiteral("shelfList"))->property("count").toInt(), catalogue.size());
        QList<int> ranks;
        for (QQuickItem *numeral : named(rankShelf, QStringLiteral("rankNumeral")))
            ranks << numeral->property("number").toInt();
        // Child items need not come in list order, so the ranks are sorted first.
        std::sort(ranks.begin(), ranks.end());
        QVERIFY(ranks.size() >= 3);
        QCOMPARE(ranks.mid(0, 3), (QList<int>{1, 2, 3}));

        // The root goes while the window, the engine and the store still exist. When a check
        // returns early, the order of the declarations gives the same result.
        root.reset();
    }
};

QTEST_MAIN(FeedGalleryTest)
#include "feed_gallery_test.moc"
