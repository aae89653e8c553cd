/*
 * Runs the sidebar in a real window over the fixture's store, moves and clicks the mouse, and
 * reads the outcome from named items, from their flyoutState and in one case from the rendered
 * pixels. Two kinds of time are involved. Flyout timings follow the fixture's manual clock, which
 * the window is given and the tests advance by hand, while mouse events, layout and scrolling need
 * the event loop and are waited for. A clock step must therefore come after the event it is meant
 * to time has arrived. The pointer's position outlives a window, so some tests park it away from
 * the sidebar at their end.
 */
#include "account/security/security_state.h"
#include "app/store/app_store.h"
#include "spotify/auth/spotify_account.h"
#include "support/store_fixture.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/screen_contexts.h"
#include "support/records/test_records.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

// These QML modules are linked statically. Without the imports the linker may leave out their
// plugins, and loading the QML would then fail at run time.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// The number also serves as the track count, so playlist(1) is named "Playlist 1" and its subtitle
// reads "1 song".
Collection playlist(int n)
{
    return testPlaylist(QStringLiteral("p") + QString::number(n), {.name = QStringLiteral("Playlist ") + QString::number(n), .tracks = n});
}

QRectF sceneRect(QQuickItem *item)
{
    // Mapping the whole rectangle takes the parents' positions and scales into account, so items
    // from different parts of the tree can be compared.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Points at a tile or the logo and lets its flyout unfold all the way; the flyout, null when it
// does not open.
QQuickItem *unfold(RootViewWindow &shell, ManualClock &clock, QQuickItem *owner)
{
    // The owner must exist: it is used without a check, and a missing item would crash here
    // instead of giving null.
    QObject *state = owner->property("flyoutState").value<QObject *>();
    QTest::mouseMove(&shell.window, centreOf(owner));
    // The hover arrives through the event loop. Advancing the clock before the overlay is shown
    // would use up the time before the opening had begun.
    if (!QTest::qWaitFor([&] { return state->property("overlayShown").toBool(); }))
        return nullptr;
    // One step for tiles and logo alike; a tile is already through after 230 ms.
    clock.advance(260);
    // The curve overshoots 1 on its way, so the wait is for exactly 1 and not for at least 1.
    if (!QTest::qWaitFor([&] { return state->property("expansion").toDouble() == 1.0; }))
        return nullptr;
    return owner->property("flyout").value<QQuickItem *>();
}

} // namespace

class SidebarScreenTest : public QObject
{
    Q_OBJECT

private:
    // Links the account without a login: writes a token file where the account looks for one, has
    // the account load it, and reports whether it now counts as connected.
    static bool link(StoreFixture &fixture)
    {
        boost::json::object map;
        map["access_token"] = "access";
        map["refresh_token"] = "refresh";
        // One hour ahead on the fixture's clock, 3,600,000 ms, so the access token is not yet
        // expired when it is loaded.
        map["expires_at"] = fixture.clock.nowMs() + 3600 * 1000;
        // Stores exactly the scopes the account asks for, so the stored grant lacks none of them.
        map["scope"] = SpotifyAccount::requestedScopes().toStdString();
        fixture.folder.protectedFile(SpotifyAccount::tokenFileName()).writeText(QString::fromStdString(boost::json::serialize(map)));
        // Runs the loading coroutine to its end; isConnected() would otherwise be read too early.
        QCoro::waitFor(fixture.spotifyAccount->loadStoredTokens());
        return fixture.spotifyAccount->isConnected();
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TALLOWEN_SPOTIFY_API_URL", "http://127.0.0.1:9");
        qputenv("TALLOWEN_SPOTIFY_ACCOUNTS_URL", "http://127.0.0.1:9");
    }

