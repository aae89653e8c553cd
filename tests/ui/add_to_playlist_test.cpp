/*
 * Checks the add-to-playlist dialog from its small pure rules up to whole adds against a fake
 * Spotify web API. The table tests cover whether a playlist already holds a song and which status
 * line a row shows. The others link a LibraryStoreRig, give its store to the dialog, and follow a
 * tap from the request through to the row's state and the library's count. Requests finish through
 * the event loop and are awaited, while the delay before closing runs on the rig's manual clock.
 */
#include "ui/release/add_to_playlist_model.h"
#include "ui/release/add_to_playlist_rows.h"
#include "ui/release/permission_prompt_state.h"

#include "app/store/app_store.h"
#include "spotify/library/spotify_client_interface.h"
#include "support/fakes/spotify/fake_browser.h"
#include "support/fakes/spotify/library_store_rig.h"
#include "support/records/test_records.h"

#include <QSignalSpy>
#include <QTest>

#include <boost/json/value.hpp>

namespace {

using Api = FakeSpotifyWebApi;
using Row = AddToPlaylistRows::Row;
using State = AddToPlaylistRows::State;

// The uri is derived from the id, so a song with id t9 must appear in an add request as
// spotify:track:t9.
Track song(const QString &id, const QString &title, const QString &artist)
{
    return testSong(id, {.title = title, .artist = artist, .source = QStringLiteral("spotify"), .uri = QStringLiteral("spotify:track:") + id});
}

// Reads through data() and a role, as a view does, so the role mapping is tested along with the
// row.
QString rowText(const AddToPlaylistRows &rows, int index, AddToPlaylistRows::Role role)
{
    return rows.data(rows.index(index), role).toString();
}

// Gives the position of the first row with this playlist id, or -1 when there is none.
int rowOf(const AddToPlaylistRows &rows, const QString &playlistId)
{
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.rows().at(i).playlist.id == playlistId)
            return i;
    }
    return -1;
}

} // namespace

class AddToPlaylistTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alreadyIn_data()
    {
        QTest::addColumn<Track>("cached");
        QTest::addColumn<bool>("holds");
        const Track dialogSong = song(QStringLiteral("a1"), QStringLiteral("Low Tide"), QStringLiteral("Mira Sol"));
        // An equal id is enough by itself, even though title and artist both differ.
        QTest::newRow("the same id") << song(QStringLiteral("a1"), QStringLiteral("Other"), QStringLiteral("Other")) << true;
        // With different ids, the title and the first artist decide, ignoring case: "mira SOL,
        // Coastline Echo" counts as Mira Sol.
        QTest::newRow("the title in other capitals, the first artist with a second")
            << song(QStringLiteral("b2"), QStringLiteral("LOW tide"), QStringLiteral("mira SOL, Coastline Echo")) << true;
        // Mira Sol is credited here too, but second. The first artist is Coastline Echo, so this
        // is a different song.
        QTest::newRow("the title by someone else")
            << song(QStringLiteral("b3"), QStringLiteral("Low Tide"), QStringLiteral("Coastline Echo, Mira Sol")) << false;
        QTest::newRow("another song") << song(QStringLiteral("b4"), QStringLiteral("High Tide"), QStringLiteral("Mira Sol")) << false;
    }

    void alreadyIn()
    {
        QFETCH(Track, cached);
        QFETCH(bool, holds);
        const Track dialogSong = song(QStringLiteral("a1"), QStringLiteral("Low Tide"), QStringLiteral("Mira Sol"));
        QCOMPARE(AddToPlaylistModel::holdsSong({cached}, dialogSong), holds);
    }

    void statusLines_data()
    {
        // The state travels through the table as an int and is cast back to State in the test.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("alreadyIn");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("kind");
        QTest::newRow("the count") << int(State::Idle) << false << QString() << QStringLiteral("1 songs") << QStringLiteral("plain");
        // Being in the playlist already is a note in front of the count; the kind stays plain, so
        // it is no error.
        QTest::newRow("already in") << int(State::Idle) << true << QString()
                                    << QStringLiteral("Already in this playlist \u00B7 1 songs") << QStringLiteral("plain");
        // Once added, the result replaces both the count and the note, although alreadyIn is true.
        QTest::newRow("added") << int(State::Added) << true << QString() << QStringLiteral("Added") << QStringLiteral("added");
        // The error text wins over everything else, shown here with alreadyIn set as well.
        QTest::newRow("an error first") << int(State::Failed) << true << QStringLiteral("This song isn\u2019t available.")
                                        << QStringLiteral("This song isn\u2019t available.") << QStringLiteral("error");
    }

    void statusLines()
    {
        QFETCH(int, state);
        QFETCH(bool, alreadyIn);
        QFETCH(QString, error);
        QFETCH(QString, status);
        QFETCH(QString, kind);
        Row row;
        row.playlist.trackCount = 1;
        row.state = State(state);
        row.alreadyIn = alreadyIn;
        row.error = error;
        QCOMPARE(AddToPlaylistRows::statusOf(row), status);
        QCOMPARE(AddToPlaylistRows::statusKindOf(row), kind);
    }

    // Without the permission to change playlists the prompt shows; "Allow" signs in again in the
    // browser, and once that grants it the list comes and a tap adds the song, marks the row and
    // closes the dialog 750 ms later.
    void addsAfterThePermissionPrompt()
    {
        LibraryStoreRig rig;
        rig.spotify.api.generatePlaylists(3, 5);
        // These two scopes let the account link but give no right to change playlists, which is
        // what brings up the prompt.
        QVERIFY(rig.link(QStringLiteral("streaming user-read-private")));
        AddToPlaylistModel dialog;
        // The closing delay is measured on this clock, so the test can step up to its last
        // millisecond without really waiting.
        dialog.setClock(&rig.spotify.clock);
        dialog.setStore(rig.store);
        dialog.setTrack(song(QStringLiteral("t9"), QStringLiteral("Harbour Lights"), QStringLiteral("Mira Sol")));
        // Without the right to edit, the dialog offers no rows at all, although the account has
        // three playlists.
        QVERIFY(!dialog.canEdit());
        QCOMPARE(dialog.rows()->count(), 0);

        PermissionPromptState prompt;
        prompt.setStore(rig.store);
        QVERIFY(!prompt.granted());
        QCOMPARE(prompt.title(), QStringLiteral("Edit your playlists"));
        QCOMPARE(prompt.line(), QStringLiteral("One quick step to allow it."));

        FakeBrowser browser;
        prompt.allow();
        QTRY_VERIFY(prompt.waiting());
        QCOMPARE(prompt.line(), QStringLiteral("Finish in your browser\u2026"));
        // The page is opened some time after allow() returns, so the test waits for it before
        // taking the first address.
        QTRY_COMPARE(browser.opened().size(), 1);
        // The fake accounts service turns the opened address into the one that follows consent,
        // and visiting that finishes the sign-in.
        browser.visit(rig.spotify.accounts.consent(browser.opened().first()));
        QTRY_VERIFY(prompt.granted());
        QTRY_VERIFY(dialog.canEdit());
        // Nobody calls setStore again: the dialog notices the new permission through the store it
        // already has.
        QTRY_COMPARE(dialog.rows()->count(), 3);
        QCOMPARE(rowText(*dialog.rows(), 0, AddToPlaylistRows::StatusRole), QStringLiteral("5 songs"));

        QSignalSpy closing(&dialog, &AddToPlaylistModel::closeRequested);
        // Forgets the requests made while linking, so the counts below start from the taps on this
        // dialog.
        rig.spotify.api.clearRequests();
        dialog.add(QStringLiteral("pl1"));
        // Looked up by id, so the checks that follow don't depend on how the dialog sorts its
        // rows.
        const int row = rowOf(*dialog.rows(), QStringLiteral("pl1"));
        QTRY_COMPARE(rowText(*dialog.rows(), row, AddToPlaylistRows::StatusRole), QStringLiteral("Added"));
        QCOMPARE(rowText(*dialog.rows(), row, AddToPlaylistRows::StateRole), QStringLiteral("added"));
        const QList<Api::Request> adds = rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/pl1/items"));
        QCOMPARE(adds.size(), 1);
        QCOMPARE(adds.first().json().at("uris").as_array().at(0).as_string(), "spotify:track:t9");
        // The playlist was generated with 5 songs; the library's own count goes to 6 together with
        // the add.
        QCOMPARE(rig.library().playlists().at(1).trackCount, 6);

        // An added row takes no second tap.
        dialog.add(QStringLiteral("pl1"));
        // A request that must not happen can't be awaited, so the event loop runs for a short
        // while to give a wrong one the chance to show up.
        QTest::qWait(20);
        QCOMPARE(rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/pl1/items")).size(), 1);

        // One millisecond before the delay ends nothing may be emitted; the next one emits the
        // close request exactly once.
        rig.spotify.clock.advance(AddToPlaylistModel::CloseAfterMs - 1);
        QCOMPARE(closing.count(), 0);
        rig.spotify.clock.advance(1);
        QCOMPARE(closing.count(), 1);
    }

    // More than six playlists bring the search field; the filter is trimmed and lower-cased. One
    // add runs at a time, and a refused add says why on its row, which can be tried again.
    void findingAndFailing()
    {
        LibraryStoreRig rig;
        // Seven is the smallest number of playlists that brings the search field; the boundary
        // below it has its own test.
        rig.spotify.api.generatePlaylists(7, 2);
        QVERIFY(rig.link());
        AddToPlaylistModel dialog;
        dialog.setClock(&rig.spotify.clock);
        dialog.setStore(rig.store);
        dialog.setTrack(song(QStringLiteral("t1"), QStringLiteral("Tidewater"), QStringLiteral("Lumen Tide")));
        QVERIFY(dialog.showsSearch());
        QCOMPARE(dialog.rows()->count(), 7);

        // Becomes "playlist 3", which matches one of the seven names whatever their capitals.
        dialog.setFilter(QStringLiteral("  PlayList 3 "));
        QCOMPARE(dialog.filter(), QStringLiteral("playlist 3"));
        QCOMPARE(dialog.rows()->count(), 1);
        dialog.setFilter(QStringLiteral("night"));
        QCOMPARE(dialog.rows()->count(), 0);
        QCOMPARE(dialog.emptyLine(), QStringLiteral("No playlist called that."));
        // An empty filter matches everything, so all seven rows return.
        dialog.setFilter(QString());
        QCOMPARE(dialog.rows()->count(), 7);

        // Holding the reply keeps the first add in flight for as long as the test needs.
        rig.spotify.api.hold(QStringLiteral("/v1/playlists/pl0/items"));
        dialog.add(QStringLiteral("pl0"));
        // The second tap must come after the first request has reached the server, or the test
        // would not show two adds overlapping.
        QTRY_COMPARE(rig.spotify.api.heldCount(), 1);
        dialog.add(QStringLiteral("pl1"));
        QTest::qWait(20);
        // The tap on pl1 was turned away while pl0 was busy: no request for it went out.
        QCOMPARE(rig.spotify.api.requestCount(QStringLiteral("/v1/playlists/pl1/items")), 0);
        rig.spotify.api.releaseHeld();
        QTRY_COMPARE(rowText(*dialog.rows(), 0, AddToPlaylistRows::StateRole), QStringLiteral("added"));

        // Fails just the next request to this path, so the retry further down gets a normal reply.
        rig.spotify.api.failNext(QStringLiteral("/v1/playlists/pl1/items"), Api::status(500));
        dialog.add(QStringLiteral("pl1"));
        QTRY_COMPARE(rowText(*dialog.rows(), 1, AddToPlaylistRows::StateRole), QStringLiteral("failed"));
        QCOMPARE(rowText(*dialog.rows(), 1, AddToPlaylistRows::StatusRole), QStringLiteral("Couldn\u2019t save that. Try again."));
        QCOMPARE(rowText(*dialog.rows(), 1, AddToPlaylistRows::StatusKindRole), QStringLiteral("error"));
        // Unlike an added row, a failed one accepts another tap, and its success replaces the
        // error state.
        dialog.add(QStringLiteral("pl1"));
        QTRY_COMPARE(rowText(*dialog.rows(), 1, AddToPlaylistRows::StateRole), QStringLiteral("added"));
    }

    // The boundary case: the field needs more than six playlists. No clock or track is set, as
    // neither matters for this question.
    void exactlySixHasNoSearch()
    {
        LibraryStoreRig rig;
        rig.spotify.api.generatePlaylists(6, 1);
        QVERIFY(rig.link());
        AddToPlaylistModel dialog;
        dialog.setStore(rig.store);
        QVERIFY(!dialog.showsSearch());
    }
};

QTEST_MAIN(AddToPlaylistTest)
#include "add_to_playlist_test.moc"
