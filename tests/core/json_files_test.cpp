#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/errors/error_hooks.h"
#include "core/errors/error_log.h"
#include "core/records/json_fields.h"
#include "platform/protect/data_protector.h"

#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray key(char fill)
{
    return QByteArray(DataProtector::KeySize, fill);
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QString jsonText(const boost::json::value &value)
{
    return QString::fromStdString(JsonFields::compact(value));
}

// The app data folder of a TempAppData with a protector of the given keys.
struct Store {
    explicit Store(std::vector<QByteArray> keys = {key('a')}, bool partial = false)
        : folder(appData.appFolder(), std::make_shared<DataProtector>(std::move(keys), partial))
    {
        QDir().mkpath(appData.appFolder());
    }
    QStringList files() const
    {
        return QDir(appData.appFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QByteArray raw(const QString &name) const { return appData.readFile(QStringLiteral("Tallowen/") + name); }
    bool writeRaw(const QString &name, const QByteArray &bytes) const { return appData.writeFile(QStringLiteral("Tallowen/") + name, bytes); }

    TempAppData appData;
    AppDataFolder folder;
};

} // namespace

class JsonFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesProtectedPrivateFilesAndKeepsKeyOrder()
    {
        Store store;
        const char *text = R"({"zeta":1,"alpha":{"y":2.5,"b":[3,"x"]},"mid":true,"int":9007199254740993})";
        writeJsonFile(store.folder, QStringLiteral("settings.json"), boost::json::parse(text));

        QCOMPARE(store.files(), QStringList{QStringLiteral("settings.json")});
        const QByteArray raw = store.raw(QStringLiteral("settings.json"));
        QVERIFY(raw.startsWith("TLW1"));
        QVERIFY(!raw.contains("zeta"));
        QCOMPARE(modeOf(store.folder.file(QStringLiteral("settings.json"))), mode_t(0600));

        const boost::json::object back = readJsonFile(store.folder, QStringLiteral("settings.json"));
        QCOMPARE(jsonText(back), QString::fromLatin1(text));
        QVERIFY(back.at("int").is_int64());
        QVERIFY(back.at("alpha").at("y").is_double());
    }

    void missingFileReadsEmptyAndIsNotCreated()
    {
        Store store;
        QVERIFY(readJsonFile(store.folder, QStringLiteral("likes.json")).empty());
        QVERIFY(store.files().isEmpty());
    }

    void plainFileOfAnOlderVersionIsUpgraded_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("read");
        QTest::newRow("object") << QByteArray(R"({"volume":0.5,"liked":[{"id":"1"}]})") << R"({"volume":0.5,"liked":[{"id":"1"}]})";
        QTest::newRow("list becomes an empty object") << QByteArray(R"([1,2,3])") << "{}";
        QTest::newRow("number becomes an empty object") << QByteArray("42") << "{}";
    }

    void plainFileOfAnOlderVersionIsUpgraded()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, read);
        Store store;
        QVERIFY(store.writeRaw(QStringLiteral("settings.json"), plain));
        QCOMPARE(jsonText(readJsonFile(store.folder, QStringLiteral("settings.json"))), read);
        // Stored protected from now on, with the same content.
        QVERIFY(store.raw(QStringLiteral("settings.json")).startsWith("TLW1"));
        QCOMPARE(jsonText(readJsonFile(store.folder, QStringLiteral("settings.json"))), read);
        QCOMPARE(store.files(), QStringList{QStringLiteral("settings.json")});
    }

    void unreadableFilesAreKeptAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("tampered") << "tamper";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("truncated to a stub") << "stub";
        QTest::newRow("other key") << "key";
        QTest::newRow("plain but not JSON") << "garbage";
        QTest::newRow("plain with a bad UTF-8 byte") << "utf8";
    }

    void unreadableFilesAreKeptAside()
    {
        QFETCH(QString, damage);
        Store store;
        const QString name = QStringLiteral("likes.json");
        QByteArray bytes;
        if (damage == QLatin1String("key")) {
            bytes = *DataProtector({key('z')}).protect(R"({"liked":[]})", name.toUtf8());
        } else if (damage == QLatin1String("garbage")) {
            bytes = "{\"liked\": [";
        } else if (damage == QLatin1String("utf8")) {
            bytes = "{\"a\":\"\xff\"}";
        } else {
            bytes = *store.folder.protector()->protect(R"({"liked":[1,2,3]})", name.toUtf8());
            if (damage == QLatin1String("tamper"))
                bytes[18] = char(bytes[18] ^ 4);
            else if (damage == QLatin1String("truncate"))
                bytes.chop(3);
            else
                bytes.truncate(10);
        }
        QVERIFY(store.writeRaw(name, bytes));

        QVERIFY(readJsonFile(store.folder, name).empty());
        const QStringList files = store.files();
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().startsWith(name + QStringLiteral(".unreadable-")), qPrintable(files.first()));
        QCOMPARE(store.raw(files.first()), bytes);

        // The next save starts a new file; the user's old copy stays beside it.
        writeJsonFile(store.folder, name, boost::json::object{{"liked", boost::json::array{}}});
        QCOMPARE(store.files().size(), 2);
        QCOMPARE(store.raw(files.first()), bytes);
        QCOMPARE(jsonText(readJsonFile(store.folder, name)), QStringLiteral(R"({"liked":[]})"));
    }

    void onlyOneAsideCopyIsKeptPerFile()
    {
        Store store;
        QVERIFY(store.writeRaw(QStringLiteral("likes.json.unreadable-20200101-000000"), "older"));
        QVERIFY(store.writeRaw(QStringLiteral("history.json.unreadable-20200101-000000"), "other file"));
        QVERIFY(store.writeRaw(QStringLiteral("likes.json"), "not json"));
        QVERIFY(readJsonFile(store.folder, QStringLiteral("likes.json")).empty());
        const QStringList files = store.files();
        QCOMPARE(files.size(), 2);
        QVERIFY(files.contains(QStringLiteral("history.json.unreadable-20200101-000000")));
        const QString aside = files.filter(QStringLiteral("likes.json.unreadable-")).value(0);
        QCOMPARE(store.raw(aside), QByteArray("not json"));
    }

    void fileOnlyASilentKeyringCouldOpenIsNeverOverwritten()
    {
        // Written with the keyring's key; this start only has the key file's.
        Store store({key('f')}, /*partial=*/true);
        const QString name = QStringLiteral("settings.json");
        const QByteArray original = *DataProtector({key('k')}).protect(R"({"volume":0.3})", name.toUtf8());
        QVERIFY(store.writeRaw(name, original));

        QVERIFY(readJsonFile(store.folder, name).empty());
        writeJsonFile(store.folder, name, boost::json::object{{"volume", 0.9}});
        store.folder.protectedFile(name).remove();
        QCOMPARE(store.files(), QStringList{name});
        QCOMPARE(store.raw(name), original);

        // Once the keyring answers again, both keys are held and the file opens.
        const AppDataFolder later(store.folder.path(), std::make_shared<DataProtector>(std::vector<QByteArray>{key('k'), key('f')}));
        QCOMPARE(jsonText(readJsonFile(later, name)), QStringLiteral(R"({"volume":0.3})"));
    }

    void withoutAKeyNothingIsWritten()
    {
        Store store(std::vector<QByteArray>{});
        writeJsonFile(store.folder, QStringLiteral("settings.json"), boost::json::object{{"a", 1}});
        QVERIFY(store.files().isEmpty());
    }

    // A state file that cannot be written loses the change at the next start: that must not
    // pass unnoticed. errors.log says so once, until the file is written again.
    void aFailedWriteIsReportedOnce()
    {
        Store store;
        const QString logPath = store.appData.path(QStringLiteral("errors.log"));
        ErrorHooks::install(std::make_shared<ErrorLog>(logPath));
        const auto logged = [&] { return QString::fromUtf8(store.appData.readFile(QStringLiteral("errors.log"))); };
        const QString name = QStringLiteral("likes.json");
        // Where the temporary file must go, a folder: the write cannot happen.
        QVERIFY(QDir().mkpath(store.appData.appFolder() + QLatin1Char('/') + name + QStringLiteral(".tmp")));
        writeJsonFile(store.folder, name, boost::json::object{{"tracks", 1}});
        writeJsonFile(store.folder, name, boost::json::object{{"tracks", 2}});
        QCOMPARE(logged().count(QStringLiteral("Tallowen could not save likes.json")), 1);
        QVERIFY(!logged().contains(QStringLiteral("\"tracks\"")));

        QVERIFY(QDir(store.appData.appFolder() + QLatin1Char('/') + name + QStringLiteral(".tmp")).removeRecursively());
        writeJsonFile(store.folder, name, boost::json::object{{"tracks", 3}});
        QCOMPARE(jsonText(readJsonFile(store.folder, name)), QStringLiteral(R"({"tracks":3})"));
        QVERIFY(QDir().mkpath(store.appData.appFolder() + QLatin1Char('/') + name + QStringLiteral(".tmp")));
        writeJsonFile(store.folder, name, boost::json::object{{"tracks", 4}});
        QCOMPARE(logged().count(QStringLiteral("Tallowen could not save likes.json")), 2);
        ErrorHooks::uninstall();
    }

    void writeReplacesThroughATemporaryFile()
    {
        Store store;
        const QString name = QStringLiteral("history.json");
        QVERIFY(store.writeRaw(name + QStringLiteral(".tmp"), "leftover of a crash"));
        writeJsonFile(store.folder, name, boost::json::object{{"events", boost::json::array{}}});
        writeJsonFile(store.folder, name, boost::json::object{{"events", boost::json::array{1}}});
        QCOMPARE(store.files(), QStringList{name});
        QCOMPARE(jsonText(readJsonFile(store.folder, name)), QStringLiteral(R"({"events":[1]})"));
    }

    void protectedTextRoundTripAndBadNames()
    {
        Store store;
        const ProtectedFile tokens = store.folder.protectedFile(QStringLiteral("spotify_tokens.dat"));
        QVERIFY(!tokens.readText());
        tokens.writeText(QStringLiteral("ünïcode ♫"));
        QCOMPARE(tokens.readText(), QStringLiteral("ünïcode ♫"));
        tokens.writeText(QString());
        QCOMPARE(tokens.readText(), QString());
        tokens.remove();
        QVERIFY(store.files().isEmpty());

        // A blob moved over another file's name does not open there.
        const QByteArray blob = *store.folder.protector()->protect(R"({"a":1})", "likes.json");
        QVERIFY(store.writeRaw(QStringLiteral("settings.json"), blob));
        QVERIFY(readJsonFile(store.folder, QStringLiteral("settings.json")).empty());

        // Names that would leave the folder read empty and write nothing.
        QVERIFY(readJsonFile(store.folder, QStringLiteral("../settings.json")).empty());
        writeJsonFile(store.folder, QStringLiteral("../escape.json"), boost::json::object{{"a", 1}});
        QVERIFY(!QFileInfo::exists(store.appData.path(QStringLiteral("escape.json"))));
    }

    void linkPlantedAsTheTemporaryFileIsNotFollowed()
    {
        Store store;
        const QString victim = store.appData.path(QStringLiteral("victim"));
        QVERIFY(store.appData.writeFile(QStringLiteral("victim"), "untouched"));
        QVERIFY(QFile::link(victim, store.folder.file(QStringLiteral("settings.json.tmp"))));
        writeJsonFile(store.folder, QStringLiteral("settings.json"), boost::json::object{{"a", 1}});
        QCOMPARE(store.appData.readFile(QStringLiteral("victim")), QByteArray("untouched"));
    }
};

QTEST_GUILESS_MAIN(JsonFilesTest)
#include "json_files_test.moc"
