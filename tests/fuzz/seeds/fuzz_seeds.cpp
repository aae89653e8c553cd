// Writes the fuzz targets' seed corpora (tests/fuzz/corpus/<target>/) from the fakes' own
// answers: every web-service target's operations run against the fakes through a recording
// proxy, and each answer becomes a seed "<operation>\n<answer>"; the file targets get the files the
// app itself writes. Run it after a fake changes:
//   build/dev/bin/tallowen-fuzz-seeds tests/fuzz/corpus

#include "fuzz_key.h"
#include "recording_proxy.h"

#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/charts/fake_apple_feeds.h"
#include "support/fakes/charts/fake_spotify_charts.h"
#include "support/fakes/deezer/fake_deezer.h"
#include "support/fakes/itunes/fake_itunes.h"
#include "support/fakes/listenbrainz/fake_listen_brainz.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/fakes/musicbrainz/fake_music_brainz.h"
#include "support/fakes/spotify/fake_spotify_accounts.h"
#include "support/fakes/spotify/fake_spotify_web_api.h"
#include "support/fakes/wikipedia/fake_wikipedia.h"
#include "support/manual_clock.h"
#include "support/temp_app_data.h"

#include "account/security/security_state.h"
#include "app/store/app_settings.h"
#include "channel/method_codec.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "services/audius/audius_client.h"
#include "services/charts/apple_album_tracks.h"
#include "services/charts/charts_service.h"
#include "services/charts/chart_feeds.h"
#include "services/charts/fresh_drops_loader.h"
#include "services/lyrics/lyrics_cache_file.h"
#include "services/lyrics/lyrics_matching.h"
#include "services/lyrics/lyrics_service.h"
#include "services/metadata/metadata_service.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/library/spotify_client.h"
#include "spotify/playback/spotify_playback.h"
#include "spotify/webplayer/hidden_player_browser.h"
#include "spotify/webplayer/player_log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <QCoroTask>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <openssl/evp.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Shared by the whole program: main sets it once from the command line, before it calls the seed
// functions, and writeSeed builds its paths on it. A seed written earlier would land in a folder
// under the file system's root, because the path would then start with the slash.
QString corpusRoot;
// Seeds stay small: the fuzzer grows them itself.
constexpr qsizetype MaxSeedBytes = 48 * 1024;
// Counted per operation over all of a recorder's proxies together, not per proxy. The lyrics cache
// files, which are written without a recorder, use the same limit.
constexpr int MaxSeedsPerOperation = 3;

// Writes one seed as corpusRoot/target/name and creates the target's folder when it is not there
// yet. A file of the same name is replaced, so a second run refreshes the corpus, but a seed whose
// name is no longer produced stays behind until it is deleted by hand.
void writeSeed(const QString &target, const QString &name, const QByteArray &bytes)
{
    const QString folder = corpusRoot + QLatin1Char('/') + target;
    QDir().mkpath(folder);
    // Spaces become hyphens in the file's name and nowhere else: the operation "album tracks"
    // gives the file album-tracks-1, while the first line inside it still reads "album tracks",
    // the name the fuzz target knows the operation by.
    QString fileName = name;
    fileName.replace(QLatin1Char(' '), QLatin1Char('-'));
    QFile file(folder + QLatin1Char('/') + fileName);
    // A short write counts as a failure like a file that does not open, and both end the program,
    // so a half-written seed is not passed over in silence.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("could not write the seed %s", qPrintable(file.fileName()));
}

// Runs `task` to its end, letting the fakes answer meanwhile; failures are answers too.
template<typename T>
void run(QCoro::Task<T> task)
{
    // The coroutine below holds a reference to this local. That holds up because the function
    // returns only once the flag is set; the other way out is qFatal, which ends the process.
    bool done = false;
    // The task and the flag are parameters and not captures on purpose: a coroutine keeps its
    // parameters in its own frame, while captures live in the lambda object, a temporary that is
    // gone at the end of this statement, before a suspended task resumes. The awaited value is
    // dropped, so a caller that wants the result has to store it from a coroutine of its own.
    [](QCoro::Task<T> task, bool &done) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (...) {
        }
        // Reached after a normal end and after an exception alike, since the handler above
        // swallows it; otherwise a failing operation would be waited for until the rounds run out.
        done = true;
    }(std::move(task), done);
    QEventLoop loop;
    // WaitForMoreEvents blocks until something happens. The timer makes sure something does every
    // 10 ms, so the loop gets to look at the flag and count its rounds even when the network is
    // silent.
    QTimer wake;
    wake.start(10);
    // With nothing but the timer waking it, 3000 rounds of 10 ms come to about 30 seconds. Other
    // events use up rounds too, so a busy operation has less time than that.
    for (int round = 0; !done && round < 3000; ++round)
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Giving up has to be fatal: returning would leave the unfinished coroutine with a reference
    // to a flag that no longer exists.
    if (!done)
        qFatal("an operation against the fakes did not end");
}

// One web-service target: its operations, each run once with every proxy recording.
class Recorder
{
public:
    explicit Recorder(QString target) : m_target(std::move(target)) {}

