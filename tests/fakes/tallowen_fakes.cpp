// Serves every fake web service on 127.0.0.1 and prints, one per line, the environment that points
// Tallowen at them (NAME=value), then "ready". Runs until it is stopped. Used by
// scripts/run --fake-services to see and hear the app work without the internet.
//
// A line "stop <service>" or "start <service>" on its standard input takes that service down or
// brings it back on the same port (answered "stopped <service>" / "started <service>"), so a
// journey can watch the app meet a service that is away; the services are named by the lower-case
// part of their variable ("audius", "apple_rss", ...). A line "publish-update <version> [notes]"
// puts a release of that version, signed with this run's release key, on the update storage
// (answered "published update <version>").

#include "support/fakes/account/fake_account_server.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/breach/fake_range_service.h"
#include "support/fakes/charts/fake_apple_feeds.h"
#include "support/fakes/charts/fake_spotify_charts.h"
#include "support/fakes/deezer/fake_deezer.h"
#include "support/fakes/emailjs/fake_email_js.h"
#include "support/fakes/itunes/fake_itunes.h"
#include "support/fakes/listenbrainz/fake_listen_brainz.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/fakes/musicbrainz/fake_music_brainz.h"
#include "support/fakes/spotify/fake_playback_script.h"
#include "support/fakes/spotify/fake_spotify_accounts.h"
#include "support/fakes/spotify/fake_spotify_web_api.h"
#include "support/fakes/wikipedia/fake_wikipedia.h"
#include "support/updates/fake_update_storage.h"
#include "support/updates/test_release_key.h"
#include "support/updates/zip_writer.h"

#include "core/time/clock.h"
#include "spotify/auth/spotify_account.h"

