// The song menu's entries and actions, the web links, and the one-at-a-time toasts.

#include "support/manual_clock.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/popups/popups.h"
#include "ui/kit/popups/toast_host_base.h"
#include "ui/kit/tracks/kit_tracks.h"
#include "ui/kit/tracks/track_actions.h"
#include "ui/kit/tracks/track_menu_entries.h"
#include "ui/kit/tracks/track_web_link.h"
#include "support/records/test_records.h"

#include "support/fakes/kit/fake_track_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// The artist is always the same, so tests that depend on it, such as webLink, overwrite it.
Track song(const QString &id, const QString &title = QStringLiteral("Song"))
{
    return testSong(id, {.title = title, .artist = QStringLiteral("Artist")});
}

} // namespace

// Qt Test calls init() before and cleanup() after each test, and for each row of a data-driven
// one, so kit, fake, window and toast host are new every time. Only the clock lives on; tests just
// advance it from where it stands.
class TrackMenuTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_kit = std::make_unique<KitContext>();
        m_actions = std::make_unique<FakeTrackActions>();
        // The kit gets a bare pointer while this class keeps ownership, so the fake has to live as
        // long as the kit may call it.
        m_kit->tracks().setActions(m_actions.get());
        m_window = std::make_unique<QQuickWindow>();
        // Host and view are children of the window's content item, so the window deletes them.
        // Being in the same window is also what lets a toast requested from the view reach this
        // host.
        m_host = new ToastHostBase(m_clock, m_window->contentItem());
        m_view = new QQuickItem(m_window->contentItem());
    }
    void cleanup()
    {
        // The window goes first and takes the host and view along while the kit still exists. The
        // fake stays until the next init() replaces it, when no kit points to it any more.
        m_window.reset();
        m_kit.reset();
    }

    // The rows cover all eight combinations of the three flags, and the order of the entries is
    // part of what is expected.
    void menuEntriesFollowTheSituation_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("canRemove");
        QTest::addColumn<bool>("allowNotInterested");
        QTest::addColumn<QStringList>("values");

        // Each menu starts with these entries, and "-" stands for the divider. With the tail
        // "like,link" the split gives next, queue, radio, -, like, link.
        const QString head = QStringLiteral("next,queue,radio,-,");
        auto values = [&](const QString &tail) { return (head + tail).split(QLatin1Char(',')); };
        QTest::newRow("nothing extra") << false << false << false << values(QStringLiteral("like,link"));
        QTest::newRow("linked") << true << false << false << values(QStringLiteral("add,like,link"));
        QTest::newRow("remove") << false << true << false << values(QStringLiteral("remove,like,link"));
        QTest::newRow("not interested") << false << false << true << values(QStringLiteral("like,link,hide"));
        QTest::newRow("linked, remove") << true << true << false << values(QStringLiteral("add,remove,like,link"));
        QTest::newRow("linked, hide") << true << false << true << values(QStringLiteral("add,like,link,hide"));
        QTest::newRow("remove, hide") << false << true << true << values(QStringLiteral("remove,like,link,hide"));
        QTest::newRow("everything") << true << true << true << values(QStringLiteral("add,remove,like,link,hide"));
    }
    void menuEntriesFollowTheSituation()
    {
        QFETCH(bool, linked);
        QFETCH(bool, canRemove);
        QFETCH(bool, allowNotInterested);
        QFETCH(QStringList, values);

        // The connection comes from the shared environment, while the other two flags are passed
        // with each request.
        m_kit->environment().setSpotifyConnected(linked);
        const QVariantList entries = m_kit->tracks().menuEntries(song(QStringLiteral("t1")), canRemove, allowNotInterested);
        QStringList got;
        for (const QVariant &entry : entries) {
            const QVariantMap map = entry.toMap();
            // Dividers become "-" so that their place is compared along with the entries.
            got << (map.value(QStringLiteral("divider")).toBool() ? QStringLiteral("-")
                                                                  : map.value(QStringLiteral("value")).toString());
        }
        QCOMPARE(got, values);
    }

    void entryLabelsAndColours()
    {
        TrackMenuEntries::Options options;
        options.spotifyConnected = true;
        options.canRemove = true;
        options.allowNotInterested = true;
        // Keyed by value, so the order is lost and the divider lands under an empty key. Looking
        // up a missing entry yields an empty map, which fails the comparison instead of crashing.
        QHash<QString, QVariantMap> byValue;
        for (const QVariant &entry : TrackMenuEntries::entries(options))
            byValue.insert(entry.toMap().value(QStringLiteral("value")).toString(), entry.toMap());

        QCOMPARE(byValue[QStringLiteral("add")][QStringLiteral("label")].toString(), QStringLiteral("Add to Playlist\u2026"));
        // Remove has a colour of its own, unlike ordinary entries such as link.
        QCOMPARE(byValue[QStringLiteral("remove")][QStringLiteral("colour")].value<QColor>(), QColor(0xC9604F));
        QCOMPARE(byValue[QStringLiteral("link")][QStringLiteral("colour")].value<QColor>(), QColor(0x292822));
        QCOMPARE(byValue[QStringLiteral("like")][QStringLiteral("label")].toString(), QStringLiteral("Like"));
        QCOMPARE(byValue[QStringLiteral("hide")][QStringLiteral("label")].toString(), QStringLiteral("Not Interested"));

        // This time the list is requested through the kit, to show that the liked state is taken
        // from the actions object.
        m_actions->liked.insert(QStringLiteral("t1"));
        const QVariantList liked = m_kit->tracks().menuEntries(song(QStringLiteral("t1")), false, false);
        // With no extras there are six entries, next, queue, radio, divider, like and link, so
        // size - 2 is index 4: like.
        const QVariantMap like = liked.at(liked.size() - 2).toMap();
        QCOMPARE(like.value(QStringLiteral("label")).toString(), QStringLiteral("Unlike"));
        QCOMPARE(like.value(QStringLiteral("icon")).toString(), QStringLiteral("heart"));
    }

    // A Spotify track URI gives a direct link. Everything else becomes a search for title and
    // artist, on Audius for that source and on Spotify otherwise.
    void webLink_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("link");

        QTest::newRow("spotify track") << "spotify" << "spotify:track:4uLU6hMCjMI75M1A2tKUQC" << "T" << "A"
                                       << "https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC";
        // The id is percent-encoded, so its slash, question mark and hash stay within one path
        // segment: "/" becomes %2F and "?" becomes %3F.
        QTest::newRow("spotify id cannot add a path") << "spotify" << "spotify:track:../me?x=1#y" << "T" << "A"
                                                      << "https://open.spotify.com/track/..%2Fme%3Fx%3D1%23y";
        // An episode URI does not count as a track, so title and artist are searched for, joined
        // by one space.
        QTest::newRow("spotify without track uri") << "spotify" << "spotify:episode:1" << "Blue Song" << "Ann"
                                                   << "https://open.spotify.com/search/Blue%20Song%20Ann";
        QTest::newRow("audius search") << "audius" << "" << "Rock & Roll" << "B/C"
                                       << "https://audius.co/search?query=Rock%20%26%20Roll%20B%2FC";
        // Letters outside ASCII are encoded as UTF-8 bytes, so É becomes %C3%89.
        QTest::newRow("chart goes to spotify search") << "chart" << "" << "Été" << "Zoë"
                                                      << "https://open.spotify.com/search/%C3%89t%C3%A9%20Zo%C3%AB";
        // The empty title and the padded artist leave spaces around the joined text; these must be
        // gone before encoding, or %20 would show up in the query.
        QTest::newRow("trimmed") << "audius" << "" << "" << "  Solo " << "https://audius.co/search?query=Solo";
    }
    void webLink()
    {
        QFETCH(QString, source);
        QFETCH(QString, uri);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, link);
        Track track = song(QStringLiteral("x"), title);
        track.artist = artist;
        track.source = source;
        track.uri = uri;
        QCOMPARE(TrackWebLink::of(track), link);
    }

    void twoQuickToastsLeaveOne()
    {
        m_host->show(QStringLiteral("first"));
        QVERIFY(m_host->shown());
        // A toast requested while another shows only starts the exit of the first. The message
        // stays until exitFinished() reports that the exit is over.
        m_host->show(QStringLiteral("second"));
        // The first leaves before the second shows.
        QCOMPARE(m_host->message(), QStringLiteral("first"));
        QVERIFY(!m_host->shown());
        // Just one toast can wait, so "third" takes the place of "second", which is never shown.
        m_host->show(QStringLiteral("third"));
        m_host->exitFinished();
        QCOMPARE(m_host->message(), QStringLiteral("third"));
        QVERIFY(m_host->shown());
        m_host->exitFinished(); // a stray report while shown changes nothing
        QCOMPARE(m_host->message(), QStringLiteral("third"));

        // The clock has not moved since "third" appeared, so its full time is still to run: it
        // shows one millisecond before ShowMs and leaves exactly on it.
        m_clock.advance(ToastHostBase::ShowMs - 1);
        QVERIFY(m_host->shown());
        m_clock.advance(1);
        QVERIFY(!m_host->shown());
        // Time running out only starts the exit; the host becomes inactive and drops its message
        // when the exit is reported.
        m_host->exitFinished();
        QVERIFY(!m_host->active());
        QVERIFY(m_host->message().isEmpty());
    }

    void undoRunsOnceAndCloses()
    {
        int undone = 0;
        m_host->show(QStringLiteral("hidden"), [&] { ++undone; });
        QVERIFY(m_host->hasAction());
        m_host->triggerUndo();
        // The second press comes while the toast is on its way out and must not run the action
        // again.
        m_host->triggerUndo();
        QCOMPARE(undone, 1);
        QVERIFY(!m_host->shown());
        m_host->exitFinished();
        QVERIFY(!m_host->active());
    }

    void replacedToastTimerDoesNotEndTheNext()
    {
        m_host->show(QStringLiteral("first"));
        m_clock.advance(3000);
        m_host->show(QStringLiteral("second"));
        m_host->exitFinished();
        // Now 4500 ms have passed since "first" was shown but only 1500 since "second". A timer
        // left over from the first and falling due in between would take the second down early.
        m_clock.advance(1500);
        QVERIFY(m_host->shown());
        QCOMPARE(m_host->message(), QStringLiteral("second"));
    }

    // Calls are written as the action, the song's id and any flag. An empty toast means that none
    // may appear: next and queue announce themselves only while something plays, and like stays
    // silent even then. Link reaches no action at all and shows only its toast.
    void menuActions_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("somethingPlays");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("toast");

        QTest::newRow("next while playing") << "next" << true << QStringList{"next:t1"}
                                            << QStringLiteral("\u201CBlue\u201D plays next.");
        QTest::newRow("next from silence") << "next" << false << QStringList{"next:t1"} << QString();
        QTest::newRow("queue while playing") << "queue" << true << QStringList{"queue:t1"}
                                             << QStringLiteral("\u201CBlue\u201D added to the queue.");
        QTest::newRow("queue from silence") << "queue" << false << QStringList{"queue:t1"} << QString();
        QTest::newRow("radio") << "radio" << false << QStringList{"radio:t1"}
                               << QStringLiteral("Song radio: \u201CBlue\u201D, then songs like it.");
        QTest::newRow("like") << "like" << true << QStringList{"like:t1"} << QString();
        QTest::newRow("link") << "link" << false << QStringList{}
                              << QStringLiteral("Link copied. Paste it anywhere to share \u201CBlue\u201D.");
        QTest::newRow("hide") << "hide" << false << QStringList{"hidden:t1:1"}
                              << QStringLiteral("Got it. \u201CBlue\u201D won\u2019t be suggested again.");
    }
    void menuActions()
    {
        QFETCH(QString, value);
        QFETCH(bool, somethingPlays);
        QFETCH(QStringList, calls);
        QFETCH(QString, toast);
        // The playing song must differ from t1, which is the one acted on.
        if (somethingPlays)
            m_actions->current = QStringLiteral("other");

        m_kit->tracks().carryOut(m_view, value, song(QStringLiteral("t1"), QStringLiteral("Blue")), {});
        QCOMPARE(m_actions->calls, calls);
        // The host is active exactly when the row expects a message.
        QCOMPARE(m_host->active(), !toast.isEmpty());
        QCOMPARE(m_host->message(), toast);
    }

    // Writes to the application's real clipboard and replaces what was there.
    void copyLinkPutsTheLinkOnTheClipboard()
    {
        Track track = song(QStringLiteral("t1"));
        track.source = QStringLiteral("spotify");
        track.uri = QStringLiteral("spotify:track:abc");
        m_kit->tracks().carryOut(m_view, QStringLiteral("link"), track, {});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://open.spotify.com/track/abc"));
    }

    void hideThenUndoLeavesTheSongOutOfTheHiddenSet()
    {
        const Track track = song(QStringLiteral("t1"));
        m_kit->tracks().carryOut(m_view, QStringLiteral("hide"), track, {});
        QVERIFY(m_actions->hidden.contains(QStringLiteral("t1")));
        QVERIFY(m_host->hasAction());
        m_host->triggerUndo();
        QVERIFY(!m_actions->hidden.contains(QStringLiteral("t1")));
        // The last part is the flag: 1 hides the song, and the undo sends 0 for the same id.
        QCOMPARE(m_actions->calls, (QStringList{"hidden:t1:1", "hidden:t1:0"}));
    }

    void removeCallsTheRowsAction()
    {
        int removed = 0;
        // Removal is left to the callback from the row, so the actions object is not needed and no
        // toast follows.
        m_kit->tracks().carryOut(m_view, QStringLiteral("remove"), song(QStringLiteral("t1")), [&] { ++removed; });
        QCOMPARE(removed, 1);
        QVERIFY(!m_host->active());
    }

    void aViewThatLeftDoesNothing()
    {
        // With another song playing, "next" would normally show a toast, so silence here proves
        // that the request was dropped.
        m_actions->current = QStringLiteral("other");
        // Without a parent item the view belongs to no window, though the object still exists.
        m_view->setParentItem(nullptr);
        m_kit->tracks().carryOut(m_view, QStringLiteral("next"), song(QStringLiteral("t1")), {});
        // Deleting a child detaches it from its parent, so the window will not delete it again.
        // The member dangles until init() sets it anew and must not be used in between.
        delete m_view;
        m_kit->tracks().carryOut(nullptr, QStringLiteral("like"), song(QStringLiteral("t1")), {});
        QVERIFY(m_actions->calls.isEmpty());
        QVERIFY(!m_host->active());
    }

    void toastWithoutHostDoesNothing()
    {
        // This second window has no toast host. The fixture's host sits in another window and must
        // not pick up the message.
        QQuickWindow bare;
        auto *view = new QQuickItem(bare.contentItem());
        Popups::showToast(view, QStringLiteral("nobody listens"), std::function<void()>());
        Popups::showToast(nullptr, QStringLiteral("nobody listens"), std::function<void()>());
        QVERIFY(!m_host->active());
    }

    void rowClickPlaysOrToggles()
    {
        const Track track = song(QStringLiteral("t1"));
        const QList<Track> queue{song(QStringLiteral("t0")), track};
        m_kit->tracks().activate(track, queue, 1);
        // Set by hand so that the second click finds t1 already playing. The first is recorded as
        // play:t1:2:1, the id with a queue of two and index 1, and the second only toggles.
        m_actions->current = QStringLiteral("t1");
        m_kit->tracks().activate(track, queue, 1);
        QCOMPARE(m_actions->calls, (QStringList{"play:t1:2:1", "toggle"}));
    }

private:
    // Declared first and so destroyed last, since the toast host is built on it.
    ManualClock m_clock;
    std::unique_ptr<KitContext> m_kit;
    std::unique_ptr<FakeTrackActions> m_actions;
    std::unique_ptr<QQuickWindow> m_window;
    // Owned by the window, like m_view; both are valid only between init() and cleanup().
    ToastHostBase *m_host = nullptr;
    QQuickItem *m_view = nullptr;
};

// Provides main() with a GUI application, which the windows and the clipboard need.
QTEST_MAIN(TrackMenuTest)
#include "track_menu_test.moc"
