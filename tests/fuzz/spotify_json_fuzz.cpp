// Spotify Web API answers, each operation of the app answered with the input: the library load
// (saved songs, playlists and saved albums, page after page), a playlist's and an album's songs,
// the catalogue lookups, the profile, a token refresh's answer, and the player's device list
// and state. The object readers also run on every object of the input itself.

#include "answer_server.h"
#include "fuzz_checks.h"
#include "fuzz_flows.h"
#include "fuzz_process.h"

#include "spotify/api/spotify_json_readers.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/library/spotify_client.h"
#include "spotify/playback/spotify_playback.h"
#include "spotify/webplayer/hidden_player_browser.h"
#include "spotify/webplayer/player_log.h"

#include <QDir>

#include <boost/json/serialize.hpp>

namespace {

FuzzFlows flows;
SpotifyAccount *account = nullptr;
int throwaways = 0;

// Every object of the input, wherever it sits, through the three object readers.
void readObjects(const boost::json::value &value, int &budget)
{
    if (--budget < 0)
        return;
    if (value.is_array()) {
        for (const boost::json::value &element : value.get_array())
            readObjects(element, budget);
        return;
    }
    if (!value.is_object())
        return;
    const boost::json::object &object = value.get_object();
    parseSpotifyTrack(object);
    parseSpotifyTrack(object, &object);
    parseSpotifyCollection(object, true);
    parseSpotifyCollection(object, false);
    parseSpotifyArtist(object);
    for (const auto &member : object)
        readObjects(member.value(), budget);
}

boost::json::object tokenMap(qint64 expiresAt)
{
    boost::json::object map;
    map["access_token"] = "fuzz-access";
    map["refresh_token"] = "fuzz-refresh";
    map["expires_at"] = expiresAt;
    map["scope"] = SpotifyAccount::requestedScopes().toStdString();
    return map;
}

// A linked account of its own, its token file written with `map`; loaded, profile and all.
std::unique_ptr<SpotifyAccount> linkedAccount(const QString &folderName, const boost::json::object &map)
{
    const AppDataFolder folder = FuzzProcess::dataFolder(folderName);
    const ProtectedFile file = folder.protectedFile(SpotifyAccount::tokenFileName());
    file.writeText(QString::fromStdString(boost::json::serialize(map)));
    auto linked = std::make_unique<SpotifyAccount>(file, SpotifySettings::fromEnvironment(), FuzzProcess::clock());
    FuzzProcess::settle(linked->loadStoredTokens());
    return linked;
}

std::unique_ptr<SpotifyPlayback> playback()
{
    const WebPlayerSettings settings = WebPlayerSettings::fromEnvironment();
    const QString folder = FuzzProcess::path(QStringLiteral("spotify"));
    return std::make_unique<SpotifyPlayback>(
        *account, folder + QLatin1Char('/') + PlayerLog::fileName(),
        [settings, folder](PlayerLog &log) { return std::make_unique<HiddenPlayerBrowser>(settings, folder + QStringLiteral("/profiles"), log); },
        settings, FuzzProcess::clock());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    FuzzProcess::answerServer().setAnswer(QByteArrayLiteral("{}"));
    // One link for the run, as the app has; its token lasts for years of the run's clock.
    account = linkedAccount(QStringLiteral("spotify"), tokenMap(FuzzProcess::clock().nowMs() + 10 * 365 * 24 * 3600 * 1000LL)).release();
    if (!account->isConnected()) {
        std::fprintf(stderr, "spotify: the account did not link\n");
        std::abort();
    }

    flows.add("library", [] {
        SpotifyClient client(*account, FuzzProcess::clock());
        FuzzProcess::runUntil([&client] { return client.status() != LibraryStatus::loading; });
        for (const Collection &playlist : client.playlists())
            client.isEditablePlaylist(playlist);
    });
    flows.add("playlist tracks", [] {
        SpotifyClient client(*account, FuzzProcess::clock());
        FuzzProcess::runUntil([&client] { return client.status() != LibraryStatus::loading; });
        FuzzProcess::settle(client.playlistTracks(QStringLiteral("37i9dQZF1DX4JAvHpjipBk"), true));
    });
    flows.add("album tracks", [] {
        SpotifyClient client(*account, FuzzProcess::clock());
        FuzzProcess::runUntil([&client] { return client.status() != LibraryStatus::loading; });
        FuzzProcess::settle(client.albumTracks(QStringLiteral("4aawyAB9vmqN3uQ7FjRGTy")));
    });
    flows.add("catalogue", [] {
        SpotifyClient client(*account, FuzzProcess::clock());
        FuzzProcess::runUntil([&client] { return client.status() != LibraryStatus::loading; });
        FuzzProcess::settle(client.searchTracks(QStringLiteral("harbour lights")));
        FuzzProcess::settle(client.findBestMatch(QStringLiteral("Harbour Lights"), QStringLiteral("Mira Sol")));
        FuzzProcess::settle(client.findArtist(QStringLiteral("Mira Sol")));
        FuzzProcess::settle(client.artistReleases(QStringLiteral("0OdUWJ0sBjDrqHygGUXeCF")));
        FuzzProcess::settle(client.artistTopTracks(QStringLiteral("0OdUWJ0sBjDrqHygGUXeCF")));
        FuzzProcess::settle(client.fetchArtist(QStringLiteral("0OdUWJ0sBjDrqHygGUXeCF")));
    });
    flows.add("profile", [] { FuzzProcess::settle(account->fetchProfile()); });
    flows.add("token refresh", [] {
        // An expired link: its next token comes from the answer.
        QDir(FuzzProcess::path(QStringLiteral("refresh-%1").arg(throwaways))).removeRecursively();
        const QString name = QStringLiteral("refresh-%1").arg(++throwaways);
        std::unique_ptr<SpotifyAccount> expired = linkedAccount(name, tokenMap(0));
        FuzzProcess::settle(expired->validAccessToken());
        expired->tokenFileQueue().flush();
    });
    flows.add("devices", [] {
        const std::unique_ptr<SpotifyPlayback> player = playback();
        FuzzProcess::settle(player->listDevices());
    });
    flows.add("player state", [] {
        const std::unique_ptr<SpotifyPlayback> player = playback();
        player->setTarget(QStringLiteral("kitchen-speaker"));
        FuzzProcess::settle(player->pollRemoteState());
        player->estimatedPositionMs();
        player->reportedDurationMs();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    flows.run(FuzzChecks::bytes(data, size), [](const boost::json::value &value) {
        int budget = 2000;
        readObjects(value, budget);
        if (value.is_object())
            pickArtwork(value.get_object().if_contains("images"));
    });
    return 0;
}
