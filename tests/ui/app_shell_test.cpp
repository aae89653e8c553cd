#include "account/security/security_state.h"
#include "app_store_singleton.h"
#include "app/startup/app_runtime.h"
#include "app/store/app_store.h"
#include "support/store_fixture.h"
#include "support/temp_app_data.h"
#include "support/quick_items.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

namespace {

bool shownOnScreen(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible())
            return false;
    }
    return item != nullptr;
}

// The real root view over a store on fake services.
class ShellWindow
{
public:
    explicit ShellWindow(AppStore &store, QSize size = QSize(1280, 800))
    {
        AppStoreSingleton::setInstance(&store);
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(size);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tallowen/Shell/Root.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root) {
            qWarning() << component.errorString();
            return;
        }
        root->setParentItem(window.contentItem());
        root->setSize(window.size());
        window.show();
    }

    QQuickItem *item(const QString &name) const { return itemNamed(window.contentItem(), name); }

    QQmlEngine engine;
    QQuickWindow window;
    // The first to go: the view is torn down while its window still draws, as when the app closes.
    std::unique_ptr<QQuickItem> root;
};

} // namespace

class AppShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ctrlKFocusesTheSearchBoxAndSpaceThenTypes()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        ShellWindow shell(store);
        QVERIFY(shell.root);
        shell.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QQuickItem *search = shell.item(QStringLiteral("searchBox"));
        QVERIFY(search);
        QVERIFY(!search->hasActiveFocus());

        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 1);

        QTest::keyClick(&shell.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(search->hasActiveFocus());
        QTest::keyClick(&shell.window, Qt::Key_Space, Qt::NoModifier);
        QCOMPARE(search->property("text").toString(), QStringLiteral(" "));
        QCOMPARE(fixture.player->toggles, 1);
    }

    void theBackButtonAndAltLeftGoBack()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        ShellWindow shell(store);
        QVERIFY(shell.root);
        shell.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QTRY_VERIFY(shell.item(QStringLiteral("appShell"))->hasActiveFocus());
        store.openArtist(QStringLiteral("a1"), std::nullopt, std::nullopt, QStringLiteral("Alpha"), QStringLiteral("audius"));
        fixture.player->setHasCurrentTrack(true);
        store.openNowPlaying();
        QVERIFY(store.nowPlayingOpen());
        QCOMPARE(store.navDepth(), 1);
        QTRY_VERIFY(!shownOnScreen(shell.item(QStringLiteral("mainLayer"))));

        const QPoint middle(640, 400);
        QTest::mousePress(&shell.window, Qt::BackButton, Qt::NoModifier, middle);
        QTest::mouseRelease(&shell.window, Qt::BackButton, Qt::NoModifier, middle);
        QVERIFY(!store.nowPlayingOpen());
        QCOMPARE(store.navDepth(), 1);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("mainLayer"))));

        QTest::mousePress(&shell.window, Qt::BackButton, Qt::NoModifier, middle);
        QTest::mouseRelease(&shell.window, Qt::BackButton, Qt::NoModifier, middle);
        QCOMPARE(store.navDepth(), 0);

        store.openArtist(QStringLiteral("a2"), std::nullopt, std::nullopt, QStringLiteral("Beta"), QStringLiteral("audius"));
        QTest::keyClick(&shell.window, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(store.navDepth(), 0);
    }

    void eachGateShowsItsLayer()
    {
        StoreFixture fixture;
        AppStore &first = fixture.startWith({});
        {
            ShellWindow shell(first);
            QVERIFY(shell.root);
            QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("onboardingGate"))));
            QVERIFY(!shownOnScreen(shell.item(QStringLiteral("content"))));
            QVERIFY(!shownOnScreen(shell.item(QStringLiteral("playerBar"))));
            QVERIFY(!shell.item(QStringLiteral("lockScreenGate")));
        }

        AppStore &store = fixture.startPastGates();
        store.securityState().lockNow();
        ShellWindow shell(store);
        QVERIFY(shell.root);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("lockScreenGate"))));
        QVERIFY(!shell.item(QStringLiteral("onboardingGate")));
        QVERIFY(!shownOnScreen(shell.item(QStringLiteral("content"))));
        QVERIFY(shell.item(QStringLiteral("nowPlayingOverlay"))); // still in the tree under the lock
        // Space while locked does nothing.
        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 0);
    }

    void theGreetingRunsAndEnds()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        store.completeOnboarding(QStringLiteral("Mira"), QStringLiteral("mira@gmail.com"), true, std::nullopt, std::nullopt);
        ShellWindow shell(store);
        QVERIFY(shell.root);
        QTRY_VERIFY(shell.item(QStringLiteral("welcomeGreeting")));
        QTRY_VERIFY_WITH_TIMEOUT(!store.showWelcomeGreeting(), 10000);
        QTRY_VERIFY(!shell.item(QStringLiteral("welcomeGreeting")));
    }

    void resizingAcrossTheReferenceKeepsState()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        ShellWindow shell(store, QSize(1024, 768));
        QVERIFY(shell.root);
        QQuickItem *viewport = shell.item(QStringLiteral("uiViewport"));
        QCOMPARE(viewport->scale(), 0.8);
        QCOMPARE(viewport->width(), 1280.0);
        QCOMPARE(viewport->height(), 960.0);
        QQuickItem *search = shell.item(QStringLiteral("searchBox"));
        search->setProperty("text", QStringLiteral("kept"));
        shell.root->setSize(QSize(1920, 1080));
        QCOMPARE(viewport->scale(), 1.0);
        QCOMPARE(shell.item(QStringLiteral("searchBox")), search);
        QCOMPARE(search->property("text").toString(), QStringLiteral("kept"));
    }

    void aStartOnAnEmptyFolderReachesTheFirstFrame()
    {
        TempAppData appData;
        QQuickWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto runtime = std::make_unique<AppRuntime>(&window, QStringList());
        runtime->setStoreReady([](AppStore *store) { AppStoreSingleton::setInstance(store); });
        QSignalSpy loaded(runtime.get(), &AppRuntime::rootViewLoaded);
        QVERIFY(runtime->start());
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        window.update();
        QTRY_VERIFY(frames.count() > 0);

        AppStore *store = runtime->store();
        QVERIFY(store);
        QVERIFY(store->started());
        QCOMPARE(store->page(), AppPage::Explore);
        QCOMPARE(store->backdrop(), QStringLiteral("daybreak"));
        QVERIFY(store->needsOnboarding());
        QVERIFY(!store->isLocked());
        QVERIFY(shownOnScreen(itemNamed(window.contentItem(), QStringLiteral("onboardingGate"))));
        // The start page is the one on stage, under the onboarding.
        QVERIFY(itemNamed(window.contentItem(), QStringLiteral("pageHolder_Explore"))->property("keptOnstage").toBool());
        QVERIFY(!itemNamed(window.contentItem(), QStringLiteral("pageHolder_Trending"))->property("keptOnstage").toBool());
        runtime.reset();
    }
};

QTEST_MAIN(AppShellTest)
#include "app_shell_test.moc"
