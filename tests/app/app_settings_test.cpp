/*
 * Starts a store on a given settings object, changes it through the store, the player or the
 * quality model, and compares the settings file with the expected text. Values are compared as
 * JSON text, so the type and the rounding of a number count as well as its size. An empty object
 * from fixture.file() stands for a settings file not written yet, which is how the tests tell a
 * save from no save. Time comes from the fixture's manual clock, so the delayed write of the
 * volume is followed to the millisecond without waiting for it.
 */
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "app/store/app_settings.h"

#include "support/store_fixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <boost/json.hpp>

#include <functional>

namespace {

// A string comes back with its quotes and a null as the word null, while a missing key gives a
// marker in angle brackets that is not JSON. This keeps a key written as null, such as
// volume_unmuted, apart from one left out of the file, such as audio_output.
QString written(const boost::json::object &json, const char *key)
{
    const auto *value = json.if_contains(key);
    return value ? QString::fromStdString(JsonFields::compact(*value)) : QStringLiteral("<absent>");
}

// Malformed text, or JSON that is not an object, throws here, so a mistyped row cannot pass as
// empty settings.
boost::json::object parseObject(const QByteArray &text)
{
    return boost::json::parse(std::string_view(text.constData(), size_t(text.size()))).as_object();
}

} // namespace