    // Puts a recording proxy in front of a fake and points the service's environment variable at
    // it: "AUDIUS" sets TALLOWEN_AUDIUS_URL. The seed functions call this before they build the
    // clients, so that the address is in place by then. The returned reference stays good when
    // more proxies are added, because the vector moves the pointers and not the proxies.
    RecordingProxy &proxy(const QString &service, const QUrl &fake)
    {
        m_proxies.push_back(std::make_unique<RecordingProxy>(fake));
        // The variable outlives the recorder. A later recorder for the same service simply
        // overwrites it, as the feeds recorder does with APPLE_RSS after the charts one.
        qputenv(QByteArray("TALLOWEN_") + service.toLatin1() + "_URL", m_proxies.back()->base().toEncoded());
        return *m_proxies.back();
    }

    // Runs the body and turns what the proxies recorded meanwhile into seeds. The body must have
    // finished its requests when it returns, which is why the callers wrap them in run(). Answers
    // are taken proxy by proxy in the order the proxies were added, not in the order they arrived,
    // so with several services the first ones added have the first claim on the places.
    void operation(const QString &name, const std::function<void()> &body)
    {
        // Throws away what was recorded between operations, such as the answers to a set-up step,
        // so they are not filed under this operation's name.
        for (const auto &proxy : m_proxies)
            proxy->takeAnswers();
        body();
        int written = 0;
        QSet<QByteArray> seen;
        for (const auto &proxy : m_proxies) {
            for (const QByteArray &answer : proxy->takeAnswers()) {
                // Skipped answers do not use up a number or a place. The size is that of the
                // answer without the name line, and one of exactly 49152 bytes is still kept.
                // Repeats are recognised across all the proxies of this operation, but not across
                // operations.
                if (written == MaxSeedsPerOperation || answer.size() > MaxSeedBytes || seen.contains(answer))
                    continue;
                seen.insert(answer);
                // The operation's name and a line break go in front of the answer, the form the
                // web-service targets expect. The number counts kept answers from 1: if the second
                // of three answers is a repeat, the files end in -1 and -2.
                writeSeed(m_target, QStringLiteral("%1-%2").arg(name).arg(++written), name.toUtf8() + '\n' + answer);
            }
        }
        // Only a message: the run goes on and main still returns 0, so after a change to a fake
        // the error output has to be read to notice an operation that gives no seeds any more.
        if (written == 0)
            std::fprintf(stderr, "%s: no answer for \"%s\"\n", qPrintable(m_target), qPrintable(name));
    }

private:
    QString m_target;
    // Held by pointer so that a proxy keeps its address while the vector grows.
    std::vector<std::unique_ptr<RecordingProxy>> m_proxies;
};

// The folder's files are sealed with fuzzDataKey(), the key the settings seeds in fileSeeds are
// sealed with as well.
AppDataFolder dataFolder(const QString &path)
{
    QDir().mkpath(path);
    return AppDataFolder(path, std::make_shared<DataProtector>(std::vector<QByteArray>{fuzzDataKey()}));
}

// The bytes as they lie on the disk, sealed if the file is sealed; ProtectedFile::read() gives the
// opened content instead. A file that cannot be opened gives an empty array and no error.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- the web services ------------------------------------------------------------------------

void audiusSeeds(Clock &clock)
{
    // The order of these locals matters in the web-service functions: fake, recorder, client. The
    // client is built after the proxy has set its address, and, as locals go in reverse order, it
    // is gone before the proxy and the fake it talks to.
    FakeAudius fake;
    Recorder recorder(QStringLiteral("audius_json"));
    recorder.proxy(QStringLiteral("AUDIUS"), fake.baseUrl());
    AudiusClient client(clock);
    const QString user = QStringLiteral("nV3kq");
    // run() inside the body keeps the operation open until the answer is in. Started without it,
    // the request would still be under way when the recorder collects.
    recorder.operation(QStringLiteral("search"), [&] { run(client.searchAudiusTracks(QStringLiteral("harbour"), 10)); });
    recorder.operation(QStringLiteral("trending"), [&] { run(client.fetchAudiusTrending(10, QStringLiteral("week"), QStringLiteral("Electronic"))); });
    recorder.operation(QStringLiteral("user tracks"), [&] { run(client.fetchAudiusUserTracks(user)); });
    recorder.operation(QStringLiteral("playlist tracks"), [&] { run(client.fetchAudiusPlaylistTracks(QStringLiteral("PlN2y"))); });
    recorder.operation(QStringLiteral("artist"), [&] { run(client.fetchAudiusArtist(user)); });
    recorder.operation(QStringLiteral("collections"), [&] { run(client.fetchAudiusUserCollections(user)); });
    recorder.operation(QStringLiteral("related users"), [&] { run(client.fetchAudiusRelatedUsers(user)); });
    recorder.operation(QStringLiteral("related artists"), [&] { run(client.fetchAudiusRelatedArtists(user)); });
    recorder.operation(QStringLiteral("artist tracks"), [&] { run(client.fetchAudiusArtistTracks(user)); });
}

