/*
 * Drives the app's root window with synthetic mouse events and checks the top bar, window buttons,
 * tooltips and page switches against the QML items found by object name. Tests about the window
 * itself build a ScriptedHost first and hand its bridge to the window, so a click travels through
 * QML and the bridge to the host's call list, and the host's answer travels back into the UI. A
 * StoreFixture supplies the store that the pages show. Store changes are compared at once, while
 * animated results are polled with the QTRY macros, which keep the event loop running.
 */
#include "account/security/security_state.h"
#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "app/store/app_store.h"
#include "app/bridge/window_bridge.h"
#include "support/store_fixture.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/screen_contexts.h"
#include "window_buttons_model.h"
#include "window_controls.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QImage>

#include <memory>
#include <utility>

// The QML plugins are linked statically, so each must be named here. Without its line a plugin is
// not registered and QML that imports its module fails to load.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

using MethodCodec::Reply;

namespace {

// The host's end of the window channel: it records every call and answers as a window would.
struct ScriptedHost {
    // Declaration order matters: members are built from top to bottom, and each channel needs its
    // endpoint, as the bridge needs appChannel. Destruction runs the other way, so the bridge goes
    // before the channel it was built on.
    MessengerEndpoint appEnd;
    MessengerEndpoint hostEnd;
    MethodChannel appChannel{appEnd, WindowChannelName};
    MethodChannel hostChannel{hostEnd, WindowChannelName};
    WindowBridge bridge{appChannel};
    QStringList calls;
    // The window state the host pretends to have. Queries read it, toggles flip it and
    // announcements set it.
    bool fullscreen = false;

    explicit ScriptedHost(bool startFullscreen)
        : fullscreen(startFullscreen)
    {
        // The ends are joined and the handler is set before init() runs, so that calls made during
        // init() find someone to answer them.
        MessengerEndpoint::connectPair(appEnd, hostEnd);
        // The handler captures this, so the host must stay at one address for as long as the
        // channel can call it.
        hostChannel.setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
            calls << call.method;
            if (call.method == QLatin1String("isFullscreen")) {
                result.reply(Reply::success(fullscreen));
            } else if (call.method == QLatin1String("toggleFullscreen")) {
                // The state flips before the reply, so the answer carries the new state: from
                // windowed, the first toggle replies true and the second false.
                fullscreen = !fullscreen;
                result.reply(Reply::success(fullscreen));
            } else {
                // Calls such as minimize, close and startDrag are only recorded and get an empty
                // success.
                result.reply(Reply::success(QVariant()));
            }
        });
        QCoro::waitFor(bridge.init());
        // Whatever init() sent is dropped, so that tests can compare the whole list with the calls
        // they caused themselves.
        calls.clear();
    }

    // Plays a fullscreen change that starts at the host, not with a click in the app. The field is
    // set first, so a later isFullscreen or toggle agrees with what was announced.
    void announceFullscreen(bool on)
    {
        fullscreen = on;
        hostChannel.invokeMethod(QStringLiteral("fullscreenChanged"), on, {});
    }
};

// The tooltip bubble that shows now, anywhere in the window; null when none does.
QQuickItem *shownBubble(QQuickItem *root)
{
    // isVisible() also takes the ancestors into account, so a bubble kept in the tree under a
    // hidden parent does not count.
    if (root->objectName() == QLatin1String("tooltipBubble") && root->isVisible())
        return root;
    // Depth first through the visual children; the first match in child order wins.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = shownBubble(child))
            return found;
    }
    return nullptr;
}

