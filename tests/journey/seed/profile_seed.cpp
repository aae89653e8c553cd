// Seeds a Tallowen profile for the journeys, through the app's own code, so every file is sealed and
// laid out exactly as the app itself would leave it. Runs in the environment the app will run in
// (APPDATA, XDG_CONFIG_HOME, TALLOWEN_KEYRING), then exits.
//
//   tallowen-seed first-start [--settings JSON]
//   tallowen-seed past-gates [--name NAME] [--email ADDRESS] [--password TEXT] [--no-remember]
//                            [--no-password] [--settings JSON] [--like SONG]... [--listen TITLE]...
//                            [--spotify-refresh-token TOKEN]
//
// first-start: nothing but the settings.json values given (none: no file at all), so the app opens
// on its onboarding.
// past-gates: welcomed, the terms accepted, What's new seen, the address verified with an e-mail
// code, the password set and this PC remembered (so the app opens unlocked), unless --no-remember.
// --no-password leaves the lock without a password, as for a user welcomed before the lock existed.
// --settings merges further settings.json values over those. Each --like is a liked song, in the
// order given, newest first: a Track JSON object, or a title looked up in the Audius catalogue the
// app is pointed at (TALLOWEN_AUDIUS_URL: the fake services). Each --listen adds one whole listen
// of a catalogue song to the history, in the order given (the last one newest).
// --spotify-refresh-token links Spotify as an earlier sign-in would have: the token file holds that
// refresh token (one the fake accounts service gave out) and an access token that has run out.

#include "account/security/security_state.h"
#include "app/store/library_state.h"
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/time/clock.h"
#include "services/audius/audius_client.h"
#include "services/stats/listen_history.h"
#include "spotify/auth/spotify_account.h"
#include "support/fakes/emailjs/fake_email_js.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>

#include <QCoroTask>

#include <boost/json.hpp>

#include <cstdio>
#include <optional>

namespace {

int fail(const QString &why)
{
    std::fprintf(stderr, "tallowen-seed: %s\n", qPrintable(why));
    return 1;
}

// The catalogue's song of exactly that title.
QCoro::Task<std::optional<Track>> catalogueSong(AudiusClient &audius, QString title)
{
    const QList<Track> found = co_await audius.searchAudiusTracks(title, 10);
    for (const Track &track : found) {
        if (track.title == title)
            co_return track;
    }
    co_return std::nullopt;
}

// Likes and listens as the app keeps them: likes.json newest first, history.json oldest first.
QCoro::Task<int> seedLibrary(AppDataFolder folder, QStringList likes, QStringList listens)
{
    if (likes.isEmpty() && listens.isEmpty())
        co_return 0;
    AudiusClient audius(Clock::system());
    QList<Track> liked;
    for (const QString &like : likes) {
        if (like.startsWith(QLatin1Char('{'))) {
            boost::system::error_code error;
            const boost::json::value parsed = boost::json::parse(like.toStdString(), error);
            if (error || !parsed.is_object())
                co_return fail(QStringLiteral("--like %1 is not a JSON object").arg(like));
            liked.append(Track::fromJson(parsed));
            continue;
        }
        const std::optional<Track> song = co_await catalogueSong(audius, like);
        if (!song)
            co_return fail(QStringLiteral("no song \"%1\" in the catalogue").arg(like));
        liked.append(*song);
    }
    if (!liked.isEmpty())
        LibraryState::saveLikes(folder, liked);
    ListenHistory history(folder);
    QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QString &title : listens) {
        const std::optional<Track> song = co_await catalogueSong(audius, title);
        if (!song)
            co_return fail(QStringLiteral("no song \"%1\" in the catalogue").arg(title));
        at = at.addSecs(60);
        history.add(*song, true, qint64(song->duration) * 1000, at);
    }
    co_return 0;
}

