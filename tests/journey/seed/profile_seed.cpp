// Seeds a Tallowen profile for the journeys, through the app's own code, so every file is sealed and
// laid out exactly as the app itself would leave it. Runs in the environment the app will run in
// (APPDATA, XDG_CONFIG_HOME, TALLOWEN_KEYRING), then exits.
//
//   tallowen-seed first-start
//   tallowen-seed past-gates [--name NAME] [--email ADDRESS] [--password TEXT] [--no-remember]
//                            [--settings JSON] [--like TRACK-JSON]...
//
// past-gates: welcomed, the terms accepted, What's new seen, the address verified with an e-mail
// code, the password set and this PC remembered (so the app opens unlocked), unless --no-remember.
// --settings merges further settings.json values over those. Each --like is a liked song (a Track
// JSON object), in the order given, newest first.

#include "account/security/security_state.h"
#include "app/store/library_state.h"
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "support/fakes/emailjs/fake_email_js.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <QCoroTask>

#include <boost/json.hpp>

#include <cstdio>

namespace {

int fail(const QString &why)
{
    std::fprintf(stderr, "tallowen-seed: %s\n", qPrintable(why));
    return 1;
}

QCoro::Task<int> seedPastGates(AppDataFolder folder, QString name, QString email, QString password, bool remember,
                               boost::json::object extra, QList<Track> likes)
{
    if (!likes.isEmpty())
        LibraryState::saveLikes(folder, likes);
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
    if (!co_await security.setPassword(password))
        co_return fail(QStringLiteral("the password could not be set"));
    if (remember) {
        security.lockNow();
        if (co_await security.unlock(password, true) != UnlockResult::ok)
            co_return fail(QStringLiteral("the password did not unlock the seeded profile"));
    }
    co_return 0;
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
    const QCommandLineOption likeOption(QStringLiteral("like"), QStringLiteral("A liked song, as Track JSON."), QStringLiteral("json"));
    parser.addOptions({nameOption, emailOption, passwordOption, noRememberOption, settingsOption, likeOption});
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
    QList<Track> likes;
    for (const QString &like : parser.values(likeOption)) {
        boost::system::error_code error;
        const boost::json::value parsed = boost::json::parse(like.toStdString(), error);
        if (error || !parsed.is_object())
            return fail(QStringLiteral("--like is not a JSON object"));
        likes.append(Track::fromJson(parsed));
    }

    try {
        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        if (profile == QLatin1String("first-start"))
            return 0;
        if (profile == QLatin1String("past-gates"))
            return QCoro::waitFor(seedPastGates(folder, parser.value(nameOption), parser.value(emailOption),
                                                parser.value(passwordOption), !parser.isSet(noRememberOption), extra,
                                                likes));
    } catch (const std::exception &error) {
        return fail(QString::fromUtf8(error.what()));
    }
    return fail(QStringLiteral("unknown profile \"%1\" (first-start or past-gates)").arg(profile));
}
