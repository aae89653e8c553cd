/*
 * Checks that QML sees the C++ store through the AppStore singleton and that bindings follow its
 * changes. A small probe object, compiled from a string, binds its properties to the store and
 * offers functions that call it; the test changes the store from either side and reads the result
 * back through property(). One store serves two engines in turn, so the test also covers that an
 * engine shares it without owning it.
 */
#include "support/screen_contexts.h"

#include "support/store_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)

namespace {

// Each property is a binding, so a value read from C++ is current only if the store sent the
// matching change signal. A missing signal shows up as a stale value. The functions take the
// opposite way, from QML into the store.
const QByteArray Probe = R"(
import QtQml
import Tallowen.Core
QtObject {
    property string page: AppStore.pageName
    property int pageValue: AppStore.page
    property int kind: AppStore.navKind
    property int depth: AppStore.navDepth
    property string topKey: AppStore.topEntry.key
    property string topName: AppStore.topEntry.name
    property bool topIsArtist: AppStore.topEntry.isArtist
    property var topColour: AppStore.topEntry.colour
    property track wave
    // Follows the likes through likedCount, whose signal comes with every change of them.
    property bool waveLiked: AppStore.likedCount >= 0 && AppStore.isLiked(wave)
    property var origin: AppStore.transitionOrigin
    property int liked: AppStore.likedTracks.count
    property bool reduceMotion: AppStore.reduceMotion
    property int followed: AppStore.following.artistCount
    property int folderCount: AppStore.folders.count
    property int recentCount: AppStore.recentTracks.count
    function navigate() {
        AppStore.showPage(AppNav.Trending, Qt.point(3, 4))
        AppStore.openArtist("a1", "#ff0000", undefined, "A", "audius")
    }
    function like(song, sameSongElsewhere) {
        wave = song
        AppStore.toggleLike(song)
        return AppStore.isLiked(sameSongElsewhere)
    }
    function follow() { AppStore.following.followArtist("u1", "One", "", "audius") }
}
)";

// Compiles and creates the probe at once, as the source is given as data. On an error the result
// is null and the QML messages are logged, so callers check it first; otherwise the caller owns
// the object, which must go before its engine.
std::unique_ptr<QObject> create(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData(Probe, QUrl(QStringLiteral("qrc:/probe.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errorString();
    return object;
}

} // namespace

class AppStoreQmlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One long sequence on one store: later steps build on earlier ones, such as the depth of 1
    // and the Trending page that are checked again at the end.
    void theSingletonIsTheOneStoreAndItsBindingsFollowIt()
    {
        StoreFixture fixture;
        QQmlEngine engine;
        // Set up before the probe is created, because its bindings read AppStore during creation.
        const ScreenContexts contexts(engine, &fixture.store());
        engine.addImportPath(QStringLiteral("qrc:/"));
        auto probe = create(engine);
        QVERIFY(probe);
        QCOMPARE(probe->property("page").toString(), QStringLiteral("explore"));
        QCOMPARE(probe->property("kind").toInt(), int(NavKind::Page));

        QMetaObject::invokeMethod(probe.get(), "navigate");
        QCOMPARE(fixture.store().page(), AppPage::Trending);
        QCOMPARE(probe->property("page").toString(), QStringLiteral("trending"));
        QCOMPARE(probe->property("pageValue").toInt(), int(AppPage::Trending));
        QCOMPARE(probe->property("kind").toInt(), int(NavKind::OpenArtist));
        // Showing a page adds no entry while opening an artist adds one, so the two calls in
        // navigate() leave a depth of 1.
        QCOMPARE(probe->property("depth").toInt(), 1);
        // The key joins kind, source and id, which keeps equal ids from different sources apart.
        QCOMPARE(probe->property("topKey").toString(), QStringLiteral("artist:audius:a1"));
        QCOMPARE(probe->property("topName").toString(), QStringLiteral("A"));
        QVERIFY(probe->property("topIsArtist").toBool());
        QCOMPARE(probe->property("topColour").value<QColor>(), QColor(Qt::red));
        QVERIFY(!probe->property("origin").isValid() || probe->property("origin").isNull()); // opened without a point

        Track wave;
        wave.id = "t1";
        wave.title = "Wave";
        wave.artist = "Alpha";
        Track sameSongElsewhere;
        // Another id and other letter case, but the same title and artist: "wave" by "ALPHA" must
        // count as the liked "Wave" by "Alpha".
        sameSongElsewhere.id = "other";
        sameSongElsewhere.title = "wave";
        sameSongElsewhere.artist = "ALPHA";
        QVariant likedOther;
        // Untyped parameters and results of a QML function are QVariant on the C++ side, so the
        // tracks are wrapped and the answer comes back as a QVariant; other argument types would
        // not match the function.
        QMetaObject::invokeMethod(probe.get(), "like", Q_RETURN_ARG(QVariant, likedOther),
                                  Q_ARG(QVariant, QVariant::fromValue(wave)), Q_ARG(QVariant, QVariant::fromValue(sameSongElsewhere)));
        QVERIFY(likedOther.toBool());
        QCOMPARE(probe->property("liked").toInt(), 1);
        QVERIFY(probe->property("waveLiked").toBool());
        // Toggled through the other copy, this removes the like set on wave instead of adding a
        // second one.
        fixture.store().toggleLike(sameSongElsewhere);
        QVERIFY(!probe->property("waveLiked").toBool());

        fixture.store().setReduceMotion(true);
        QVERIFY(probe->property("reduceMotion").toBool());
        QMetaObject::invokeMethod(probe.get(), "follow");
        QCOMPARE(probe->property("followed").toInt(), 1);

        fixture.store().createFolder("Alpha");
        // Moving to a folder that does not exist yet creates it, hence a count of 2 with Beta at
        // index 1.
        fixture.store().moveToFolder("p1", std::optional<QString>("Beta"));
        QCOMPARE(probe->property("folderCount").toInt(), 2);
        FolderListModel *folders = fixture.store().foldersModel();
        QCOMPARE(folders->data(folders->index(1), FolderListModel::NameRole).toString(), QStringLiteral("Beta"));
        QCOMPARE(folders->data(folders->index(1), FolderListModel::PlaylistIdsRole).toStringList(), QStringList{"p1"});
        Track heard;
        heard.id = "h1";
        heard.title = "Heard";
        // Goes in at the player, so this covers the path from a reported listen through the store
        // to the model's count.
        fixture.player->reportListen(heard, 60'000, true, QDateTime::currentDateTime());
        QCOMPARE(probe->property("recentCount").toInt(), 1);

        // A second engine (a dialog's) handed the same store sees it, and neither engine takes it over.
        {
            QQmlEngine other;
            const ScreenContexts otherContexts(other, &fixture.store());
            other.addImportPath(QStringLiteral("qrc:/"));
            auto second = create(other);
            QVERIFY(second);
            // The new engine did no navigation itself; the 1 can only come from the shared store.
            QCOMPARE(second->property("depth").toInt(), 1);
        }
        // By now the second engine is gone too, so the page read next shows that neither its end
        // nor the probe's took the store along.
        probe.reset();
        QCOMPARE(fixture.store().page(), AppPage::Trending); // still alive
    }
};

// The probe is a plain QtObject with no window, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(AppStoreQmlTest)
#include "app_store_qml_test.moc"
