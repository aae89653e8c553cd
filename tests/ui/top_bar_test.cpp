#include "account/security/security_state.h"
#include "app_store_singleton.h"
#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "app/store/app_store.h"
#include "app/bridge/window_bridge.h"
#include "support/store_fixture.h"
#include "support/quick_items.h"
#include "window_buttons_model.h"
#include "window_controls.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

using MethodCodec::Reply;

namespace {

bool shownOnScreen(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible())
            return false;
    }
    return item != nullptr;
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The host's end of the window channel: it records every call and answers as a window would.
struct ScriptedHost {
    MessengerEndpoint appEnd;
    MessengerEndpoint hostEnd;
    MethodChannel appChannel{appEnd, WindowChannelName};
    MethodChannel hostChannel{hostEnd, WindowChannelName};
    WindowBridge bridge{appChannel};
    QStringList calls;
    bool fullscreen = false;

    explicit ScriptedHost(bool startFullscreen)
        : fullscreen(startFullscreen)
    {
        MessengerEndpoint::connectPair(appEnd, hostEnd);
        hostChannel.setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
            calls << call.method;
            if (call.method == QLatin1String("isFullscreen")) {
                result.reply(Reply::success(fullscreen));
            } else if (call.method == QLatin1String("toggleFullscreen")) {
                fullscreen = !fullscreen;
                result.reply(Reply::success(fullscreen));
            } else {
                result.reply(Reply::success(QVariant()));
            }
        });
        QCoro::waitFor(bridge.init());
        calls.clear();
        WindowControls::instance().setBridge(&bridge);
    }
    ~ScriptedHost() { WindowControls::instance().setBridge(nullptr); }

    void announceFullscreen(bool on)
    {
        fullscreen = on;
        hostChannel.invokeMethod(QStringLiteral("fullscreenChanged"), on, {});
    }
};

boost::json::object readySettings()
{
    boost::json::object json;
    json["welcomed"] = true;
    json["user_email"] = "mira@gmail.com";
    json["user_name"] = "Mira";
    json["legal_version"] = 1;
    json["seen_version"] = "1.1.2";
    return json;
}

// The real root view over a store past every gate.
class ShellWindow
{
public:
    explicit ShellWindow(StoreFixture &fixture, const boost::json::object &settings = readySettings())
        : store(fixture.startWith(settings))
    {
        if (!QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery"))))
            qWarning("the password was not set");
        AppStoreSingleton::setInstance(&store);
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1400, 860);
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

    // The views go while the window still draws, as when the app closes.
    ~ShellWindow() { root.reset(); }

    QQuickItem *item(const QString &name) const { return itemNamed(window.contentItem(), name); }
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centreOf(target));
    }

    AppStore &store;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace

class TopBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowButtonsShowOnlyInFullscreen()
    {
        ScriptedHost host(false);
        StoreFixture fixture;
        ShellWindow shell(fixture);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QVERIFY(!shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));
        QCOMPARE(shell.item(QStringLiteral("fullscreenSpacer"))->implicitWidth(), 0.0);

        host.announceFullscreen(true);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));
        QCOMPARE(shell.item(QStringLiteral("fullscreenSpacer"))->implicitWidth(), 104.0);
        QQuickItem *buttons = shell.item(QStringLiteral("windowButtons"));
        const QPointF corner = buttons->mapToScene(QPointF(buttons->width(), 0));
        QCOMPARE(corner, QPointF(1400 - 16, 10));

        shell.click(QStringLiteral("minimizeButton"));
        shell.click(QStringLiteral("closeButton"));
        QCOMPARE(host.calls, (QStringList{QStringLiteral("minimize"), QStringLiteral("close")}));
        shell.click(QStringLiteral("resizeButton"));
        QCOMPARE(host.calls.last(), QStringLiteral("toggleFullscreen"));
        // The host's answer leaves fullscreen: the buttons go.
        QTRY_VERIFY(!shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));
    }

    void dragAndDoubleClickReachTheHost()
    {
        ScriptedHost host(false);
        StoreFixture fixture;
        ShellWindow shell(fixture);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));

        // An empty part of the top strip, above the top bar.
        const QPoint strip(800, 12);
        QTest::mousePress(&shell.window, Qt::LeftButton, Qt::NoModifier, strip);
        QTest::mouseMove(&shell.window, strip + QPoint(30, 4));
        QTest::mouseMove(&shell.window, strip + QPoint(60, 8));
        QTest::mouseRelease(&shell.window, Qt::LeftButton, Qt::NoModifier, strip + QPoint(60, 8));
        QCOMPARE(host.calls, QStringList{QStringLiteral("startDrag")});

        QTest::mouseDClick(&shell.window, Qt::LeftButton, Qt::NoModifier, strip);
        QTRY_COMPARE(host.calls.count(QStringLiteral("toggleFullscreen")), 1);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));

        // The greeting is a handle too.
        host.calls.clear();
        const QPoint greeting = centreOf(shell.item(QStringLiteral("greeting")));
        QTest::mousePress(&shell.window, Qt::LeftButton, Qt::NoModifier, greeting);
        QTest::mouseMove(&shell.window, greeting + QPoint(0, 30));
        QTest::mouseRelease(&shell.window, Qt::LeftButton, Qt::NoModifier, greeting + QPoint(0, 30));
        QCOMPARE(host.calls, QStringList{QStringLiteral("startDrag")});
        // A plain click moves nothing.
        QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, strip);
        QCOMPARE(host.calls.size(), 1);
    }

    void theCloseButtonWearsTheSongsColour()
    {
        StoreFixture fixture;
        fixture.startWith(readySettings());
        WindowButtonsModel model;
        model.setStore(&fixture.store());
        QCOMPARE(model.closeColour(), QColor(0xE2AB56));
        Track song;
        song.id = QStringLiteral("song-42");
        fixture.player->setCurrentTrack(song);
        QCOMPARE(model.closeColour(), WindowButtonsModel::closeColourFor(QStringLiteral("song-42")));
        song.id = QStringLiteral("song-43");
        fixture.player->setCurrentTrack(song);
        QCOMPARE(model.closeColour(), WindowButtonsModel::closeColourFor(QStringLiteral("song-43")));
        fixture.player->setCurrentTrack(std::nullopt);
        QCOMPARE(model.closeColour(), QColor(0xE2AB56));
    }

    void theGreetingAndProfileButton()
    {
        StoreFixture fixture;
        ShellWindow shell(fixture);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        const QString greeting = shell.item(QStringLiteral("greeting"))->property("text").toString();
        QVERIFY2(greeting.endsWith(QStringLiteral(", Mira")) || greeting == QStringLiteral("Up late, Mira?"), qPrintable(greeting));
        shell.click(QStringLiteral("profileButton"));
        QCOMPARE(shell.store.page(), AppPage::Settings);
    }

    void thePillSwitchesPagesUnderTheBanner()
    {
        StoreFixture fixture;
        ShellWindow shell(fixture);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QCOMPARE(shell.store.page(), AppPage::Explore);
        QVERIFY(shell.item(QStringLiteral("attentionDot"))->isVisible());

        shell.click(QStringLiteral("trendingTab"));
        QCOMPARE(shell.store.page(), AppPage::Trending);
        QVERIFY(shell.store.transitionOrigin());
        QQuickItem *banner = shell.item(QStringLiteral("pageOpenBanner"));
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->property("scene").toMap().value(QStringLiteral("style")).toString(), QStringLiteral("vinyl"));
        QVERIFY(!shell.item(QStringLiteral("attentionDot"))->isVisible());
        // The page behind changes once the banner covers it, and the banner goes when it ends.
        QTRY_VERIFY(shell.item(QStringLiteral("pageHolder_Trending"))->property("shown").toBool());
        QVERIFY(banner->property("progress").toDouble() >= 0.46);
        QTRY_VERIFY(!banner->isVisible());
        QTRY_VERIFY(!shell.item(QStringLiteral("pageHolder_Explore"))->property("keptOnstage").toBool());
    }

    void aReleaseSlidesInWithoutABanner()
    {
        StoreFixture fixture;
        ShellWindow shell(fixture);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        Collection album;
        album.id = QStringLiteral("al1");
        album.name = QStringLiteral("Night Drive");
        shell.store.openRelease(album);
        QQuickItem *view = shell.item(QStringLiteral("entryView_release:audius:al1"));
        QVERIFY(view);
        QVERIFY(!shell.item(QStringLiteral("pageOpenBanner"))->isVisible());
        QVERIFY(view->x() > 0); // on its way in from the right
        QTRY_COMPARE(view->x(), 0.0);
        shell.store.goBack(std::nullopt);
        QTRY_VERIFY(!shell.item(QStringLiteral("entryView_release:audius:al1")));
        QVERIFY(shell.item(QStringLiteral("pageHolder_Explore"))->property("shown").toBool());
    }
};

QTEST_MAIN(TopBarTest)
#include "top_bar_test.moc"