void chartsAndFeedsSeeds(Clock &clock, const QString &scratch)
{
    FakeSpotifyCharts spotifyCharts;
    FakeAppleFeeds apple;
    {
        // The charts and the feeds have a recorder each, in a block of its own, because a recorder
        // writes to one target's folder. Both stand in front of the same two fakes.
        Recorder recorder(QStringLiteral("charts_json"));
        recorder.proxy(QStringLiteral("SPOTIFY_CHARTS"), spotifyCharts.baseUrl());
        // The RSS v2 feed and the legacy one come from the same fake but through separate proxies,
        // so that the first can be cut off below while the second goes on answering.
        RecordingProxy &rss = recorder.proxy(QStringLiteral("APPLE_RSS"), apple.baseUrl());
        recorder.proxy(QStringLiteral("ITUNES_FEEDS"), apple.baseUrl());
        AudiusClient webClient(clock);
        ChartsService charts(dataFolder(scratch + QStringLiteral("/charts")), webClient, clock);
        recorder.operation(QStringLiteral("spotify chart"), [&] { run(charts.fetchSpotifyGlobalChart(true)); });
        const ChartCountry &country = ChartFeeds::countries().front();
        recorder.operation(QStringLiteral("country chart"), [&] { run(charts.fetchCountryChart(country.code, country.name, true)); });
        // The legacy feed's form, which the app reads when the RSS v2 feed fails.
        rss.setTarget(QUrl(QStringLiteral("http://127.0.0.1:9")));
        // A second service with a folder of its own, so that the chart the first one fetched and
        // kept cannot stand in for a request to the legacy feed.
        ChartsService legacy(dataFolder(scratch + QStringLiteral("/charts-legacy")), webClient, clock);
        // Filed under "country cache" although it is fetched over the network: that operation of
        // the charts target puts its input into the cache file and reads it back without the
        // network.
        recorder.operation(QStringLiteral("country cache"), [&] { run(legacy.fetchCountryChart(country.code, country.name, true)); });
    }
    {
        Recorder recorder(QStringLiteral("feeds_json"));
        RecordingProxy &rss = recorder.proxy(QStringLiteral("APPLE_RSS"), apple.baseUrl());
        recorder.proxy(QStringLiteral("ITUNES_FEEDS"), apple.baseUrl());
        AudiusClient webClient(clock);
        const AppDataFolder folder = dataFolder(scratch + QStringLiteral("/feeds"));
        FreshDropsLoader loader(folder, webClient, clock);
        recorder.operation(QStringLiteral("albums in"), [&] { run(loader.fetchCountryTopAlbums(QStringLiteral("in"))); });
        // Takes the first album of the fake whose address yields a key, since an album without one
        // cannot be looked up. If none does, the key stays empty and the fetch is made with that.
        recorder.operation(QStringLiteral("album tracks"), [&] {
            QString key;
            for (const FakeAppleAlbum &album : apple.albumsOf(QStringLiteral("us"))) {
                FreshDrop drop;
                drop.url = FakeAppleFeeds::albumUrl(QStringLiteral("us"), album);
                if (!drop.appleAlbumKey().isEmpty()) {
                    key = drop.appleAlbumKey();
                    break;
                }
            }
            run(fetchAppleAlbumTracks(webClient, key));
        });
        // Has to come before the RSS proxy is turned away just below, like "albums in" above:
        // these two are to record answers with both feeds in reach, "albums us" the legacy form.
        recorder.operation(QStringLiteral("new albums"), [&] { run(loader.fetchNewAlbums()); });
        rss.setTarget(QUrl(QStringLiteral("http://127.0.0.1:9")));
        recorder.operation(QStringLiteral("albums us"), [&] { run(loader.fetchCountryTopAlbums(QStringLiteral("us"))); });
        // The ticker's cache file as the loader writes it.
        FreshDropsLoader writer(folder, webClient, clock);
        QList<FreshDrop> drops;
        // run() drops a task's result, so this small coroutine stores it in a local that outlives
        // the call. Should the fetch fail, the list stays empty and an empty list is what gets
        // saved.
        run([](FreshDropsLoader &loader, QList<FreshDrop> &drops) -> QCoro::Task<void> {
            drops = co_await loader.fetchNewAlbums();
        }(writer, drops));
        writer.saveFreshDrops(drops);
        const ProtectedFile file = folder.protectedFile(FreshDropsLoader::fileName());
        // These two seeds go round the recorder, so the name line is added by hand and neither the
        // size limit nor the check for repeats applies. The first holds the saved file's opened
        // content, the second its bytes on the disk; they are equal if the file is stored plain.
        writeSeed(QStringLiteral("feeds_json"), QStringLiteral("cache-file-1"), "cache file\n" + file.read().bytes);
        writeSeed(QStringLiteral("feeds_json"), QStringLiteral("cache-file-2"), "cache file\n" + fileBytes(file.path()));
    }
}