QCoro::Task<int> seedPastGates(AppDataFolder folder, QString name, QString email, QString password, bool remember,
                               boost::json::object extra)
{
    boost::json::object settings;
    settings["welcomed"] = true;
    settings["user_name"] = name.toStdString();
    settings["user_email"] = email.toStdString();
    settings["legal_version"] = 1;
    settings["seen_version"] = "1.1.2";
    for (const auto &entry : extra)
        settings[entry.key()] = entry.value();
    writeJsonFile(folder, QStringLiteral("settings.json"), settings);

    // The address is verified the way the app verifies it: a code mailed (here to a fake service
    // that lives as long as this tool) and typed back.
    FakeEmailJs mail;
    mail.exportEnvironment();
    SecurityState security(folder, Clock::system());
    co_await security.sendEmailCode(email, name);
    const std::optional<QString> code = mail.lastCodeFor(email);
    if (!code)
        co_return fail(QStringLiteral("no code reached the fake e-mail service"));
    security.verifyEmailCode(email, *code);
    if (password.isEmpty())
        co_return 0;
    if (!co_await security.setPassword(password))
        co_return fail(QStringLiteral("the password could not be set"));
    if (remember) {
        security.lockNow();
        if (co_await security.unlock(password, true) != UnlockResult::ok)
            co_return fail(QStringLiteral("the password did not unlock the seeded profile"));
    }
    co_return 0;
}

// The token file of an earlier Spotify sign-in, whose access token has run out.
void seedSpotifyLink(const AppDataFolder &folder, const QString &refreshToken)
{
    boost::json::object map;
    map["access_token"] = "";
    map["refresh_token"] = refreshToken.toStdString();
    map["expires_at"] = 0;
    map["scope"] = SpotifyAccount::requestedScopes().toStdString();
    folder.protectedFile(SpotifyAccount::tokenFileName()).writeText(QString::fromStdString(boost::json::serialize(map)));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("profile"), QStringLiteral("first-start or past-gates"));
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("User name."), QStringLiteral("name"),
                                        QStringLiteral("Mira"));
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("Verified Gmail address."),
                                         QStringLiteral("address"), QStringLiteral("mira.journey@gmail.com"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("App password."),
                                            QStringLiteral("text"), QStringLiteral("correct horse battery 7"));
    const QCommandLineOption noRememberOption(QStringLiteral("no-remember"), QStringLiteral("Leave the PC not remembered."));
    const QCommandLineOption settingsOption(QStringLiteral("settings"), QStringLiteral("Further settings.json values."),
                                            QStringLiteral("json"));
    const QCommandLineOption likeOption(QStringLiteral("like"), QStringLiteral("A liked song: Track JSON or a catalogue title."),
                                        QStringLiteral("song"));
    const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("A catalogue song listened to."),
                                          QStringLiteral("title"));
    const QCommandLineOption noPasswordOption(QStringLiteral("no-password"), QStringLiteral("Set no app password."));
    const QCommandLineOption spotifyOption(QStringLiteral("spotify-refresh-token"),
                                           QStringLiteral("Link Spotify with this refresh token."), QStringLiteral("token"));
    parser.addOptions({nameOption, emailOption, passwordOption, noRememberOption, noPasswordOption, settingsOption,
                       likeOption, listenOption, spotifyOption});
    parser.addHelpOption();
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    const QString profile = positional.value(0);
    boost::json::object extra;
    if (parser.isSet(settingsOption)) {
        boost::system::error_code error;
        const boost::json::value parsed = boost::json::parse(parser.value(settingsOption).toStdString(), error);
        if (error || !parsed.is_object())
            return fail(QStringLiteral("--settings is not a JSON object"));
        extra = parsed.get_object();
    }

    try {
        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        if (profile == QLatin1String("first-start")) {
            if (!extra.empty())
                writeJsonFile(folder, QStringLiteral("settings.json"), extra);
            return 0;
        }
        if (profile == QLatin1String("past-gates")) {
            const int gates = QCoro::waitFor(seedPastGates(folder, parser.value(nameOption), parser.value(emailOption),
                                                           parser.isSet(noPasswordOption) ? QString() : parser.value(passwordOption),
                                                           !parser.isSet(noRememberOption),
                                                           extra));
            if (gates != 0)
                return gates;
            if (parser.isSet(spotifyOption))
                seedSpotifyLink(folder, parser.value(spotifyOption));
            return QCoro::waitFor(seedLibrary(folder, parser.values(likeOption), parser.values(listenOption)));
        }
    } catch (const std::exception &error) {
        return fail(QString::fromUtf8(error.what()));
    }
    return fail(QStringLiteral("unknown profile \"%1\" (first-start or past-gates)").arg(profile));
}