    void withoutALinkThePromptOpensSettings()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        // The window shares the fixture's clock, so advancing the fixture also moves the flyouts.
        RootViewWindow shell(store, QSize(1280, 800), &fixture.clock);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));

        QVERIFY(shell.item(QStringLiteral("sidebarTile_liked")));
        QVERIFY(shell.item(QStringLiteral("sidebarTile_recent")));
        QQuickItem *prompt = shell.item(QStringLiteral("sidebarButton_connect"));
        QVERIFY(prompt);
        // The library button and the connect prompt take each other's place, so both halves are
        // checked.
        QVERIFY(!shell.item(QStringLiteral("sidebarButton_library")));

        QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, centreOf(prompt));
        QTRY_COMPARE(store.page(), AppPage::Settings);
    }

    void pointingAtATileUnfoldsItsFlyoutAndATapOpensThePlaylist()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        QVERIFY(link(fixture));
        store.spotifyClient();
        // Set before the window is built, so the playlist rows are there when their tiles are
        // looked up.
        fixture.spotifyClient->setCollections({playlist(1), playlist(2)}, {}, false);
        RootViewWindow shell(store, QSize(1280, 800), &fixture.clock);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));

        QQuickItem *tile = shell.item(QStringLiteral("sidebarTile_list/playlist/p1"));
        QVERIFY(tile);
        QObject *state = tile->property("flyoutState").value<QObject *>();
        auto *flyout = tile->property("flyout").value<QQuickItem *>();
        QVERIFY(state && flyout);
        fixture.clock.advance(1000); // the list's first layout counts as a scroll

        QTest::mouseMove(&shell.window, centreOf(tile));
        QTRY_VERIFY(state->property("overlayShown").toBool());
        // The tile's full opening time, after which the card must have its final width of 248.
        fixture.clock.advance(230);
        QTRY_COMPARE(flyout->width(), 248.0);
        QCOMPARE(flyout->height(), 64.0);
        QVERIFY(flyout->isVisible());
        QCOMPARE(itemNamed(flyout, QStringLiteral("sidebarFlyoutTitle"))->property("text").toString(), QStringLiteral("Playlist 1"));
        QCOMPARE(itemNamed(flyout, QStringLiteral("sidebarFlyoutSubtitle"))->property("text").toString(), QStringLiteral("1 song"));
        // The card starts at the square's left edge, centred on it.
        const QPointF square = tile->mapToScene(QPointF(0, tile->height() / 2));
        const QPointF card = flyout->mapToScene(QPointF(0, flyout->height() / 2));
        QCOMPARE(card, square);

        // A tap on the card closes it at once and opens the playlist.
        QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, centreOf(flyout) - QPoint(60, 0));
        QTRY_COMPARE(store.navDepth(), 1);
        // Checked without waiting: by the time the playlist is open, the flyout must already be
        // closed.
        QVERIFY(!state->property("overlayShown").toBool());
        QCOMPARE(store.topEntry().key(), QStringLiteral("release:spotify:p1"));

        // Leaving: closed 70 ms later, hidden once the closing has run.
        QTest::mouseMove(&shell.window, QPoint(900, 500));
        // More than the 70 ms grace and the 520 ms closing together, so a flyout that opened again
        // under the resting pointer is gone before the tile is pointed at once more.
        fixture.clock.advance(1000);
        QTest::mouseMove(&shell.window, centreOf(tile));
        QTRY_VERIFY(state->property("overlayShown").toBool());
        QTest::mouseMove(&shell.window, QPoint(900, 500));
        // The grace and the closing run in one step; what is left to wait for is the item becoming
        // invisible.
        fixture.clock.advance(70 + 520);
        QTRY_VERIFY(!flyout->isVisible());
    }

    void aTileCutOffAtTheBottomScrollsIntoViewFirst()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        QVERIFY(link(fixture));
        store.spotifyClient();
        QList<Collection> many;
        // Enough rows to run past the bottom of an 800 pixel high window, so the list can scroll.
        for (int n = 1; n <= 30; ++n)
            many.append(playlist(n));
        fixture.spotifyClient->setCollections(many, {}, false);
        RootViewWindow shell(store, QSize(1280, 800), &fixture.clock);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto *list = shell.item(QStringLiteral("sidebarList"));
        QVERIFY(list);
        // Well over the 270 ms that must pass after a scroll, so the first layout does not hold
        // the opening back.
        fixture.clock.advance(1000);

        // The last row that shows at least partly at the bottom, cut off.
        QQuickItem *cut = nullptr;
        for (int n = 1; n <= 30 && !cut; ++n) {
            QQuickItem *tile = shell.item(QStringLiteral("sidebarTile_list/playlist/p") + QString::number(n));
            if (!tile || !tile->isVisible())
                continue;
            // The tile's top in the list's own coordinates. In a list 600 high, a tile 48 high at
            // 570 ends at 618 and counts as cut off; one that ends at 600.3 does not, as half a
            // pixel is allowed for rounding.
            const qreal top = tile->mapToItem(list, QPointF(0, 0)).y();
            if (top < list->height() && top + tile->height() > list->height() + 0.5)
                cut = tile;
        }
        if (!cut)
            QSKIP("no row happens to be cut off at this window size");
        QObject *state = cut->property("flyoutState").value<QObject *>();
        const qreal before = list->property("contentY").toReal();

        // Two pixels below the tile's top edge. The tile's centre may already lie beyond the
        // list's end, where the pointer would miss it.
        QPoint visiblePart = cut->mapToScene(QPointF(cut->width() / 2, 2)).toPoint();
        QTest::mouseMove(&shell.window, visiblePart);
        QTRY_VERIFY(list->property("contentY").toReal() > before);
        QVERIFY(!state->property("overlayShown").toBool());
        // The tile can be fully in view while the list is still moving, so this alone does not
        // show that the scroll has ended.
        QTRY_VERIFY(!state->property("cutOff").toBool());
        // The scroll runs in real time; wait until the list has stopped.
        for (qreal last = -1; last != list->property("contentY").toReal();) {
            // The loop ends when two readings 120 ms apart agree; the start value of -1 brings
            // about the first pass.
            last = list->property("contentY").toReal();
            QTest::qWait(120);
        }
        // The pointer still rests on the tile. Qt re-checks hover under a resting pointer only on
        // a later frame, which a loaded machine may not draw in time, so it moves by a pixel.
        QTest::mouseMove(&shell.window, visiblePart + QPoint(1, 0));
        QTRY_VERIFY(state->property("squareHovered").toBool());
        // The real waiting above has not moved the manual clock, so none of the 270 ms have passed
        // yet. The next step supplies exactly that time.
        QVERIFY(!state->property("overlayShown").toBool());
        fixture.clock.advance(270);
        QTRY_VERIFY(state->property("overlayShown").toBool());
    }

    void theFlyoutPlayButtonShowsADarkArrowOnWhite()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        RootViewWindow shell(store, QSize(1280, 800), &fixture.clock);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        fixture.clock.advance(1000); // the list's first layout counts as a scroll
        // The liked tile is there without a linked account, so this test needs no library.
        QQuickItem *flyout = unfold(shell, fixture.clock, shell.item(QStringLiteral("sidebarTile_liked")));
        QVERIFY(flyout);
        QCOMPARE(flyout->width(), 248.0);

        QQuickItem *button = itemNamed(flyout, QStringLiteral("sidebarPlayButton"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->scale(), 1.0);
        // The circle is white and the arrow on it is dark: not one colour.
        const QImage frame = shell.window.grabWindow();
        const QRectF circle = sceneRect(button);
        const QPointF centre = circle.center();
        // Leaves out a rim of two pixels, where the circle's smoothed edge blends with what lies
        // behind it. A circle 40 wide would be scanned to a radius of 18.
        const double inside = circle.width() / 2 - 2;
        int light = 0;
        int dark = 0;
        for (int y = int(circle.top()); y <= int(circle.bottom()); ++y) {
            for (int x = int(circle.left()); x <= int(circle.right()); ++x) {
                // Adding 0.5 measures from the middle of the pixel; the scan covers the bounding
                // square, so its corners are skipped here.
                if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > inside)
                    continue;
                const int value = qGray(frame.pixel(x, y));
                // Each comparison adds 0 or 1. Greys from 90 to 235 count as neither, so the
                // arrow's smoothed edges do not affect the result.
                light += value > 235;
                dark += value < 90;
            }
        }
        // Both counts are needed: a plain white disc would pass the first and a plain dark one the
        // second.
        QVERIFY2(light > 200 && dark > 20, qPrintable(QStringLiteral("%1 light, %2 dark").arg(light).arg(dark)));
        QQuickItem *arrow = itemNamed(button, QStringLiteral("sidebarPlayArrow"));
        QVERIFY(arrow);
        // The pixel count only tells dark from light; this pins down the arrow's exact colour.
        QCOMPARE(arrow->property("colour").value<QColor>(), QColor(0x2B2620));
        // The next window finds the pointer elsewhere: a move to where it already is is no move.
        QTest::mouseMove(&shell.window, QPoint(900, 500));
    }

    void theLogoUnderlineRunsUnderItsHint()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        RootViewWindow shell(store, QSize(1280, 800), &fixture.clock);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        // Positions are compared once the card has fully unfolded; during the opening they would
        // still be changing.
        QQuickItem *flyout = unfold(shell, fixture.clock, shell.item(QStringLiteral("sidebarLogo")));
        QVERIFY(flyout);

        QQuickItem *hintText = itemNamed(flyout, QStringLiteral("sidebarLogoHint"));
        QQuickItem *wave = itemNamed(flyout, QStringLiteral("sidebarLogoUnderline"));
        QVERIFY(hintText && wave);
        const QRectF hint = sceneRect(hintText);
        const QRectF underline = sceneRect(wave);
        QCOMPARE(underline.size(), QSizeF(46, 10));
        QCOMPARE(underline.left(), hint.left());
        // Half a pixel of overlap is accepted for fractional text heights. On failure the message
        // gives both edges.
        QVERIFY2(underline.top() >= hint.bottom() - 0.5, qPrintable(QStringLiteral("underline at %1, text ends at %2").arg(underline.top()).arg(hint.bottom())));
        // All of it on the card.
        QVERIFY(sceneRect(flyout).contains(underline));
        QTest::mouseMove(&shell.window, QPoint(900, 500)); // as above
    }

    void theLogoLeadsToExplore()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        // Starts on another page, so that arriving at Explore is a change the test can see.
        store.showPage(AppPage::Liked);
        RootViewWindow shell(store, QSize(1280, 800), &fixture.clock);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QQuickItem *logo = shell.item(QStringLiteral("sidebarLogo"));
        QVERIFY(logo);
        QObject *state = logo->property("flyoutState").value<QObject *>();
        QTest::mouseMove(&shell.window, centreOf(logo));
        QTRY_VERIFY(state->property("overlayShown").toBool());
        QVERIFY(logo->property("underline").value<QObject *>()->property("running").toBool());
        // The tap closes the flyout at once, before Explore opens. The pointer still rests on the
        // logo, so a later frame may open it again: what counts is how it was when Explore opened.
        std::optional<bool> shownAtExplore;
        // Both values stay empty until the store first reports Explore, which also tells a flyout
        // that was closed from a moment that never came.
        std::optional<bool> underlineAtExplore;
        // The state object is the connection's context, so the lambda is no longer called once the
        // object it reads has gone.
        connect(&store, &AppStore::changed, state, [&] {
            // Only the first notification on Explore counts; a later one could already find the
            // flyout open again.
            if (store.page() != AppPage::Explore || shownAtExplore)
                return;
            shownAtExplore = state->property("overlayShown").toBool();
            underlineAtExplore = logo->property("underline").value<QObject *>()->property("running").toBool();
        });
        QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, centreOf(logo));
        QTRY_COMPARE(store.page(), AppPage::Explore);
        // Fails for an overlay that was still shown and also for an empty value, when the lambda
        // never recorded anything.
        QCOMPARE(shownAtExplore, std::optional<bool>(false));
        QCOMPARE(underlineAtExplore, std::optional<bool>(false));
    }
};

// These tests open windows and so need a GUI application, unlike the sidebar's state and model
// tests.
QTEST_MAIN(SidebarScreenTest)
#include "sidebar_screen_test.moc"