void metadataSeeds(Clock &clock, const QString &scratch)
{
    FakeDeezer deezer;
    FakeMusicBrainz musicBrainz;
    FakeListenBrainz listenBrainz;
    FakeItunes itunes;
    FakeWikipedia wikipedia;
    // The same artist the metadata target asks for, so the recorded answers concern the name its
    // operations and its iTunes reader are given.
    const QString artist = QStringLiteral("Lumen Tide");
    Recorder recorder(QStringLiteral("metadata_json"));
    recorder.proxy(QStringLiteral("DEEZER"), deezer.baseUrl());
    recorder.proxy(QStringLiteral("MUSICBRAINZ"), musicBrainz.baseUrl());
    recorder.proxy(QStringLiteral("LISTENBRAINZ"), listenBrainz.baseUrl());
    recorder.proxy(QStringLiteral("ITUNES"), itunes.baseUrl());
    recorder.proxy(QStringLiteral("WIKIPEDIA"), wikipedia.baseUrl());
    // Each operation gets a new service on a folder named after it. A service remembers what it
    // learnt, so a shared one could answer a later operation from memory and leave nothing to
    // record. The operation is a generic parameter because the tasks have different result types.
    const auto withService = [&](const QString &name, auto operation) {
        recorder.operation(name, [&] {
            MetadataService service(dataFolder(scratch + QStringLiteral("/metadata-") + name), clock);
            run(operation(service));
        });
    };
    withService(QStringLiteral("artist radio"), [&](MetadataService &s) { return s.deezerArtistRadio(artist); });
    withService(QStringLiteral("related names"), [&](MetadataService &s) { return s.deezerRelatedNames(artist); });
    withService(QStringLiteral("related artists"), [&](MetadataService &s) { return s.deezerRelatedArtists(artist); });
    withService(QStringLiteral("genre radios"), [](MetadataService &s) { return s.genreRadios(QStringLiteral("Pop")); });
    withService(QStringLiteral("genre radio tracks"), [](MetadataService &s) { return s.genreRadioTracks(QStringLiteral("Lo-Fi"), 0); });
    withService(QStringLiteral("similar artists"), [&](MetadataService &s) { return s.similarArtists(artist); });
    withService(QStringLiteral("listenbrainz"), [&](MetadataService &s) { return s.listenBrainzSimilar(artist); });
    withService(QStringLiteral("itunes songs"), [&](MetadataService &s) { return s.searchItunesSongs(artist); });
    withService(QStringLiteral("wikipedia"), [&](MetadataService &s) { return s.artistSummary(artist); });
    // similar_artists.json as the service writes it.
    const AppDataFolder folder = dataFolder(scratch + QStringLiteral("/metadata-file"));
    {
        // Runs outside any operation, so its answers are not turned into seeds; the file is what
        // counts here. The block ends the service before that file is read.
        MetadataService service(folder, clock);
        run(service.similarArtists(artist));
    }
    const ProtectedFile file = folder.protectedFile(MetadataService::similarArtistsFileName());
    writeSeed(QStringLiteral("metadata_json"), QStringLiteral("cache-file-1"), "cache file\n" + file.read().bytes);
}

void lyricsSeeds(Clock &clock, const QString &scratch)
{
    FakeLrclib lrclib;
    Recorder recorder(QStringLiteral("lyrics_json"));
    recorder.proxy(QStringLiteral("LRCLIB"), lrclib.baseUrl());
    // The songs are made from the fake's own records, so the lookups ask for titles and artists it
    // has.
    QList<Track> songs;
    for (const boost::json::object &record : lrclib.records()) {
        Track track;
        // The list's size before the append makes the ids distinct: aud:0, aud:1 and so on.
        track.id = QStringLiteral("aud:") + QString::number(songs.size());
        track.title = lyricsJsonText(record, "trackName");
        track.artist = lyricsJsonText(record, "artistName");
        // A record may lack a duration or hold something other than a number; the track then keeps
        // its default. A fraction is cut off, not rounded: 201.7 becomes 201.
        if (const boost::json::value *duration = record.if_contains("duration"); duration && duration->is_number())
            track.duration = qint64(duration->to_number<double>());
        songs.append(track);
    }
    const QString folder = scratch + QStringLiteral("/lyrics");
    recorder.operation(QStringLiteral("lookup"), [&] {
        LyricsService service(folder, clock);
        // mid() copes with a shorter list, so fewer than three records simply mean fewer lookups.
        for (const Track &track : songs.mid(0, 3))
            run(service.lyricsFor(track));
    });
    recorder.operation(QStringLiteral("search"), [&] {
        // A folder beside the lookups' one, so that nothing this service might store turns up in
        // the listing of cache files below.
        LyricsService service(folder + QStringLiteral("-search"), clock);
        // value(1) gives a default track instead of failing if the fake has fewer than two
        // records.
        Track track = songs.value(1);
        track.duration = 0; // no duration: the get is left out, the searches answer
        run(service.fetchLrclibLyrics(track));
    });
    // The cache files the lookups wrote, in both forms.
    int count = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        if (count < MaxSeedsPerOperation)
            writeSeed(QStringLiteral("lyrics_json"), QStringLiteral("cache-file-%1").arg(++count), "cache file\n" + fileBytes(folder + QLatin1Char('/') + name));
    }
    // Written directly, so the not-found form is in the corpus whichever files the listing above
    // came up with. It carries the present time, so this seed's bytes differ from run to run.
    writeSeed(QStringLiteral("lyrics_json"), QStringLiteral("cache-file-none"),
              "cache file\n" + LyricsCacheFile::notFoundForm(QDateTime::currentDateTime()));
    // And the synced lyrics themselves for the LRC parser.
    count = 0;
    for (const boost::json::object &record : lrclib.records()) {
        // The lrc target takes its whole input as lyrics text and has no operations, so these
        // seeds carry no name line.
        const QString synced = lyricsJsonText(record, "syncedLyrics");
        if (!synced.isEmpty() && count < 4)
            writeSeed(QStringLiteral("lrc"), QStringLiteral("lrclib-%1").arg(++count), synced.toUtf8());
    }
}