#include <QCoreApplication>
#include <QHash>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });

    // Every fake service that exists, in start order; each adds the variable that points the app at it.
    QList<std::pair<QString, QUrl>> environment;

    // Each service by the name a control line gives it.
    QHash<QString, FakeServer *> servers;

    FakeAudius audius;
    // Trending lists as long as Audius ranks them, so the feeds page as they do for real.
    audius.setTrendingLength(100);
    environment.append({FakeAudius::environmentVariable(), audius.baseUrl()});
    servers.insert(QStringLiteral("audius"), &audius.server());

    FakeRangeService breach;
    // Passwords that pass the rules but draw the leak warning, to see it by hand.
    breach.addPassword(QStringLiteral("blue7horse"), 3);
    breach.addPassword(QStringLiteral("sunset2020"), 125000);
    environment.append({FakeRangeService::environmentVariable(), breach.baseUrl()});

    FakeEmailJs emailJs;
    // The fake mails nothing: the e-mails it takes are shown here, so codes can be typed by hand.
    emailJs.setOnSent([](const FakeEmailJs::Email &email) {
        const QString code = email.parameter(QStringLiteral("code"));
        if (!code.isEmpty())
            std::fprintf(stderr, "fake e-mail to %s: code %s\n", qPrintable(email.parameter(QStringLiteral("email"))), qPrintable(code));
        else
            std::fprintf(stderr, "fake e-mail to %s: %s\n", qPrintable(email.parameter(QStringLiteral("email"))),
                         qPrintable(email.parameter(QStringLiteral("title"))));
    });
    environment.append({FakeEmailJs::environmentVariable(), emailJs.baseUrl()});

    FakeAccountServer account;
    account.setPublishableKey(AccountServerSettings::builtInPublishableKey());
    // Nothing is mailed: the sign-in link is shown here, to be opened in a browser by hand.
    account.setOnMailed([](const FakeAccountServer::Link &link) {
        std::fprintf(stderr, "fake sign-in link for %s: %s\n", qPrintable(link.email), link.url.toEncoded().constData());
    });
    environment.append({FakeAccountServer::environmentVariable(), account.baseUrl()});
    // The update storage lies on the account server, as the real one does. Its releases are
    // signed with a key of this run, which a development build takes from the environment.
    TestReleaseKey releaseKey;
    FakeUpdateStorage updates(releaseKey, account.server());

    FakeDeezer deezer;
    environment.append({FakeDeezer::environmentVariable(), deezer.baseUrl()});
    FakeMusicBrainz musicBrainz;
    environment.append({FakeMusicBrainz::environmentVariable(), musicBrainz.baseUrl()});
    FakeListenBrainz listenBrainz;
    environment.append({FakeListenBrainz::environmentVariable(), listenBrainz.baseUrl()});
    FakeItunes itunes;
    environment.append({FakeItunes::environmentVariable(), itunes.baseUrl()});
    FakeWikipedia wikipedia;
    environment.append({FakeWikipedia::environmentVariable(), wikipedia.baseUrl()});
    FakeLrclib lrclib;
    environment.append({FakeLrclib::environmentVariable(), lrclib.baseUrl()});
    FakeSpotifyAccounts spotifyAccounts;
    // The user approves every permission the app asks for, as on the service's consent page.
    spotifyAccounts.setScope(SpotifyAccount::requestedScopes());
    // The profile without "email", "country", "product" and "followers", as development mode gives it.
    spotifyAccounts.setProfile(QByteArrayLiteral(
        R"({"display_name":"Robin Vale","external_urls":{"spotify":"https://open.spotify.com/user/robinvale"},)"
        R"("href":"https://api.spotify.com/v1/users/robinvale","id":"robinvale",)"
        R"("images":[{"url":"https://i.example.com/robin.jpg","height":300,"width":300}],"type":"user","uri":"spotify:user:robinvale"})"));
    // A signed-in user's library as the Web API lists it to an app in development mode: both forms
    // of listing items, a local file among the liked songs, podcast episodes and local files in
    // playlists, playlists without a picture or with one of no size.
    FakeSpotifyWebApi spotifyApi(spotifyAccounts);
    spotifyApi.setSavedTrackCount(140);
    spotifyApi.setLocalSavedTracks({12});
    spotifyApi.setPlaylists({
        {QStringLiteral("pl0"), QStringLiteral("Night Drives"), QStringLiteral("robinvale"), QStringLiteral("Robin Vale"), 48, false,
         QStringLiteral("Songs for the coast road")},
        {QStringLiteral("pl1"), QStringLiteral("Songs and Stories"), QStringLiteral("robinvale"), QStringLiteral("Robin Vale"), 24, false,
         QString()},
        {QStringLiteral("pl2"), QStringLiteral("Shared Mix"), QStringLiteral("someone"), QString(), 30, true, QString()},
        {QStringLiteral("pl3"), QStringLiteral("Empty for now"), QStringLiteral("robinvale"), QStringLiteral("Robin Vale"), 0, false,
         QString()},
    });
    spotifyApi.setItemsThatAreNoSongs(QStringLiteral("pl0"), {}, {7});
    spotifyApi.setItemsThatAreNoSongs(QStringLiteral("pl1"), {3, 11}, {});
    spotifyApi.setSavedAlbumCount(6);
    // Spotify Connect devices of the account besides the app's own web player: a speaker that
    // plays by the clock (the player bar follows it), and a TV whose volume cannot be set.
    spotifyApi.setPlayerClock(&Clock::system());
    spotifyApi.addDevice({QStringLiteral("5c1f0e2ab7d94c6e8a3b"), QStringLiteral("Kitchen Speaker"), QStringLiteral("Speaker"), false, 60});
    spotifyApi.addDevice(
        {QStringLiteral("9d2e4f6a8b0c1d3e5f7a"), QStringLiteral("Living Room TV"), QStringLiteral("TV"), false, 100, false});
    // The service's playback script for the app's hidden web player: once the page's player
    // connects it becomes a device of the account, and it plays (a tone) whatever the Web API is
    // told to play on it.
    FakePlaybackScript playbackScript;
    environment.append({QStringLiteral("TALLOWEN_SPOTIFY_SDK_URL"), playbackScript.baseUrl()});
    const QString pageDevice = QStringLiteral("7d3c9a1e5b2f4068ac91");
    int readyConnects = 0;
    QTimer connects;
    QObject::connect(&connects, &QTimer::timeout, &app, [&] {
        const int made = int(playbackScript.calls().count(QStringLiteral("connect")));
        if (made == readyConnects)
            return;
        readyConnects = made;
        spotifyApi.addDevice({pageDevice, QStringLiteral("Tallowen Player"), QStringLiteral("Computer")});
        playbackScript.becomeReady(pageDevice);
        std::fprintf(stderr, "fake Spotify: Tallowen Player joined the account\n");
    });
    connects.start(100);

    // What the devices were told, and what they do then, for whoever watches the run.
    spotifyApi.setPlayerListener([&spotifyApi, &playbackScript, pageDevice](const FakeSpotifyWebApi::Request &request) {
        if (request.method != "PUT")
            return;
        const std::optional<FakeSpotifyWebApi::PlayerState> state = spotifyApi.playerState();
        if (state && state->deviceId == pageDevice) {
            FakePlaybackScript::State page;
            page.paused = !state->playing;
            page.positionMs = state->progressMs;
            page.durationMs = state->durationMs;
            page.uri = state->uri;
            playbackScript.changeState(page);
        }
        const std::optional<FakeSpotifyWebApi::Device> device = state ? spotifyApi.device(state->deviceId) : std::nullopt;
        std::fprintf(stderr, "fake Spotify: %s -> %s %s %s at %lld ms\n", qPrintable(request.path),
                     device ? qPrintable(device->name) : "no device", state && state->playing ? "plays" : "holds",
                     state ? qPrintable(state->uri) : "nothing", state ? static_cast<long long>(state->progressMs) : 0LL);
    });
    // Every search finds a few songs and an artist, so a song can be found and played by hand.
    spotifyApi.setAnySearchResults(QStringLiteral("track"),
                                   {FakeSpotifyWebApi::catalogueTrack(QStringLiteral("4uLU6hMCjMI75M1A2tKUQC"), QStringLiteral("Harbour Lights"),
                                                                      {QStringLiteral("Mira Sol")}),
                                    FakeSpotifyWebApi::catalogueTrack(QStringLiteral("7ouMYWpwJ422jRcDASZB7P"), QStringLiteral("Low Tide"),
                                                                      {QStringLiteral("Mira Sol"), QStringLiteral("Coastline Echo")}),
                                    FakeSpotifyWebApi::catalogueTrack(QStringLiteral("3n3Ppam7vgaVa1iaRUc9Lp"), QStringLiteral("Paper Lanterns"),
                                                                      {QStringLiteral("Northern Drift")})});
    spotifyApi.setAnySearchResults(QStringLiteral("artist"),
                                   {FakeSpotifyWebApi::catalogueArtist(QStringLiteral("0OdUWJ0sBjDrqHygGUXeCF"), QStringLiteral("Mira Sol"))});
    FakeSpotifyCharts spotifyCharts;
    environment.append({FakeSpotifyCharts::environmentVariable(), spotifyCharts.baseUrl()});
    FakeAppleFeeds appleFeeds;
    environment.append({FakeAppleFeeds::rssVariable(), appleFeeds.baseUrl()});
    environment.append({FakeAppleFeeds::itunesVariable(), appleFeeds.baseUrl()});

    for (const auto &[name, url] : environment)
        std::printf("%s=%s\n", qPrintable(name), url.toEncoded().constData());
    for (const auto &[name, value] : spotifyAccounts.environment())
        std::printf("%s=%s\n", qPrintable(name), qPrintable(value));
    std::printf("TALLOWEN_UPDATE_PUBLIC_KEY=%s\n", qPrintable(releaseKey.publicKeyBase64()));
    // Later lines win: the Web API is its own fake, beside the accounts service.
    std::printf("TALLOWEN_SPOTIFY_API_URL=%s\n", spotifyApi.baseUrl().toEncoded().constData());
    // A link a profile can be seeded with (tallowen-seed --spotify-refresh-token), as if the user had
    // signed in before; the app refreshes it at its first request.
    std::printf("spotify refresh token %s\n", qPrintable(spotifyAccounts.issueRefreshToken()));
    std::printf("ready\n");
    std::fflush(stdout);

    // Control lines come through a pipe; a terminal's input is left alone.
    QSocketNotifier control(STDIN_FILENO, QSocketNotifier::Read);
    control.setEnabled(!::isatty(STDIN_FILENO));
    QByteArray pending;
    QObject::connect(&control, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // Nobody controls us any more; serve on until stopped.
            control.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QStringList words = QString::fromUtf8(pending.left(end)).simplified().split(QLatin1Char(' '));
            pending.remove(0, end + 1);
            if (words.size() >= 2 && words.at(0) == QLatin1String("publish-update")) {
                const QString version = words.at(1);
                updates.publish(version, ZipWriter::release(version).bytes(), words.mid(2).join(QLatin1Char(' ')));
                std::printf("published update %s\n", qPrintable(version));
                std::fflush(stdout);
                continue;
            }
            FakeServer *server = words.size() == 2 ? servers.value(words.at(1)) : nullptr;
            if (!server) {
                std::printf("unknown %s\n", qPrintable(words.join(QLatin1Char(' '))));
            } else if (words.at(0) == QLatin1String("stop")) {
                server->stopListening();
                std::printf("stopped %s\n", qPrintable(words.at(1)));
            } else if (words.at(0) == QLatin1String("start") && server->listenAgain()) {
                std::printf("started %s\n", qPrintable(words.at(1)));
            } else {
                std::printf("failed %s\n", qPrintable(words.join(QLatin1Char(' '))));
            }
            std::fflush(stdout);
        }
    });
    return app.exec();
}
