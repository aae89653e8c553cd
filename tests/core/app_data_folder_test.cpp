#include "core/appdata/app_data_folder.h"
#include "core/appdata/folder_migration.h"
#include "platform/protect/data_protector.h"

#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QStringList treeOf(const QString &folder)
{
    QStringList names;
    QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        if (entry.isDir() && !entry.isSymLink()) {
            names << entry.fileName() + QLatin1Char('/');
            for (const QString &inner : treeOf(entry.filePath()))
                names << entry.fileName() + QLatin1Char('/') + inner;
        } else {
            names << entry.fileName();
        }
    }
    return names;
}

} // namespace

class AppDataFolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void migrationTable_data()
    {
        QTest::addColumn<QStringList>("newFiles");
        QTest::addColumn<bool>("moved");
        QTest::newRow("only legacy") << QStringList() << true;
        QTest::newRow("new folder empty") << QStringList{QString()} << true;
        QTest::newRow("new with only errors.log") << QStringList{QStringLiteral("errors.log")} << true;
        QTest::newRow("new in use") << QStringList{QStringLiteral("errors.log"), QStringLiteral("settings.json")} << false;
        QTest::newRow("new in use by a hidden file") << QStringList{QStringLiteral(".lock")} << false;
    }

    void migrationTable()
    {
        QFETCH(QStringList, newFiles);
        QFETCH(bool, moved);
        TempAppData appData;
        QVERIFY(appData.writeFile(QStringLiteral("QuorvexQt/settings.json"), "legacy settings"));
        QVERIFY(appData.writeFile(QStringLiteral("QuorvexQt/charts/in.json"), "chart"));
        for (const QString &name : newFiles) {
            if (name.isEmpty())
                QVERIFY(QDir().mkpath(appData.appFolder()));
            else
                QVERIFY(appData.writeFile(QStringLiteral("Tallowen/") + name, "new " + name.toUtf8()));
        }

        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        QCOMPARE(folder.path(), appData.appFolder());
        QCOMPARE(modeOf(folder.path()), mode_t(0700));
        if (moved) {
            QVERIFY(!QFileInfo::exists(appData.path(QStringLiteral("QuorvexQt"))));
            QCOMPARE(treeOf(folder.path()), (QStringList{QStringLiteral("charts/"), QStringLiteral("charts/in.json"), QStringLiteral("settings.json")}));
            QCOMPARE(appData.readFile(QStringLiteral("Tallowen/settings.json")), QByteArray("legacy settings"));
        } else {
            QCOMPARE(treeOf(appData.path(QStringLiteral("QuorvexQt"))), (QStringList{QStringLiteral("charts/"), QStringLiteral("charts/in.json"), QStringLiteral("settings.json")}));
            QCOMPARE(appData.readFile(QStringLiteral("Tallowen/") + newFiles.last()), "new " + newFiles.last().toUtf8());
        }
    }

    void windowsBuildLegacyNameIsAcceptedToo()
    {
        TempAppData appData;
        QVERIFY(appData.writeFile(QStringLiteral("QuorvexFlutter/likes.json"), "likes"));
        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        QCOMPARE(appData.readFile(QStringLiteral("Tallowen/likes.json")), QByteArray("likes"));
        QVERIFY(!QFileInfo::exists(appData.path(QStringLiteral("QuorvexFlutter"))));
    }

    void failedMoveCopiesWithoutProfilesAndKeepsTheLegacyFolder()
    {
        // A folder on another file system cannot be renamed into place, so the copy runs.
        QTemporaryDir tmpfs(QStringLiteral("/dev/shm/tallowen-test-XXXXXX"));
        QTemporaryDir disk;
        struct stat a {}, b {};
        if (!tmpfs.isValid() || ::stat("/dev/shm", &a) != 0 || ::stat(QFile::encodeName(disk.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("needs /dev/shm on a file system of its own");
        const QString oldFolder = tmpfs.path() + QStringLiteral("/QuorvexQt");
        const QString newFolder = disk.path() + QStringLiteral("/Tallowen");
        QDir().mkpath(oldFolder + QStringLiteral("/spotify-player-profiles/Default"));
        QDir().mkpath(oldFolder + QStringLiteral("/lyrics"));
        for (const QString &name : {QStringLiteral("settings.json"), QStringLiteral("lyrics/a.json"), QStringLiteral("spotify-player-profiles/Default/Cookies")}) {
            QFile file(oldFolder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
        QDir().mkpath(newFolder);
        QFile log(newFolder + QStringLiteral("/errors.log"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("start-up log");
        log.close();

        migrateLegacyFolder(oldFolder, newFolder);

        QCOMPARE(treeOf(newFolder), (QStringList{QStringLiteral("lyrics/"), QStringLiteral("lyrics/a.json"), QStringLiteral("settings.json")}));
        QFile copied(newFolder + QStringLiteral("/settings.json"));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("settings.json"));
        QVERIFY(QFileInfo::exists(oldFolder + QStringLiteral("/spotify-player-profiles/Default/Cookies")));
        QVERIFY(QFileInfo::exists(oldFolder + QStringLiteral("/settings.json")));
    }

    void copyNeverOverwritesAndSkipsLinks()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("old"));
        const QString target = dir.filePath(QStringLiteral("new"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QDir().mkpath(source + QStringLiteral("/inner"));
        QDir().mkpath(outside);
        QDir().mkpath(target);
        const auto write = [](const QString &path, const QByteArray &content) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        write(source + QStringLiteral("/a.json"), "old a");
        write(source + QStringLiteral("/inner/b.json"), "old b");
        write(target + QStringLiteral("/a.json"), "new a");
        write(outside + QStringLiteral("/secret"), "not ours to copy");
        QVERIFY(QFile::link(outside, source + QStringLiteral("/linked-folder")));
        QVERIFY(QFile::link(outside + QStringLiteral("/secret"), source + QStringLiteral("/linked-file")));

        copyFolderTree(source, target);

        QCOMPARE(treeOf(target), (QStringList{QStringLiteral("a.json"), QStringLiteral("inner/"), QStringLiteral("inner/b.json")}));
        QFile kept(target + QStringLiteral("/a.json"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("new a"));
    }

    void linkedLegacyFolderIsNotMoved()
    {
        TempAppData appData;
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), appData.path(QStringLiteral("QuorvexQt"))));
        QFile file(elsewhere.filePath(QStringLiteral("settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        QVERIFY(!QFileInfo(folder.path()).isSymLink());
        QVERIFY(treeOf(folder.path()).isEmpty());
        QVERIFY(QFileInfo(appData.path(QStringLiteral("QuorvexQt"))).isSymLink());
    }

    void fileRefusesNamesThatLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "settings.json" << true;
        QTest::newRow("encoded id") << AppDataFolder::encodeName(QStringLiteral("../../etc/passwd")) << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("nul") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b") << false;
    }

    void fileRefusesNamesThatLeaveTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        const AppDataFolder folder(QStringLiteral("/data/Tallowen"), nullptr);
        bool threw = false;
        QString path;
        try {
            path = folder.file(name);
        } catch (const std::invalid_argument &) {
            threw = true;
        }
        QCOMPARE(!threw, accepted);
        if (accepted) {
            QCOMPARE(QFileInfo(path).absolutePath(), QStringLiteral("/data/Tallowen"));
            QCOMPARE(QFileInfo(path).fileName(), name);
        }
    }

    void encodedNamesStayDistinct()
    {
        QCOMPARE(AppDataFolder::encodeName(QStringLiteral("a/b")), QStringLiteral("a%2Fb"));
        QCOMPARE(AppDataFolder::encodeName(QStringLiteral("..")), QStringLiteral("%2E%2E"));
        QVERIFY(AppDataFolder::encodeName(QStringLiteral("a%2Fb")) != AppDataFolder::encodeName(QStringLiteral("a/b")));
        QCOMPARE(AppDataFolder::encodeName(QStringLiteral("sp_12-ab")), QStringLiteral("sp_12-ab"));
    }

    void openedFolderProtectsWithTheKeyFile()
    {
        TempAppData appData;
        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        QVERIFY(folder.protector());
        QVERIFY(folder.protector()->hasKey());
        QVERIFY(QFileInfo::exists(appData.keyFolder() + QStringLiteral("/data-protection.key")));
    }
};

QTEST_GUILESS_MAIN(AppDataFolderTest)
#include "app_data_folder_test.moc"