void spotifySeeds(Clock &clock, const QString &scratch)
{
    FakeSpotifyAccounts accounts;
    // The scope the account asks for. The stored tokens below name the same one, so the fake and
    // the token file agree on what was granted.
    accounts.setScope(SpotifyAccount::requestedScopes());
    FakeSpotifyWebApi api(accounts);
    api.setSavedTrackCount(12);
    api.setLocalSavedTracks({3});
    api.generatePlaylists(3, 8);
    api.setItemsThatAreNoSongs(QStringLiteral("pl0"), {2}, {5});
    api.setSavedAlbumCount(2, 4);
    const QString artistId = QStringLiteral("0OdUWJ0sBjDrqHygGUXeCF");
    // Results are set for a kind and a query text. The "catalogue" operation further down asks for
    // these same texts, so the two have to be changed together.
    api.setSearchResults(QStringLiteral("track"), QStringLiteral("harbour lights"),
                         {FakeSpotifyWebApi::catalogueTrack(QStringLiteral("tr1"), QStringLiteral("Harbour Lights"), {QStringLiteral("Mira Sol")})});
    api.setSearchResults(QStringLiteral("artist"), QStringLiteral("Mira Sol"), {FakeSpotifyWebApi::catalogueArtist(artistId, QStringLiteral("Mira Sol"))});
    api.setArtist(artistId, FakeSpotifyWebApi::catalogueArtist(artistId, QStringLiteral("Mira Sol")));
    api.setArtistReleases(artistId, {FakeSpotifyWebApi::catalogueAlbum(QStringLiteral("rel1"), QStringLiteral("Low Tide"))});
    api.addDevice({QStringLiteral("kitchen-speaker"), QStringLiteral("Kitchen Speaker"), QStringLiteral("Speaker")});
    api.addDevice({QStringLiteral("web-player-1"), QStringLiteral("Tallowen Player")});
    // The speaker is at 42000 of 201000 ms. It is also the device chosen as the playback target
    // before "player state" is recorded; keep the ids the same.
    api.setPlayerState(FakeSpotifyWebApi::PlayerState{QStringLiteral("kitchen-speaker"), QStringLiteral("spotify:track:tr1"), 42000, 201000, true});

    Recorder recorder(QStringLiteral("spotify_json"));
    recorder.proxy(QStringLiteral("SPOTIFY_API"), api.baseUrl());
    recorder.proxy(QStringLiteral("SPOTIFY_ACCOUNTS"), accounts.baseUrl());
    // Only the client id is taken from the fake's environment. The rest is left out, so the
    // addresses set just above go on naming the proxies. This must happen before
    // SpotifySettings::fromEnvironment() reads the variables in linked().
    for (const auto &[name, value] : accounts.environment()) {
        if (name.endsWith(QLatin1String("CLIENT_ID")))
            qputenv(name.toLatin1(), value.toUtf8());
    }
    // Makes an account that is already signed in: it writes a token file with tokens issued by the
    // fake, in the form an earlier run would have left, and lets the account load it. The loading
    // is finished when the account is returned. The expiry is in milliseconds since the epoch and
    // decides whether the account has to refresh.
    const auto linked = [&](const QString &folderName, qint64 expiresAt) {
        const AppDataFolder folder = dataFolder(scratch + QLatin1Char('/') + folderName);
        boost::json::object map;
        map["access_token"] = accounts.issueAccessToken().toStdString();
        map["refresh_token"] = accounts.issueRefreshToken().toStdString();
        map["expires_at"] = expiresAt;
        map["scope"] = SpotifyAccount::requestedScopes().toStdString();
        const ProtectedFile file = folder.protectedFile(SpotifyAccount::tokenFileName());
        file.writeText(QString::fromStdString(boost::json::serialize(map)));
        auto account = std::make_unique<SpotifyAccount>(file, SpotifySettings::fromEnvironment(), clock);
        run(account->loadStoredTokens());
        return account;
    };
    // 3600 * 1000 ms ahead is one hour, long enough for the operations below to use the token
    // without a refresh. The one account serves them all and outlives their clients.
    const std::unique_ptr<SpotifyAccount> account = linked(QStringLiteral("spotify"), clock.nowMs() + 3600 * 1000);
    // Builds a client, lets its library loading run while the status says so, and then hands it to
    // the body. Without the wait the client would be destroyed with its requests still under way.
    const auto withClient = [&](const std::function<void(SpotifyClient &)> &body) {
        SpotifyClient client(*account, clock);
        QEventLoop loop;
        for (int round = 0; client.status() == LibraryStatus::loading && round < 3000; ++round)
            loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        body(client);
    };
    // The body is empty because the requests made while the library loads are the ones to record.
    recorder.operation(QStringLiteral("library"), [&] { withClient([](SpotifyClient &) {}); });
    recorder.operation(QStringLiteral("playlist tracks"), [&] {
        SpotifyClient client(*account, clock);
        // pl0 is the playlist that was given items that are no songs above, so its seeds show the
        // reader those entries among ordinary ones.
        run(client.playlistTracks(QStringLiteral("pl0"), true));
    });
    recorder.operation(QStringLiteral("album tracks"), [&] {
        SpotifyClient client(*account, clock);
        run(client.albumTracks(QStringLiteral("al1")));
    });
    // Four calls share three places, so their order has a say in which answers become seeds; an
    // answer that has to be in the corpus belongs near the top or in an operation of its own.
    recorder.operation(QStringLiteral("catalogue"), [&] {
        SpotifyClient client(*account, clock);
        run(client.searchTracks(QStringLiteral("harbour lights")));
        run(client.findArtist(QStringLiteral("Mira Sol")));
        run(client.artistReleases(artistId));
        run(client.fetchArtist(artistId));
    });
    recorder.operation(QStringLiteral("profile"), [&] { run(account->fetchProfile()); });
    recorder.operation(QStringLiteral("token refresh"), [&] {
        // An expiry of 0 lies far in the past, so validAccessToken() has to ask for a new token,
        // and that exchange is what gets recorded. It uses a folder of its own, which leaves the
        // other account's token file alone.
        const std::unique_ptr<SpotifyAccount> expired = linked(QStringLiteral("spotify-expired"), 0);
        run(expired->validAccessToken());
        // Lets the queued work on the token file finish before the account goes away at the end of
        // the body.
        expired->tokenFileQueue().flush();
    });
    const WebPlayerSettings settings = WebPlayerSettings::fromEnvironment();
    const QString folder = scratch + QStringLiteral("/player");
    QDir().mkpath(folder);
    // The function that makes the browser captures the settings and the folder by reference. Both
    // are declared before the playback and so outlive it.
    SpotifyPlayback playback(*account, folder + QStringLiteral("/player.log"),
                             [&](PlayerLog &log) { return std::make_unique<HiddenPlayerBrowser>(settings, folder, log); }, settings, clock);
    recorder.operation(QStringLiteral("devices"), [&] { run(playback.listDevices()); });
    // The target is chosen before the poll and outside the operations, so that anything it might
    // request is discarded when "player state" begins.
    playback.setTarget(QStringLiteral("kitchen-speaker"));
    recorder.operation(QStringLiteral("player state"), [&] { run(playback.pollRemoteState()); });
}

