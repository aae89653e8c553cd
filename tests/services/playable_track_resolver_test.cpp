/*
 * Runs PlayableTrackResolver against a fake Audius server and a fake Spotify account, checking
 * which playable song a chart entry turns into. Each test builds the fakes, then the clients, then
 * a resolver over both, and passes it an entry through resolved(), which waits for the coroutine.
 * The cases cover Audius alone, Spotify first with Audius as fallback, and failures that must end
 * as "no song" and not as an error.
 */
#include "services/charts/playable_track_resolver.h"
#include "support/records/test_records.h"

#include "services/audius/audius_client.h"
#include "spotify/library/spotify_client.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/spotify/linked_spotify_rig.h"
#include "support/task_probe.h"

#include <QTest>

namespace {

// The "chart" source and the rank label differ from what either service delivers, so a test can
// tell a replaced id and source from a label carried over.
Track chartEntry(const QString &title, const QString &artist)
{
    Track track = testSong(QStringLiteral("chart:7"), {.title = title, .artist = artist, .source = QStringLiteral("chart")});
    track.label = QStringLiteral("#7 in Portugal");
    return track;
}

// Runs the event loop until the task ends, for at most 10 seconds. A timeout or an exception
// returns a dummy song instead of an empty optional, so the tests that expect no match fail on it
// and don't mistake it for "nothing found".
std::optional<Track> resolved(const PlayableTrackResolver &resolver, const Track &track)
{
    auto probe = startProbe(resolver.resolvePlayableTrack(track));
    if (!QTest::qWaitFor([&] { return probe->done; }, 10000) || probe->error)
        return testSong(QStringLiteral("<no outcome>"));
    return *probe->value;
}

} // namespace

class PlayableTrackResolverTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty expectedId stands for "no match". The second row expects the same id as the first:
    // "Lumen Tide & Guests, More" has to match as "Lumen Tide".
    void audiusMatchWhileSpotifyIsNotLinked_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("expectedId");

        QTest::newRow("exact") << "Harbour Lights" << "Lumen Tide" << "D7KyD";
        QTest::newRow("featured artists cut from the key") << "Harbour Lights" << "Lumen Tide & Guests, More" << "D7KyD";
        QTest::newRow("other artist") << "Harbour Lights" << "Someone Else" << "";
        QTest::newRow("unknown song") << "Nothing Like It" << "Lumen Tide" << "";
    }

    void audiusMatchWhileSpotifyIsNotLinked()
    {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, expectedId);

        FakeAudius audius;
        audius.exportEnvironment();
        ManualClock clock;
        AudiusClient client(clock);
        // link() is not called, so the resolver gets a valid SpotifyClient whose account is not
        // linked and has to go on to Audius.
        LinkedSpotifyRig rig;
        SpotifyClient spotify(*rig.account, rig.clock);
        // The resolver holds a pointer to the client and a lambda that refers to the local
        // spotify, so both are declared before it and outlive it.
        const PlayableTrackResolver resolver([&] { return &spotify; }, &client);

        const std::optional<Track> found = resolved(resolver, chartEntry(title, artist));
        if (expectedId.isEmpty()) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->id, expectedId);
        QCOMPARE(found->source, QStringLiteral("audius"));
        // It plays as the Audius song and still shows its place in the chart.
        QCOMPARE(found->label, QStringLiteral("#7 in Portugal"));
    }

    void spotifyMatchFirstWhenLinked()
    {
        FakeAudius audius;
        audius.exportEnvironment();
        ManualClock clock;
        AudiusClient client(clock);
        LinkedSpotifyRig rig;
        QVERIFY(rig.link());
        // The result is registered for this exact query only. "Tidewater" further down therefore
        // has no Spotify result and reaches the Audius search.
        rig.api.setSearchResults(QStringLiteral("track"), QStringLiteral("track:\"Harbour Lights\" artist:\"Lumen Tide\""),
                                 boost::json::array{FakeSpotifyWebApi::catalogueTrack(QStringLiteral("hl1"), QStringLiteral("Harbour Lights"),
                                                                                      {QStringLiteral("Lumen Tide")})});
        SpotifyClient spotify(*rig.account, rig.clock);
        const PlayableTrackResolver resolver([&] { return &spotify; }, &client);

        const std::optional<Track> found = resolved(resolver, chartEntry(QStringLiteral("Harbour Lights"), QStringLiteral("Lumen Tide")));
        QVERIFY(found);
        QCOMPARE(found->id, QStringLiteral("sp:hl1"));
        QCOMPARE(found->label, QStringLiteral("#7 in Portugal"));

        // Without a Spotify match the Audius search still finds the song.
        const std::optional<Track> fallback = resolved(resolver, chartEntry(QStringLiteral("Tidewater"), QStringLiteral("Lumen Tide")));
        QVERIFY(fallback);
        QCOMPARE(fallback->id, QStringLiteral("q3xWm"));
    }

    void failuresGiveNone()
    {
        FakeAudius audius;
        audius.exportEnvironment();
        audius.server().route("GET", QStringLiteral("/v1/tracks/search"), FakeServer::Response::json("{\"error\":1}", 500));
        ManualClock clock;
        AudiusClient client(clock);
        const PlayableTrackResolver resolver([] { return nullptr; }, &client);
        QVERIFY(!resolved(resolver, chartEntry(QStringLiteral("Harbour Lights"), QStringLiteral("Lumen Tide"))));

        // Replaces the error answer with well-formed JSON whose "data" is a number, not a list of
        // songs; this too has to give an empty result.
        audius.server().route("GET", QStringLiteral("/v1/tracks/search"), FakeServer::Response::json("{\"data\": 12}"));
        QVERIFY(!resolved(resolver, chartEntry(QStringLiteral("Harbour Lights"), QStringLiteral("Lumen Tide"))));

        // With neither service there is nobody to ask, and the task still has to finish without an
        // error.
        const PlayableTrackResolver nothing([] { return nullptr; }, nullptr);
        QVERIFY(!resolved(nothing, chartEntry(QStringLiteral("Harbour Lights"), QStringLiteral("Lumen Tide"))));
    }
};

QTEST_GUILESS_MAIN(PlayableTrackResolverTest)
#include "playable_track_resolver_test.moc"