// Every test makes its own StoreFixture, so neither a saved file nor the clock's time carries over
// from one row to the next.
class AppSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What each key reads as when it is missing, of another type, or out of range, seen in what
    // the store writes back.
    void readsEachKeyWithItsDefault_data()
    {
        // The rows hold JSON text on both sides: `stored` is the whole settings object the store
        // starts with, `expected` the one value it writes back under `key`.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backdrop missing") << QByteArray("{}") << "backdrop" << "\"daybreak\"";
        QTest::newRow("backdrop kept") << QByteArray(R"({"backdrop":"ember"})") << "backdrop" << "\"ember\"";
        QTest::newRow("reduce_motion missing") << QByteArray("{}") << "reduce_motion" << "false";
        QTest::newRow("reduce_motion text") << QByteArray(R"({"reduce_motion":"true"})") << "reduce_motion" << "false";
        // A stored true is not taken over: this key is written as false whatever was there.
        QTest::newRow("show_fps always false") << QByteArray(R"({"show_fps":true})") << "show_fps" << "false";
        QTest::newRow("page_transitions missing") << QByteArray("{}") << "page_transitions" << "true";
        QTest::newRow("page_transitions false") << QByteArray(R"({"page_transitions":false})") << "page_transitions" << "false";
        // The number 0 is not read as false. It is a value of the wrong type, so the default,
        // true, applies.
        QTest::newRow("page_transitions number") << QByteArray(R"({"page_transitions":0})") << "page_transitions" << "true";
        QTest::newRow("start_page missing") << QByteArray("{}") << "start_page" << "\"explore\"";
        QTest::newRow("autoplay missing") << QByteArray("{}") << "autoplay" << "true";
        QTest::newRow("autoplay false") << QByteArray(R"({"autoplay":false})") << "autoplay" << "false";
        QTest::newRow("recent searches cut to 8")
            << QByteArray(R"({"recent_searches":["1","2","3","4","5","6","7","8","9"]})") << "recent_searches"
            << R"(["1","2","3","4","5","6","7","8"])";
        // A number in the list is turned into text and kept, unlike a wrong type for the whole
        // value, which gives the default.
        QTest::newRow("recent searches of numbers") << QByteArray(R"({"recent_searches":[12,"a"]})") << "recent_searches" << R"(["12","a"])";
        // The second "b" is dropped and the first keeps its place, so the order is that of first
        // appearance and not alphabetical.
        QTest::newRow("hidden_likes as a set") << QByteArray(R"({"hidden_likes":["b","a","b"]})") << "hidden_likes" << R"(["b","a"])";
        QTest::newRow("hidden_songs not a list") << QByteArray(R"({"hidden_songs":"x|y"})") << "hidden_songs" << "[]";
        // "Zed" stays before "Alpha", so folders are not sorted by name. A null list keeps its
        // folder, as an empty one.
        QTest::newRow("folders in order, null list empty")
            << QByteArray(R"({"folders":{"Zed":["p1"],"Alpha":null}})") << "folders" << R"({"Zed":["p1"],"Alpha":[]})";
        QTest::newRow("folders missing") << QByteArray("{}") << "folders" << "{}";
        QTest::newRow("quality from the model") << QByteArray(R"({"quality":"lite"})") << "quality" << "\"lite\"";
        QTest::newRow("volume missing") << QByteArray("{}") << "volume" << "0.8";
        // Three decimals are kept. The volume is also held to 0 to 1, so 7 becomes 1.0 and -0.5
        // becomes 0.0, whereas text is no number at all and gives the default 0.8.
        QTest::newRow("volume rounded") << QByteArray(R"({"volume":0.33333})") << "volume" << "0.333";
        QTest::newRow("volume above 1") << QByteArray(R"({"volume":7})") << "volume" << "1.0";
        QTest::newRow("volume below 0") << QByteArray(R"({"volume":-0.5})") << "volume" << "0.0";
        QTest::newRow("volume text") << QByteArray(R"({"volume":"loud"})") << "volume" << "0.8";
        QTest::newRow("volume_unmuted missing") << QByteArray("{}") << "volume_unmuted" << "null";
        QTest::newRow("volume_unmuted rounded") << QByteArray(R"({"volume_unmuted":0.12345})") << "volume_unmuted" << "0.123";
        QTest::newRow("audio_output missing") << QByteArray("{}") << "audio_output" << "<absent>";
        QTest::newRow("audio_output kept") << QByteArray(R"({"audio_output":"sink-2"})") << "audio_output" << "\"sink-2\"";
        QTest::newRow("lyrics_open missing") << QByteArray("{}") << "lyrics_open" << "false";
        QTest::newRow("welcomed missing") << QByteArray("{}") << "welcomed" << "false";
        QTest::newRow("user_name missing") << QByteArray("{}") << "user_name" << "\"\"";
        QTest::newRow("age_range missing") << QByteArray("{}") << "age_range" << "<absent>";
        QTest::newRow("joined_at missing") << QByteArray("{}") << "joined_at" << "<absent>";
        // The fraction is cut and not rounded: rounding would give 1700000000124. The same holds
        // for legal_version below, where 2.7 gives 2 and not 3.
        QTest::newRow("joined_at cut") << QByteArray(R"({"joined_at":1700000000123.9})") << "joined_at" << "1700000000123";
        QTest::newRow("legal_version missing") << QByteArray("{}") << "legal_version" << "0";
        QTest::newRow("legal_version cut") << QByteArray(R"({"legal_version":2.7})") << "legal_version" << "2";
        // With nothing stored, the current version counts as seen. A user already welcomed who has
        // no seen_version gets an empty one instead, which leaves that version still to be marked
        // as seen.
        QTest::newRow("seen_version first start") << QByteArray("{}") << "seen_version" << "\"1.1.2\"";
        QTest::newRow("seen_version welcomed before") << QByteArray(R"({"welcomed":true})") << "seen_version" << "\"\"";
        QTest::newRow("legal_at missing") << QByteArray("{}") << "legal_at" << "<absent>";
        QTest::newRow("heard_from missing") << QByteArray("{}") << "heard_from" << "<absent>";
    }
    void readsEachKeyWithItsDefault()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        StoreFixture fixture;
        // The explicit save puts the values as read into the file, without any setter having
        // changed them first.
        fixture.startWith(parseObject(stored)).saveSettings();
        QCOMPARE(written(fixture.file(AppSettings::FileName), key.toUtf8().constData()), expected);
    }

    // The starting object holds the keys that are left out of the file when they have no value,
    // such as age_range and heard_from; without them the list of written keys would be shorter. A
    // boost::json object is walked in the order its keys were inserted, so the comparison fails on
    // a moved key as well as on a missing or added one.
    void writesEveryKeyInItsOrder()
    {
        StoreFixture fixture;
        fixture.startWith(parseObject(R"({"audio_output":"a","age_range":"25-34","joined_at":1,"legal_at":2,"heard_from":"friend","volume_unmuted":0.5})"))
            .saveSettings();
        QStringList keys;
        for (const auto &field : fixture.file(AppSettings::FileName))
            keys.append(QString::fromUtf8(field.key().data(), qsizetype(field.key().size())));
        const QStringList expected = QStringLiteral(
            "backdrop reduce_motion show_fps page_transitions start_page recent_searches hidden_likes hidden_songs "
            "autoplay pinned folders quality quality_prompt_answered volume volume_unmuted audio_output lyrics_open "
            "welcomed user_name user_email age_range joined_at legal_version seen_version legal_at heard_from")
                                         .split(QLatin1Char(' '));
        QCOMPARE(keys, expected);
    }

    // Each setter changes its field, saves, then notifies once; the value it stores is its clamp.
    void settersSaveThenNotify_data()
    {
        // `setter` is the name looked up in the table of calls below and need not be a method of
        // the store: "quality" goes to the quality model. The "unsaved" marker means no file was
        // written, while "absent" means the file was written without the key.
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("notifications");
        QTest::newRow("backdrop") << "setBackdrop" << QVariant("aurora") << "backdrop" << "\"aurora\"" << 1;
        QTest::newRow("reduce motion") << "setReduceMotion" << QVariant(true) << "reduce_motion" << "true" << 1;
        QTest::newRow("page transitions") << "setPageTransitions" << QVariant(false) << "page_transitions" << "false" << 1;
        QTest::newRow("start page") << "setStartPage" << QVariant("stats") << "start_page" << "\"stats\"" << 1;
        // An unknown page is ignored altogether: no save and no notification.
        QTest::newRow("start page unknown") << "setStartPage" << QVariant("nowhere") << "start_page" << "<unsaved>" << 0;
        QTest::newRow("autoplay off") << "setAutoplay" << QVariant(false) << "autoplay" << "false" << 1;
        QTest::newRow("lyrics open") << "setLyricsOpen" << QVariant(true) << "lyrics_open" << "true" << 1;
        // The panel starts closed, so setting false changes nothing, and nothing is saved or
        // notified.
        QTest::newRow("lyrics open unchanged") << "setLyricsOpen" << QVariant(false) << "lyrics_open" << "<unsaved>" << 0;
        QTest::newRow("user name trimmed") << "setUserName" << QVariant("  Ada  ") << "user_name" << "\"Ada\"" << 1;
        QTest::newRow("user email trimmed, lower") << "setUserEmail" << QVariant(" Ada@Example.ORG ") << "user_email" << "\"ada@example.org\"" << 1;
        QTest::newRow("whats new seen") << "markWhatsNewSeen" << QVariant() << "seen_version" << "\"1.1.2\"" << 1;
        QTest::newRow("legal terms") << "acceptLegalTerms" << QVariant() << "legal_version" << "1" << 1;
        // Choosing an output saves at once but does not notify. The next row, without an argument,
        // goes back to the default output: the file is still written, now without the key.
        QTest::newRow("audio output, no notification") << "chooseAudioOutput" << QVariant("sink-9") << "audio_output" << "\"sink-9\"" << 0;
        QTest::newRow("default audio output") << "chooseAudioOutput" << QVariant() << "audio_output" << "<absent>" << 0;
        QTest::newRow("quality change") << "quality" << QVariant("lite") << "quality" << "\"lite\"" << 1;
    }
    void settersSaveThenNotify()
    {
        QFETCH(QString, setter);
        QFETCH(QVariant, argument);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(int, notifications);
        StoreFixture fixture;
        // Started as welcomed, the store reads an empty seen_version, so markWhatsNewSeen has
        // something to change. From an empty object the value would already be 1.1.2.
        AppStore &store = fixture.startWith(parseObject(R"({"welcomed":true})"));
        QSignalSpy changed(&store, &AppStore::changed);
        bool savedBeforeNotify = true;
        // The lambda runs while the signal is being emitted, so a store that notified before
        // saving would show it an empty file here. Once false, the flag stays false through later
        // notifications.
        connect(&store, &AppStore::changed, this, [&] {
            savedBeforeNotify = savedBeforeNotify && !fixture.file(AppSettings::FileName).empty();
        });
        // A row's setter must be a key of this table: a name not found gives an empty
        // std::function, and calling that throws.
        const QHash<QString, std::function<void()>> setters{
            {"setBackdrop", [&] { store.setBackdrop(argument.toString()); }},
            {"setReduceMotion", [&] { store.setReduceMotion(argument.toBool()); }},
            {"setPageTransitions", [&] { store.setPageTransitions(argument.toBool()); }},
            {"setStartPage", [&] { store.setStartPage(argument.toString()); }},
            {"setAutoplay", [&] { store.setAutoplay(argument.toBool()); }},
            {"setLyricsOpen", [&] { store.setLyricsOpen(argument.toBool()); }},
            {"setUserName", [&] { store.setUserName(argument.toString()); }},
            {"setUserEmail", [&] { store.setUserEmail(argument.toString()); }},
            {"markWhatsNewSeen", [&] { store.markWhatsNewSeen(); }},
            {"acceptLegalTerms", [&] { store.acceptLegalTerms(); }},
            {"chooseAudioOutput", [&] {
                 // An invalid QVariant stands for no choice and becomes nullopt; converting it to
                 // text would pass an empty name instead.
                 store.chooseAudioOutput(argument.isValid() ? std::optional<QString>(argument.toString()) : std::nullopt);
             }},
            {"quality", [&] { fixture.quality->setMode(argument.toString()); }},
        };
        setters.value(setter)();
        const boost::json::object file = fixture.file(AppSettings::FileName);
        // The empty file has to be told apart first, since written() would report its missing key
        // as absent.
        QCOMPARE(file.empty() ? QStringLiteral("<unsaved>") : written(file, key.toUtf8().constData()), expected);
        QCOMPARE(changed.count(), notifications);
        QVERIFY(savedBeforeNotify);
        // The setting also has to reach the player, which the file alone would not show.
        if (setter == QLatin1String("setAutoplay"))
            QCOMPARE(fixture.player->autoplay(), argument.toBool());
        if (setter == QLatin1String("setStartPage"))
            QCOMPARE(store.page(), AppPage::Explore); // the current page stays
    }

    void onboardingSetsEveryFieldOnce()
    {
        StoreFixture fixture;
        // This time is what legal_at and joined_at must hold below, in milliseconds since the
        // epoch.
        fixture.clock.setNow(1'767'000'000'000);
        AppStore &store = fixture.store();
        QSignalSpy changed(&store, &AppStore::changed);
        store.completeOnboarding(QStringLiteral(" Ada "), QStringLiteral(" Ada@Example.org"), false, QStringLiteral("25-34"),
                                 QStringLiteral("friend"));
        // Name, address, terms and times change together under one notification, not one for each
        // field.
        QCOMPARE(changed.count(), 1);
        QVERIFY(store.greeting());
        const boost::json::object file = fixture.file(AppSettings::FileName);
        QCOMPARE(written(file, "user_name"), QStringLiteral("\"Ada\""));
        QCOMPARE(written(file, "user_email"), QStringLiteral("\"ada@example.org\""));
        QCOMPARE(written(file, "welcomed"), QStringLiteral("true"));
        QCOMPARE(written(file, "legal_version"), QStringLiteral("1"));
        QCOMPARE(written(file, "legal_at"), QStringLiteral("1767000000000"));
        QCOMPARE(written(file, "joined_at"), QStringLiteral("1767000000000"));
        QCOMPARE(written(file, "age_range"), QStringLiteral("\"25-34\""));
        QCOMPARE(written(file, "heard_from"), QStringLiteral("\"friend\""));

        // A second run keeps the first join time, and an address taken over stays as it was.
        fixture.clock.setNow(1'768'000'000'000);
        store.setUserEmail(QStringLiteral("kept@example.org"));
        // The third argument is true this time, and the given address is then left aside for the
        // one already stored. The first call passed false, and its address was taken, trimmed and
        // in lower case.
        store.completeOnboarding(QStringLiteral("Ada"), QStringLiteral("Other@Example.org"), true, std::nullopt, std::nullopt);
        // The clock has moved on to 1768000000000, so a join time written anew would show.
        QCOMPARE(written(fixture.file(AppSettings::FileName), "joined_at"), QStringLiteral("1767000000000"));
        QCOMPARE(store.userEmail(), QStringLiteral("kept@example.org"));
    }

    // A burst of volume changes is written once, 600 ms after its first change, with the values of
    // that moment; nothing is notified.
    void volumeBurstWritesOnceWithTheValuesAt600Ms()
    {
        // The changes fall at 0, 100 and 550 ms. At 599 ms nothing is written, and one millisecond
        // later the file holds 0.712, the last volume cut to three decimals. If every change
        // restarted the wait, the write would come at 1150 ms.
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QSignalSpy changed(&store, &AppStore::changed);
        fixture.player->setVolume(0.5);
        fixture.clock.advance(100);
        fixture.player->setVolume(0.6);
        fixture.clock.advance(450);
        fixture.player->setUnmutedVolume(0.9);
        fixture.player->setVolume(0.71234);
        fixture.clock.advance(49);
        QVERIFY(fixture.file(AppSettings::FileName).empty());
        QVERIFY(store.settingsSavePending());
        fixture.clock.advance(1);
        const boost::json::object file = fixture.file(AppSettings::FileName);
        QCOMPARE(written(file, "volume"), QStringLiteral("0.712"));
        QCOMPARE(written(file, "volume_unmuted"), QStringLiteral("0.9"));
        QVERIFY(!store.settingsSavePending());
        QCOMPARE(changed.count(), 0);
    }

    // The 41 steps of 50 ms last 2050 ms. A change starts a wait of 600 ms and later changes do
    // not extend it, so three writes fit in, and a fourth is still waiting when the loop ends.
    void twoSecondsOfDraggingWriteAbout3Times()
    {
        StoreFixture fixture;
        fixture.store();
        QString last = fixture.fileText(AppSettings::FileName);
        int writes = 0;
        for (int step = 0; step <= 40; ++step) {
            fixture.player->setVolume(0.01 * step);
            fixture.clock.advance(50);
            // A write is noticed by the file's text having changed, which works because the volume
            // differs at every step.
            const QString now = fixture.fileText(AppSettings::FileName);
            if (now != last) {
                ++writes;
                last = now;
            }
        }
        QCOMPARE(writes, 3);
        // Lets the last wait run out, so the final position, 0.01 * 40, is not lost.
        fixture.clock.advance(600);
        QCOMPARE(written(fixture.file(AppSettings::FileName), "volume"), QStringLiteral("0.4"));
    }

    void pendingVolumeIsWrittenOnQuit()
    {
        StoreFixture fixture;
        fixture.store();
        fixture.player->setVolume(0.25);
        QVERIFY(fixture.file(AppSettings::FileName).empty());
        // The quit is queued so that it comes once exec() is running; called before the loop
        // starts it would have no effect. The manual clock does not move here, so the 600 ms never
        // pass and the write can only come from quitting.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(written(fixture.file(AppSettings::FileName), "volume"), QStringLiteral("0.25"));
        QVERIFY(!fixture.store().settingsSavePending());
    }

    void startPageNamesTheFirstPage_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<AppPage>("page");
        QTest::newRow("none") << QByteArray("{}") << AppPage::Explore;
        QTest::newRow("library") << QByteArray(R"({"start_page":"library"})") << AppPage::Library;
        // The name is matched with its case, so "Library" is as unknown as any other word and the
        // first page is Explore.
        QTest::newRow("unknown") << QByteArray(R"({"start_page":"Library"})") << AppPage::Explore;
        QTest::newRow("wrong type") << QByteArray(R"({"start_page":[1]})") << AppPage::Explore;
    }
    void startPageNamesTheFirstPage()
    {
        QFETCH(QByteArray, stored);
        QFETCH(AppPage, page);
        StoreFixture fixture;
        QCOMPARE(fixture.startWith(parseObject(stored)).page(), page);
    }
};

// No window is needed, but the quit test needs the core application this macro creates for its
// event loop.
QTEST_GUILESS_MAIN(AppSettingsTest)
#include "app_settings_test.moc"