QByteArray signedManifest(const QString &version)
{
    // RFC 8032's first test vector: a published key pair, so no secret of ours is in the seeds.
    static const QByteArray secret = QByteArray::fromHex("9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f");
    boost::json::object manifest;
    const QString file = QStringLiteral("Tallowen-%1.zip").arg(version);
    // No archive is behind the manifest: the hash is that of the seven letters "archive", and the
    // size below is 7 to match.
    const QString sha = QString::fromLatin1(QCryptographicHash::hash("archive", QCryptographicHash::Sha256).toHex());
    const qint64 size = 7;
    // The signed text is five fields in a fixed order, one per line: the tag, the version, the
    // file's name, the hash and the size in decimal, so for 1.2.0 the second and third lines are
    // "1.2.0" and "Tallowen-1.2.0.zip". A change to one of them needs a new signature; the notes
    // and the publishing time are not part of it.
    const QByteArray message = QStringList{QStringLiteral("tallowen-release"), version, file, sha, QString::number(size)}
                                   .join(QLatin1Char('\n')).toUtf8();
    EVP_PKEY *key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(secret.constData()),
                                                 size_t(secret.size()));
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // An Ed25519 signature is 64 bytes long. The length passed below is the room available on the
    // way in and the size written on the way out.
    QByteArray signature(64, Qt::Uninitialized);
    size_t length = size_t(signature.size());
    // Ed25519 hashes for itself, so OpenSSL wants no digest here and signs the whole message in
    // one call; the update-and-final calls do not work with it. The null checks come first so that
    // a failed allocation is not passed on.
    if (!key || !context || EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) != 1
        || EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size())) != 1)
        qFatal("could not sign the manifest seed");
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    manifest["version"] = version.toStdString();
    manifest["file"] = file.toStdString();
    manifest["sha256"] = sha.toStdString();
    manifest["size"] = size;
    manifest["notes"] = "Smoother fades and a quicker start.";
    manifest["published"] = "2026-12-01T10:00:00Z";
    manifest["signature"] = signature.toBase64().toStdString();
    return QByteArray::fromStdString(boost::json::serialize(manifest));
}

// ---- the files and the local peers -----------------------------------------------------------

