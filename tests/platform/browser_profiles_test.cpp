/*
 * Checks which profile folder BrowserProfiles gives a browser, when it counts one as in use, and
 * what it deletes. All of this hangs on the SingletonLock link in the folder, whose text names a
 * host and a process. The tests forge such links in temporary folders, with their own process id
 * playing the running browser. A last test covers randomAlphanumeric by itself.
 */
#include "platform/browser/browser_profiles.h"
#include "platform/browser/random_alphanumeric.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

QString thisHost()
{
    // Zero-filled and passed one byte short, so the name ends in a zero even if gethostname has to
    // cut it.
    char buffer[256] = {};
    gethostname(buffer, sizeof(buffer) - 1);
    return QString::fromLocal8Bit(buffer);
}

// The lock a browser leaves: a link whose text is "<host>-<pid>" (it points nowhere).
void lock(const QString &folder, const QString &text)
{
    QDir().mkpath(folder);
    // symlink stores the text as it is and doesn't ask whether it names anything. It fails if the
    // link already exists, so a folder can be locked only once.
    QVERIFY(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(folder + QStringLiteral("/SingletonLock")).constData()) == 0);
}

// A process id that belongs to no process: one that has just ended.
qint64 deadPid()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId() > 0 ? process.processId() : 999999;
}

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class BrowserProfilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void profileInUse_data()
    {
        QTest::addColumn<QString>("lockText"); // empty: no lock
        QTest::addColumn<bool>("inUse");
        // The test's own process id, which is sure to be alive while the rows are used.
        const QString live = QString::number(QCoreApplication::applicationPid());
        QTest::newRow("this host, live process") << thisHost() + QLatin1Char('-') + live << true;
        QTest::newRow("this host, ended process") << thisHost() + QLatin1Char('-') + QString::number(deadPid()) << false;
        // The process id is alive here, so only the host name can make this false. An id from
        // another machine says nothing about the processes on this one.
        QTest::newRow("other host") << QStringLiteral("elsewhere-") + live << false;
        QTest::newRow("no pid") << thisHost() << false;
        QTest::newRow("garbage") << QStringLiteral("-") << false;
        QTest::newRow("no lock") << QString() << false;
    }

    void profileInUse()
    {
        QFETCH(QString, lockText);
        QFETCH(bool, inUse);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("player"));
        // Made in every row, so "no lock" means an existing folder without the link, not a missing
        // folder.
        QDir().mkpath(folder);
        if (!lockText.isEmpty())
            lock(folder, lockText);
        QCOMPARE(BrowserProfiles::isProfileInUse(folder), inUse);
    }

    void aPlainFileIsNoLock()
    {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("SingletonLock")));
        // Only a symbolic link counts as a lock, whatever a file of that name holds.
        QVERIFY(!BrowserProfiles::isProfileInUse(dir.path()));
    }

    void pruningKeepsPlayerAndProfilesInUse()
    {
        QTemporaryDir dir;
        const QString profiles = dir.filePath(QStringLiteral("spotify-player-profiles"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QDir().mkpath(outside);
        // Two links below lead to this file's folder. If pruning followed either while deleting,
        // the file would be lost.
        touch(outside + QStringLiteral("/precious"));

        QDir().mkpath(profiles + QStringLiteral("/player/Default"));
        // The only folder that should go: its name has the player- prefix and it carries no lock.
        QDir().mkpath(profiles + QStringLiteral("/player-1-abcdef/Default"));
        touch(profiles + QStringLiteral("/player-1-abcdef/Default/Cookies"));
        // A link inside a stale profile is removed, never followed.
        QVERIFY(QFile::link(outside, profiles + QStringLiteral("/player-1-abcdef/Default/escape")));
        lock(profiles + QStringLiteral("/player-2-inuse1"), thisHost() + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()));
        // A link at the top is not a profile folder: left alone, and what it names too.
        QVERIFY(QFile::link(outside, profiles + QStringLiteral("/player-3-linked")));
        // A plain file among the profiles, which pruning has to leave alone.
        touch(profiles + QStringLiteral("/notes.txt"));

        BrowserProfiles::pruneProfiles(profiles);

        QVERIFY(QFileInfo::exists(profiles + QStringLiteral("/player/Default")));
        QVERIFY(!QFileInfo::exists(profiles + QStringLiteral("/player-1-abcdef")));
        QVERIFY(QFileInfo::exists(profiles + QStringLiteral("/player-2-inuse1")));
        // Asks about the link itself, since exists() would follow it and answer for the outside
        // folder.
        QVERIFY(QFileInfo(profiles + QStringLiteral("/player-3-linked")).isSymLink());
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/precious")));
        QVERIFY(QFileInfo::exists(profiles + QStringLiteral("/notes.txt")));

        BrowserProfiles::pruneProfiles(dir.filePath(QStringLiteral("missing"))); // nothing to do
    }

    void choosesAnotherFolderWhileThePlayerProfileIsInUse()
    {
        QTemporaryDir dir;
        const QString profiles = dir.filePath(QStringLiteral("profiles"));
        // Neither folder exists yet, so choosing has to create both.
        QCOMPARE(BrowserProfiles::chooseProfileFolder(profiles), profiles + QStringLiteral("/player"));
        QVERIFY(QFileInfo(profiles + QStringLiteral("/player")).isDir());
        // In Qt's permission flags 0x0070 is the group and 0x0007 everyone else. None of these
        // bits may be set, so only the owner can enter the profile.
        QCOMPARE(QFile::permissions(profiles + QStringLiteral("/player")) & 0x0077, QFile::Permissions());

        lock(profiles + QStringLiteral("/player"), thisHost() + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()));
        const QString other = BrowserProfiles::chooseProfileFolder(profiles);
        // The name carries this process's id and six random characters: process 4321 might get
        // player-4321-aB3xY9.
        const QRegularExpression pattern(QStringLiteral("^player-%1-[a-zA-Z0-9]{6}$").arg(QCoreApplication::applicationPid()));
        QVERIFY2(pattern.match(QFileInfo(other).fileName()).hasMatch(), qPrintable(other));
        QVERIFY(QFileInfo(other).isDir());
    }

    void aStaleLockIsRemoved()
    {
        QTemporaryDir dir;
        const QString profiles = dir.filePath(QStringLiteral("profiles"));
        // The lock names another host, so it counts as stale and the player folder can be used
        // again.
        lock(profiles + QStringLiteral("/player"), QStringLiteral("elsewhere-1"));
        touch(dir.filePath(QStringLiteral("socket-target")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("socket-target")), profiles + QStringLiteral("/player/SingletonSocket")));
        QCOMPARE(BrowserProfiles::chooseProfileFolder(profiles), profiles + QStringLiteral("/player"));
        // exists() would prove nothing here: the lock points nowhere, so it would say false even
        // with the link still in place.
        QVERIFY(!QFileInfo(profiles + QStringLiteral("/player/SingletonLock")).isSymLink());
        QVERIFY(!QFileInfo(profiles + QStringLiteral("/player/SingletonSocket")).isSymLink());
        // Only the link to the socket is removed, not the file it leads to.
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("socket-target"))));
    }

    void randomAlphanumericTexts()
    {
        const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9]{32}$"));
        QSet<QString> seen;
        QSet<QChar> characters;
        for (int i = 0; i < 200; ++i) {
            const QString text = randomAlphanumeric(32);
            QVERIFY(pattern.match(text).hasMatch());
            seen.insert(text);
            for (QChar c : text)
                characters.insert(c);
        }
        QCOMPARE(seen.size(), 200);
        // 26 small letters, 26 capitals and 10 digits make 62, and 200 texts of 32 characters give
        // the 6400 draws. The chance of missing one is too small to matter.
        QCOMPARE(characters.size(), 62); // 6400 draws reach every character
        // A length of zero is allowed and gives an empty text.
        QCOMPARE(randomAlphanumeric(0), QString());
    }
};

QTEST_GUILESS_MAIN(BrowserProfilesTest)
#include "browser_profiles_test.moc"