// How many pixels of the window's rectangle `area` lie within `tolerance` of `colour`.
int pixelsNear(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 40)
{
    // Coordinates are used unscaled, so image pixels and scene units must match one to one.
    // QRect's bottom() and right() are the last row and column inside it, hence <=: a rectangle 10
    // wide starting at 5 covers columns 5 to 14.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel is compared on its own. With a tolerance of 40, a red of 126 accepts
            // pixels from 86 to 166.
            if (qAbs(pixel.red() - colour.red()) <= tolerance && qAbs(pixel.green() - colour.green()) <= tolerance
                && qAbs(pixel.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// The user_name set here is what the greeting test looks for, so the two must change together.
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

// A store past every gate, with a password so that the lock can be shown.
AppStore &readyStore(StoreFixture &fixture, const boost::json::object &settings = readySettings())
{
    // The returned reference points into the fixture, which must outlive its users. A password
    // that fails to set only logs a warning, because QVERIFY returns without a value and cannot be
    // used in a function that returns one.
    AppStore &store = fixture.startWith(settings);
    if (!QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery"))))
        qWarning("the password was not set");
    return store;
}

// Positions in the tests depend on this size: the buttons' right edge is expected at 1400 - 16 =
// 1384.
const QSize WindowSize(1400, 860);

} // namespace

// Each slot builds its own fixture and, where needed, its own window and host, so no test sees
// another's state. Host and fixture are declared before the window, which is therefore destroyed
// first, while its bridge and store still exist.
class TopBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowButtonsShowOnlyInFullscreen()
    {
        ScriptedHost host(false);
        StoreFixture fixture;
        RootViewWindow shell(readyStore(fixture), WindowSize, nullptr, &host.bridge);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QVERIFY(!shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));
        // While windowed the spacer takes no room; in fullscreen it widens to 104 to make way for
        // the buttons.
        QCOMPARE(shell.item(QStringLiteral("fullscreenSpacer"))->implicitWidth(), 0.0);

        host.announceFullscreen(true);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));
        QCOMPARE(shell.item(QStringLiteral("fullscreenSpacer"))->implicitWidth(), 104.0);
        QQuickItem *buttons = shell.item(QStringLiteral("windowButtons"));
        // The row's local top right corner, (width, 0), in window coordinates: 16 px from the
        // right edge and 10 px from the top.
        const QPointF corner = buttons->mapToScene(QPointF(buttons->width(), 0));
        QCOMPARE(corner, QPointF(1400 - 16, 10));

        QVERIFY(shell.click(QStringLiteral("minimizeButton")));
        QVERIFY(shell.click(QStringLiteral("closeButton")));
        // The whole list is compared, which also shows that the announcement did not make the app
        // call the host back.
        QCOMPARE(host.calls, (QStringList{QStringLiteral("minimize"), QStringLiteral("close")}));
        // The announcement left the host's state at true, so this toggle answers false.
        QVERIFY(shell.click(QStringLiteral("resizeButton")));
        QCOMPARE(host.calls.last(), QStringLiteral("toggleFullscreen"));
        // The host's answer leaves fullscreen: the buttons go.
        QTRY_VERIFY(!shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));
    }

    void dragAndDoubleClickReachTheHost()
    {
        ScriptedHost host(false);
        StoreFixture fixture;
        RootViewWindow shell(readyStore(fixture), WindowSize, nullptr, &host.bridge);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));

        // An empty part of the top strip, above the top bar.
        const QPoint strip(800, 12);
        // Two moves follow one press, and a single startDrag is expected: once a drag has begun,
        // further moves must not ask for another.
        QTest::mousePress(&shell.window, Qt::LeftButton, Qt::NoModifier, strip);
        QTest::mouseMove(&shell.window, strip + QPoint(30, 4));
        QTest::mouseMove(&shell.window, strip + QPoint(60, 8));
        QTest::mouseRelease(&shell.window, Qt::LeftButton, Qt::NoModifier, strip + QPoint(60, 8));
        QCOMPARE(host.calls, QStringList{QStringLiteral("startDrag")});

        QTest::mouseDClick(&shell.window, Qt::LeftButton, Qt::NoModifier, strip);
        // Only the toggles are counted, since startDrag from the drag above is still in the list.
        QTRY_COMPARE(host.calls.count(QStringLiteral("toggleFullscreen")), 1);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));

        // The greeting is a handle too.
        host.calls.clear();
        // The double click has put the window in fullscreen, so the greeting is tried as a handle
        // in that state.
        const QPoint greeting = centreOf(shell.item(QStringLiteral("greeting")));
        QTest::mousePress(&shell.window, Qt::LeftButton, Qt::NoModifier, greeting);
        QTest::mouseMove(&shell.window, greeting + QPoint(0, 30));
        QTest::mouseRelease(&shell.window, Qt::LeftButton, Qt::NoModifier, greeting + QPoint(0, 30));
        QCOMPARE(host.calls, QStringList{QStringLiteral("startDrag")});
        // A plain click moves nothing.
        QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, strip);
        // The one entry is the greeting's startDrag; the click added none.
        QCOMPARE(host.calls.size(), 1);
    }

    // Needs no window, as the model is bound straight to the store. The expected colours come from
    // closeColourFor itself, so this checks that the model follows the song's id and returns to
    // its default when nothing plays, not which colour an id gets.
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
        RootViewWindow shell(readyStore(fixture), WindowSize);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        const QString greeting = shell.item(QStringLiteral("greeting"))->property("text").toString();
        // The wording varies from run to run, so both shapes are accepted: a phrase ending in the
        // name, and the one question that has the name inside it.
        QVERIFY2(greeting.endsWith(QStringLiteral(", Mira")) || greeting == QStringLiteral("Up late, Mira?"), qPrintable(greeting));
        QVERIFY(shell.click(QStringLiteral("profileButton")));
        QCOMPARE(fixture.store().page(), AppPage::Settings);
    }

    void thePillSwitchesPagesUnderTheBanner()
    {
        StoreFixture fixture;
        RootViewWindow shell(readyStore(fixture), WindowSize);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QCOMPARE(fixture.store().page(), AppPage::Explore);
        QVERIFY(shell.item(QStringLiteral("attentionDot"))->isVisible());

        QVERIFY(shell.click(QStringLiteral("trendingTab")));
        QCOMPARE(fixture.store().page(), AppPage::Trending);
        QVERIFY(fixture.store().transitionOrigin());
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("pageOpenBanner"))));
        // A QPointer turns null when the item is deleted, and that is what the wait for the
        // banner's end relies on. A plain pointer would dangle there.
        QPointer<QQuickItem> banner = shell.item(QStringLiteral("pageOpenBanner"));
        QCOMPARE(banner->property("scene").toMap().value(QStringLiteral("style")).toString(), QStringLiteral("vinyl"));
        QVERIFY(!shell.item(QStringLiteral("attentionDot"))->isVisible());
        // The page behind changes once the banner covers it, and the banner goes when it ends.
        QTRY_VERIFY(shell.item(QStringLiteral("pageHolder_Trending"))->property("shown").toBool());
        // The page is found by polling, so the banner may already have moved on; only a lower
        // bound on its progress can be checked.
        QVERIFY(banner->property("progress").toDouble() >= 0.46);
        // Made for its run only: it holds a full-window picture.
        QTRY_VERIFY(!banner);
        // The old page stays on stage during the switch and must be let go afterwards.
        QTRY_VERIFY(!shell.item(QStringLiteral("pageHolder_Explore"))->property("keptOnstage").toBool());
    }

    void theWindowButtonTooltipsOpenInsideTheWindow()
    {
        // The host starts in fullscreen and init() ends before the window is built, so the button
        // row appears without an announcement.
        ScriptedHost host(true);
        StoreFixture fixture;
        RootViewWindow shell(readyStore(fixture), WindowSize, nullptr, &host.bridge);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("windowButtonRow"))));
        const QRectF window(QPointF(0, 0), QSizeF(shell.window.size()));

        const QList<std::pair<QString, QString>> buttons = {
            {QStringLiteral("minimizeButton"), QStringLiteral("Minimize")},
            {QStringLiteral("resizeButton"), QStringLiteral("Resize: normal window (F11)")},
            {QStringLiteral("closeButton"), QStringLiteral("Close")},
        };
        for (const auto &[name, message] : buttons) {
            QQuickItem *button = shell.item(name);
            QTest::mouseMove(&shell.window, centreOf(button));
            QTRY_VERIFY(shownBubble(shell.window.contentItem()));
            QQuickItem *bubble = shownBubble(shell.window.contentItem());
            // The text proves that the bubble belongs to this button and is not left over from the
            // one before.
            QCOMPARE(itemNamed(bubble, QStringLiteral("tooltipText"))->property("text").toString(), message);
            // The buttons sit 10 px from the top: the bubble opens below them, all of it in the window.
            QTRY_COMPARE(bubble->opacity(), 1.0);
            // Measured after the bubble is fully opaque, so that its opening animation does not
            // disturb the geometry.
            const QRectF box = bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height()));
            QVERIFY2(window.contains(box), qPrintable(name));
            QVERIFY(bubble->property("below").toBool());
            const QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            // A gap of 8 px: a button ending at y = 40 puts the bubble's top at 48.
            QCOMPARE(box.top(), place.bottom() + 8);

            // The pointer rests on the page until no bubble is left, or the next round could find
            // the old one.
            QTest::mouseMove(&shell.window, QPoint(700, 500));
            QTRY_VERIFY(!shownBubble(shell.window.contentItem()));
        }
    }

    void thePageStartsRightUnderTheTopBar()
    {
        StoreFixture fixture;
        RootViewWindow shell(readyStore(fixture), WindowSize);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        // As tall as its tallest item, the Explore/Trending pill (44 + 2 x 4 padding).
        QQuickItem *bar = shell.item(QStringLiteral("topBar"));
        QCOMPARE(shell.item(QStringLiteral("exploreTrendingPill"))->height(), 52.0);
        QCOMPARE(bar->height(), 52.0);
        QCOMPARE(bar->mapToScene(QPointF(0, 0)).y(), 30.0);
        // The bar starts at 30 and is 52 tall, and a gap of 24 follows, so the page begins at 106.
        QCOMPARE(shell.item(QStringLiteral("pageArea"))->mapToScene(QPointF(0, 0)).y(), 30.0 + 52 + 24);
    }

    void theTopBarIconsAreDrawn()
    {
        StoreFixture fixture;
        RootViewWindow shell(readyStore(fixture), WindowSize);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        // The private session icon shows only during such a session, so one is started before the
        // frame is taken.
        fixture.store().setPrivateSession(true);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("privateSessionIcon"))));

        const QList<std::pair<QString, QString>> icons = {
            {QStringLiteral("compassIcon"), QStringLiteral("compass")},
            {QStringLiteral("flameIcon"), QStringLiteral("flame")},
            {QStringLiteral("privateSessionIcon"), QStringLiteral("eye-off")},
        };
        // The banner of the switch runs over everything; the icons show once it has gone.
        QTRY_VERIFY(!shownOnScreen(shell.item(QStringLiteral("pageOpenBanner"))));
        QTest::mouseMove(&shell.window, QPoint(700, 500));
        // One grab serves all three icons, so everything must have settled by now, with the
        // pointer away from the bar.
        const QImage frame = shell.window.grabWindow();
        for (const auto &[name, glyph] : icons) {
            QQuickItem *icon = shell.item(name);
            QVERIFY2(icon->inherits("ShellGlyphPainter"), qPrintable(name));
            QCOMPARE(icon->property("glyph").toString(), glyph);
            // Its ink shows where it stands.
            const QColor ink = icon->property("colour").value<QColor>();
            // toAlignedRect() rounds outwards, so edges that fall between pixels stay inside: 10.4
            // to 34.4 becomes 10 to 35.
            const QRect area = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toAlignedRect();
            QVERIFY2(pixelsNear(frame, area, ink) >= 12, qPrintable(name + QStringLiteral(" in ") + ink.name()));
        }
        // The tabs' icons take the tab's ink: white-ish over the indicator under Explore, grey on Trending.
        QCOMPARE(shell.item(QStringLiteral("flameIcon"))->property("colour").value<QColor>().name(), QStringLiteral("#7e7a70"));
        QCOMPARE(shell.item(QStringLiteral("compassIcon"))->property("colour").value<QColor>().name(), QStringLiteral("#ffffff"));
    }

    void aReleaseSlidesInWithoutABanner()
    {
        StoreFixture fixture;
        RootViewWindow shell(readyStore(fixture), WindowSize);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        Collection album;
        album.id = QStringLiteral("al1");
        album.name = QStringLiteral("Night Drive");
        fixture.store().openRelease(album);
        // The view's name is built from the kind, the source and the id. The album sets only its
        // id and name, so audius is the source it has by default.
        QQuickItem *view = shell.item(QStringLiteral("entryView_release:audius:al1"));
        QVERIFY(view);
        QVERIFY(!shownOnScreen(shell.item(QStringLiteral("pageOpenBanner"))));
        // Read straight after opening, before the event loop can finish the slide; the wait below
        // sees it arrive at 0.
        QVERIFY(view->x() > 0); // on its way in from the right
        QTRY_COMPARE(view->x(), 0.0);
        fixture.store().goBack(std::nullopt);
        // The view is removed once it has left. It is looked up by name again because the earlier
        // pointer may no longer be valid.
        QTRY_VERIFY(!shell.item(QStringLiteral("entryView_release:audius:al1")));
        QVERIFY(shell.item(QStringLiteral("pageHolder_Explore"))->property("shown").toBool());
    }
};

// Supplies main() and runs the slots. The moc file is included below because the Q_OBJECT class
// lives in a .cpp file.
QTEST_MAIN(TopBarTest)
#include "top_bar_test.moc"