void fileSeeds(const QString &scratch)
{
    // settings.json: a default record and a lived-in one, as the store writes them, plain (an
    // older version's file) and sealed.
    AppSettings lived;
    lived.backdrop = QStringLiteral("dusk");
    lived.recentSearches = {QStringLiteral("harbour"), QStringLiteral("lumen tide")};
    lived.hiddenSongs = OrderedStringSet({QStringLiteral("aud:q3xWm")});
    lived.pinned = {QStringLiteral("pl:AlB1x")};
    lived.folders.append(QStringLiteral("Road trips"), {QStringLiteral("sp:pl0")});
    lived.quality = QStringLiteral("balanced");
    lived.volume = 0.55;
    lived.volumeUnmuted = 0.7;
    lived.audioOutput = QStringLiteral("alsa_output.usb-headset");
    lived.welcomed = true;
    lived.userName = QStringLiteral("Robin");
    // A fixed moment and not the present one, so the settings text is the same in every run.
    lived.joinedAt = QDateTime::fromMSecsSinceEpoch(1767225600000);
    lived.legalVersion = 2;
    int count = 0;
    // The default record gets number 1 and the lived-in one number 2. The count goes up with the
    // plain seed and is used again for the two sealed ones, so plain-2, sealed-2 and settings-2
    // hold the same record.
    for (const AppSettings &settings : {AppSettings(), lived}) {
        const std::string text = JsonFields::compact(settings.toJson());
        const QByteArray plain = QByteArray::fromStdString(text);
        writeSeed(QStringLiteral("settings_json"), QStringLiteral("plain-%1").arg(++count), plain);
        const DataProtector protector(std::vector<QByteArray>{fuzzDataKey()});
        // The file's name is sealed in with the text and has to be given again to open it.
        writeSeed(QStringLiteral("settings_json"), QStringLiteral("sealed-%1").arg(count),
                  protector.protect(plain, AppSettings::FileName.toUtf8()).value_or(QByteArray()));
        // Sealed a second time under state.json, the name the protected-file target stores its
        // input by; the blob made for the settings file would not open there.
        writeSeed(QStringLiteral("protected_file"), QStringLiteral("settings-%1").arg(count),
                  protector.protect(plain, QByteArrayLiteral("state.json")).value_or(QByteArray()));
    }

    // security.json with a password, an activity log and a verified address, as the lock writes it.
    {
        const AppDataFolder folder = dataFolder(scratch + QStringLiteral("/security"));
        // The security target also reads the file with a ManualClock built this way, not with the
        // system's time.
        ManualClock clock;
        SecurityState state(folder, clock);
        run(state.setPassword(QStringLiteral("harbour-lights-42")));
        state.logEvent(SecurityEvent::unlocked);
        // Saved explicitly, so the password and the logged event are in the file before it is read
        // for the seeds.
        state.save();
        const ProtectedFile file = folder.protectedFile(SecurityState::FileName);
        writeSeed(QStringLiteral("security_json"), QStringLiteral("sealed-1"), fileBytes(file.path()));
        writeSeed(QStringLiteral("security_json"), QStringLiteral("plain-1"), file.read().bytes);
        // This blob was sealed under the lock's own file name, and the protected-file target reads
        // it as state.json. It therefore shows the case of correct framing that still does not
        // open, which the settings blobs do not.
        writeSeed(QStringLiteral("protected_file"), QStringLiteral("security-1"), fileBytes(file.path()));
    }
    writeSeed(QStringLiteral("security_json"), QStringLiteral("plain-empty"), QByteArrayLiteral("{}"));

    // latest.json: signed with the target's release key, for a newer and an older version.
    writeSeed(QStringLiteral("update_manifest"), QStringLiteral("newer"), signedManifest(QStringLiteral("1.2.0")));
    writeSeed(QStringLiteral("update_manifest"), QStringLiteral("older"), signedManifest(QStringLiteral("1.1.0")));

    // The window channel: the calls the app makes on the host and the host's replies.
    using namespace MethodCodec;
    const QVariantMap media{{QStringLiteral("song"), true}, {QStringLiteral("playing"), true},
                            {QStringLiteral("title"), QStringLiteral("Harbour Lights")}, {QStringLiteral("artist"), QStringLiteral("Lumen Tide")},
                            {QStringLiteral("art"), QStringLiteral("https://i.example.com/a.jpg")}};
    writeSeed(QStringLiteral("channel_codec"), QStringLiteral("call-media"), encodeMethodCall({QStringLiteral("media"), media}));
    // A call without arguments, beside one with a map above and one with a plain string below.
    writeSeed(QStringLiteral("channel_codec"), QStringLiteral("call-fullscreen"), encodeMethodCall({QStringLiteral("isFullscreen"), {}}));
    writeSeed(QStringLiteral("channel_codec"), QStringLiteral("call-cover"), encodeMethodCall({QStringLiteral("pickCover"), QStringLiteral("Cover")}));
    // Picked for its mix of types: raw bytes, a 64-bit integer and a double in one map. The length
    // 8 is given because the bytes are data and not text: four written as escapes and four
    // letters.
    writeSeed(QStringLiteral("channel_codec"), QStringLiteral("reply-cover"),
              encodeReply(Reply::success(QVariantMap{{QStringLiteral("jpeg"), QByteArray("\xff\xd8\xff\xe0JFIF", 8)},
                                                     {QStringLiteral("size"), qint64(4096)}, {QStringLiteral("scale"), 0.5}})));
    // An error has a code, a message and details; the details here are a list with an integer and
    // a boolean.
    writeSeed(QStringLiteral("channel_codec"), QStringLiteral("reply-error"),
              encodeReply(Reply::error(QStringLiteral("cancelled"), QStringLiteral("No picture chosen"), QVariantList{qint64(1), false})));
    writeSeed(QStringLiteral("channel_codec"), QStringLiteral("reply-none"), encodeReply(Reply::notImplemented()));

    // Requests a browser sends to the loopback servers (the first byte: how many pieces).
    writeSeed(QStringLiteral("loopback_request"), QStringLiteral("callback"),
              "\x01GET /callback?code=AQBx-7d_9&state=k2J8sQ HTTP/1.1\r\nHost: 127.0.0.1:43117\r\nUser-Agent: Mozilla/5.0\r\n"
              "Accept: text/html\r\nAccept-Language: en-GB,en;q=0.9\r\nConnection: keep-alive\r\n\r\n");
    // A hex escape swallows every hex digit after it, so the letter after the first byte must not
    // be one of A to F. The G of GET ends the escape; a method such as DELETE would need the
    // literal split in two.
    writeSeed(QStringLiteral("loopback_request"), QStringLiteral("denied"),
              "\x02GET /auth?error=access_denied&error_description=The%20user%20said%20no&state=k2J8sQ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    writeSeed(QStringLiteral("loopback_request"), QStringLiteral("echo"),
              "\x00GET /page%20one?echo=redirect%0D%0ALocation:%20x&from_hash=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    writeSeed(QStringLiteral("loopback_request"), QStringLiteral("post"), "\x00POST /callback HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
    // The server's port and tokens are known only when the target has started it, so the seeds
    // carry placeholders, which the target replaces before sending. The queries hold what the page
    // reports, for instance a position of 61250 in a song of 201000 ms.
    const QList<std::pair<QString, QByteArray>> pageRequests = {
        {QStringLiteral("launch"), "/launch/{launch}"},
        {QStringLiteral("player"), "/{token}/player"},
        {QStringLiteral("token"), "/{token}/token"},
        {QStringLiteral("volume"), "/{token}/volume"},
        {QStringLiteral("ready"), "/{token}/ready?device_id=5f1c0e2ab7d94c6e"},
        {QStringLiteral("not-ready"), "/{token}/not-ready?device_id=5f1c0e2ab7d94c6e"},
        {QStringLiteral("progress"), "/{token}/progress?position_ms=61250&duration_ms=201000&paused=0&loading=0"},
        {QStringLiteral("state"), "/{token}/state?message=paused%20at%2061%20s"},
        {QStringLiteral("log"), "/{token}/log?message=player%20connected"},
        {QStringLiteral("sdk-error"), "/{token}/sdk-error?message=account_error%3A%20Premium%20required"},
    };
    for (const auto &[name, target] : pageRequests)
        writeSeed(QStringLiteral("page_server_request"), name,
                  "\x01GET " + target + " HTTP/1.1\r\nHost: {host}\r\nUser-Agent: Mozilla/5.0\r\nAccept: */*\r\n\r\n");

    // Archives: a release as it is built, and the entries an attack would try.
    writeSeed(QStringLiteral("archive_entries"), QStringLiteral("release"),
              "ftallowen\nddata/\nfdata/app.so\nfinstall-manifest.txt\ndshare/\ndshare/applications/\nfshare/applications/tallowen.desktop\n");
    // An entry is a line: a letter for its kind (f, d or l), then its path. The last one goes down
    // into data and up twice, which ends one level above the folder being unpacked.
    writeSeed(QStringLiteral("archive_entries"), QStringLiteral("climbing"), "ftallowen\nfdata/app.so\nf../outside\nfdata/../../up\n");
    writeSeed(QStringLiteral("archive_entries"), QStringLiteral("absolute"), "ftallowen\nfdata/app.so\nf/tmp/tallowen-absolute\n");
    // A link has its target after a tab. Seen from data/, "../.." is one level above the root, so
    // the file entry after it would land outside by way of the link although its own path has no
    // dots in it. The order matters: the link has to come first.
    writeSeed(QStringLiteral("archive_entries"), QStringLiteral("link"), "ftallowen\nfdata/app.so\nldata/out\t../..\nfdata/out/x\n");
}

} // namespace

// Any argument count but one ends the program with 2 before a file is written. After that it
// returns 0, even if some operation gave no seeds; a seed that cannot be written or an operation
// that does not end stops it through qFatal.
int main(int argc, char *argv[])
{
    // Needed before the first run(): event loops and timers work only with an application object
    // in place.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallowen-fuzz-seeds <corpus folder>\n");
        return 2;
    }
    corpusRoot = QString::fromLocal8Bit(argv[1]);
    // Lives until main returns, so the scratch folders made under it are there for every seed
    // function. They keep out of each other's way by using different subfolder names.
    TempAppData appData;
    // The real clock: the fakes answer at once, and the waits between requests are short.
    Clock &clock = Clock::system();
    const QString scratch = appData.base();
    // Each of these sets the addresses of the services it uses before it builds its clients, so
    // none depends on the variables another one left behind.
    audiusSeeds(clock);
    chartsAndFeedsSeeds(clock, scratch);
    metadataSeeds(clock, scratch);
    lyricsSeeds(clock, scratch);
    spotifySeeds(clock, scratch);
    fileSeeds(scratch);
    return 0;
}
