#include "core/net/http_error.h"
#include "support/manual_clock.h"
#include "player/cache/song_cache.h"
#include "player/cache/song_cache_folder.h"
#include "services/audius/audius_client.h"
#include "support/fake_server.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/queued_work.h"
#include "support/stall_server.h"
#include "support/task_probe.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 Start = 1'800'000'000'000;

QByteArray fixtureBytes(const QString &name)
{
    QFile file(QStringLiteral(TALLOWEN_TEST_DATA_DIR) + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Track song(const QString &id)
{
    Track track;
    track.id = id;
    track.source = QStringLiteral("audius");
    return track;
}

void writeFile(const QString &path, const QByteArray &bytes, qint64 modifiedMs)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(SongCacheFolder::touch(path, modifiedMs));
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class SongCacheTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void reusesOnlyFilesAboveTheThreshold_data();
    void reusesOnlyFilesAboveTheThreshold();
    void callersOfOneSongShareOneDownload();
    void redownloadReplacesTheCachedFile();
    void failedDownloadsLeaveNoFile_data();
    void failedDownloadsLeaveNoFile();
    void cutDownloadTimesOut();
    void downloadsTheAudiusStream();
    void fileNamesAreEncodedIds_data();
    void fileNamesAreEncodedIds();

    void pruneKeepsTheNewestWithinTheBudget_data();
    void pruneKeepsTheNewestWithinTheBudget();
    void pruneRemovesOnlyOldPartFiles();
    void pruneLeavesLinksAndForeignFilesAlone();
    void pruneSparesThePlayingFile();
    void pruneRunsTwentySecondsLater();

    void folderIsPrivateAndRefusesLinks();
    void carryOverMovesOnlyOurSongs();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<SongCache> m_cache;
};

void SongCacheTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FakeServer>();
    m_clock = std::make_unique<ManualClock>(Start);
    FakeServer *server = m_server.get();
    m_cache = std::make_unique<SongCache>(*m_clock, [server](const QString &id) {
        return server->url(QStringLiteral("/tracks/") + id + QStringLiteral("/stream"));
    }, m_dir->path());
}

void SongCacheTest::reusesOnlyFilesAboveTheThreshold_data()
{
    QTest::addColumn<int>("cachedBytes");
    QTest::addColumn<bool>("reused");
    QTest::newRow("exactly 10,000 bytes") << 10000 << false;
    QTest::newRow("10,001 bytes") << 10001 << true;
}

void SongCacheTest::reusesOnlyFilesAboveTheThreshold()
{
    QFETCH(int, cachedBytes);
    QFETCH(bool, reused);
    const QByteArray audio = fixtureBytes(QStringLiteral("audius/tone-a.mp3"));
    m_server->route("GET", QStringLiteral("/tracks/abc/stream"), FakeServer::Response{200, audio, "audio/mpeg", {}});
    const QString path = m_cache->songPath(QStringLiteral("abc"));
    writeFile(path, QByteArray(cachedBytes, 'c'), Start - 5000);

    auto probe = startProbe(m_cache->songFile(song(QStringLiteral("abc")), false));
    QTRY_VERIFY(probe->done);
    QVERIFY(!probe->error);
    QCOMPARE(*probe->value, path);
    QCOMPARE(m_server->requestCount(), reused ? 0 : 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), reused ? QByteArray(cachedBytes, 'c') : audio);
    if (reused)
        QCOMPARE(SongCacheFolder::regularFile(path)->modifiedMs, Start);
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
}

void SongCacheTest::callersOfOneSongShareOneDownload()
{
    const QByteArray audio = fixtureBytes(QStringLiteral("audius/tone-b.mp3"));
    m_server->route("GET", QStringLiteral("/tracks/s1/stream"), FakeServer::Response{200, audio, "audio/mpeg", {}});
    auto first = startProbe(m_cache->songFile(song(QStringLiteral("s1")), false));
    auto second = startProbe(m_cache->songFile(song(QStringLiteral("s1")), true));
    QCOMPARE(m_cache->downloadsInFlight(), 1);
    QTRY_VERIFY(first->done && second->done);
    QVERIFY(!first->error && !second->error);
    QCOMPARE(*first->value, *second->value);
    QCOMPARE(m_server->requestCount(), 1);
    QCOMPARE(m_cache->downloadsInFlight(), 0);
    QCOMPARE(namesIn(m_dir->path()), QStringList{QStringLiteral("s1.mp3")});
}

void SongCacheTest::redownloadReplacesTheCachedFile()
{
    const QByteArray audio = fixtureBytes(QStringLiteral("audius/tone-c.mp3"));
    m_server->route("GET", QStringLiteral("/tracks/r1/stream"), FakeServer::Response{200, audio, "audio/mpeg", {}});
    const QString path = m_cache->songPath(QStringLiteral("r1"));
    writeFile(path, QByteArray(20000, 'o'), Start);
    auto probe = startProbe(m_cache->songFile(song(QStringLiteral("r1")), true));
    QTRY_VERIFY(probe->done);
    QVERIFY(!probe->error);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), audio);
}

void SongCacheTest::failedDownloadsLeaveNoFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("404") << 404 << 20000 << QStringLiteral("HTTP 404");
    QTest::newRow("5,000 bytes") << 200 << 5000 << QStringLiteral("The download came back empty");
    QTest::newRow("exactly 10,000 bytes") << 200 << 10000 << QString();
}

void SongCacheTest::failedDownloadsLeaveNoFile()
{
    QFETCH(int, status);
    QFETCH(int, bytes);
    QFETCH(QString, message);
    m_server->route("GET", QStringLiteral("/tracks/f1/stream"), FakeServer::Response{status, QByteArray(bytes, 'z'), "audio/mpeg", {}});
    const QString path = m_cache->songPath(QStringLiteral("f1"));
    auto probe = startProbe(m_cache->songFile(song(QStringLiteral("f1")), false));
    QTRY_VERIFY(probe->done);
    if (message.isEmpty()) {
        QVERIFY(!probe->error);
        QCOMPARE(SongCacheFolder::regularFile(path)->size, qint64(bytes));
        return;
    }
    QVERIFY(probe->error);
    QString text;
    if (auto http = probe->errorAs<HttpError>())
        text = http->message();
    else if (auto other = probe->errorAs<std::runtime_error>())
        text = QString::fromUtf8(other->what());
    QCOMPARE(text, message);
    QVERIFY(namesIn(m_dir->path()).isEmpty());
    QCOMPARE(m_cache->downloadsInFlight(), 0);
}

void SongCacheTest::cutDownloadTimesOut()
{
    StallServer stall(StallServer::Mode::CutBody);
    SongCache cache(*m_clock, [&stall](const QString &id) { return stall.url(QStringLiteral("/tracks/") + id + QStringLiteral("/stream")); },
                    m_dir->path());
    const QString part = cache.songPath(QStringLiteral("cut")) + QStringLiteral(".part");
    auto probe = startProbe(cache.songFile(song(QStringLiteral("cut")), false));
    // The body streams into the part file while it arrives.
    QTRY_VERIFY(SongCacheFolder::regularFile(part) && SongCacheFolder::regularFile(part)->size == 1000);
    // The silence after the last chunk is timed from its arrival.
    QTRY_COMPARE(m_clock->nextDueMs() - m_clock->nowMs(), SongCache::ChunkTimeoutMs);
    m_clock->advance(SongCache::ChunkTimeoutMs - 1);
    runQueuedWork();
    QVERIFY(!probe->done);
    m_clock->advance(1);
    QTRY_VERIFY(probe->done);
    auto error = probe->errorAs<HttpError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::Timeout);
    QVERIFY(namesIn(m_dir->path()).isEmpty());

    // Closed early against an announced length.
    stall.setMode(StallServer::Mode::CloseBody);
    auto closed = startProbe(cache.songFile(song(QStringLiteral("cut")), false));
    QTRY_VERIFY(closed->done);
    QVERIFY(closed->errorAs<HttpError>());
    QCOMPARE(closed->errorAs<HttpError>()->message(), QStringLiteral("The download stopped early"));
    QVERIFY(namesIn(m_dir->path()).isEmpty());
}

void SongCacheTest::downloadsTheAudiusStream()
{
    FakeAudius audius;
    audius.exportEnvironment();
    AudiusClient client(*m_clock);
    SongCache cache(*m_clock, [&client](const QString &id) { return client.audiusStreamUrl(id); }, m_dir->path());
    const QString id = audius.trackIds().constFirst();
    auto probe = startProbe(cache.songFile(song(id), false));
    QTRY_VERIFY(probe->done);
    QVERIFY(!probe->error);
    QFile file(*probe->value);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), audius.audioFor(id));
    qunsetenv(qPrintable(FakeAudius::environmentVariable()));
}

void SongCacheTest::fileNamesAreEncodedIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("D7KyD") << QStringLiteral("D7KyD.mp3");
    QTest::newRow("slashes") << QStringLiteral("../../etc/passwd") << QStringLiteral("%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.mp3");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("%2E.mp3");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("%2E%2E.mp3");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("overlong") << QString(300, QLatin1Char('a')) << QString();
}

void SongCacheTest::fileNamesAreEncodedIds()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    const QString path = m_cache->songPath(id);
    if (name.isEmpty()) {
        QVERIFY(path.isEmpty());
        auto probe = startProbe(m_cache->songFile(song(id), false));
        QTRY_VERIFY(probe->done);
        QVERIFY(probe->error);
        QCOMPARE(m_server->requestCount(), 0);
        return;
    }
    QCOMPARE(path, m_dir->path() + QLatin1Char('/') + name);
}

void SongCacheTest::pruneKeepsTheNewestWithinTheBudget_data()
{
    QTest::addColumn<QList<int>>("sizes"); // newest first
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("over: older files go however small") << QList<int>{500, 200, 10} << qint64(600) << QStringList{QStringLiteral("s0.mp3")};
    QTest::newRow("exactly the budget") << QList<int>{300, 200, 100} << qint64(600)
                                        << QStringList{QStringLiteral("s0.mp3"), QStringLiteral("s1.mp3"), QStringLiteral("s2.mp3")};
}

void SongCacheTest::pruneKeepsTheNewestWithinTheBudget()
{
    QFETCH(QList<int>, sizes);
    QFETCH(qint64, budget);
    QFETCH(QStringList, kept);
    for (int i = 0; i < sizes.size(); ++i)
        writeFile(m_dir->path() + QStringLiteral("/s%1.mp3").arg(i), QByteArray(sizes[i], 'm'), Start - 1000 * (i + 1));
    m_cache->prune(budget);
    QCOMPARE(namesIn(m_dir->path()), kept);
}

void SongCacheTest::pruneRemovesOnlyOldPartFiles()
{
    writeFile(m_dir->path() + QStringLiteral("/young.mp3.part"), "y", Start - 59 * 60 * 1000);
    writeFile(m_dir->path() + QStringLiteral("/old.mp3.part"), "o", Start - 61 * 60 * 1000);
    m_cache->prune();
    QCOMPARE(namesIn(m_dir->path()), QStringList{QStringLiteral("young.mp3.part")});
}

void SongCacheTest::pruneLeavesLinksAndForeignFilesAlone()
{
    QTemporaryDir outside;
    const QString victim = outside.path() + QStringLiteral("/victim.mp3");
    writeFile(victim, QByteArray(5000, 'v'), Start - 90 * 60 * 1000);
    const QString folder = m_dir->path();
    QVERIFY(QFile::link(victim, folder + QStringLiteral("/link.mp3")));
    QVERIFY(QFile::link(victim, folder + QStringLiteral("/link.mp3.part")));
    QVERIFY(QDir(folder).mkdir(QStringLiteral("folder.mp3")));
    writeFile(folder + QStringLiteral("/LOUD.MP3"), QByteArray(5000, 'l'), Start - 9000);
    writeFile(folder + QStringLiteral("/notes.txt"), QByteArray(5000, 'n'), Start - 9000);
    writeFile(folder + QStringLiteral("/new.mp3"), QByteArray(50, 'a'), Start);
    writeFile(folder + QStringLiteral("/old.mp3"), QByteArray(50, 'b'), Start - 5000);

    m_cache->prune(60);
    QCOMPARE(namesIn(folder), (QStringList{QStringLiteral("LOUD.MP3"), QStringLiteral("folder.mp3"), QStringLiteral("link.mp3"),
                                           QStringLiteral("link.mp3.part"), QStringLiteral("new.mp3"), QStringLiteral("notes.txt")}));
    QCOMPARE(SongCacheFolder::regularFile(victim)->size, qint64(5000));
}

void SongCacheTest::pruneSparesThePlayingFile()
{
    const QString playing = m_cache->songPath(QStringLiteral("playing"));
    writeFile(playing, QByteArray(20000, 'p'), Start - 5000);
    auto probe = startProbe(m_cache->songFile(song(QStringLiteral("playing")), false));
    QTRY_VERIFY(probe->done);
    // Another run of the clock makes a newer file; the playing one is outside the budget.
    writeFile(m_dir->path() + QStringLiteral("/newer.mp3"), QByteArray(20000, 'n'), Start + 1000);
    m_cache->prune(20000);
    QCOMPARE(namesIn(m_dir->path()), (QStringList{QStringLiteral("newer.mp3"), QStringLiteral("playing.mp3")}));
}

void SongCacheTest::pruneRunsTwentySecondsLater()
{
    writeFile(m_dir->path() + QStringLiteral("/a.mp3"), QByteArray(10, 'a'), Start);
    writeFile(m_dir->path() + QStringLiteral("/old.mp3.part"), "o", Start - 2 * 3600 * 1000);
    m_cache->schedulePrune();
    m_clock->advance(SongCache::PruneDelayMs - 1);
    QCOMPARE(namesIn(m_dir->path()).size(), 2);
    m_clock->advance(1);
    QCOMPARE(namesIn(m_dir->path()), QStringList{QStringLiteral("a.mp3")});
}

void SongCacheTest::folderIsPrivateAndRefusesLinks()
{
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path()));
    const QString folder = SongCacheFolder::path();
    QCOMPARE(folder, home.path() + QStringLiteral("/tallowen/tallowen_audio"));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);

    // A loosened folder is tightened again.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    QCOMPARE(SongCacheFolder::path(), folder);
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);

    // A link planted in its place is refused, not followed.
    QTemporaryDir planted;
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QFile::link(planted.path(), folder));
    QVERIFY(SongCacheFolder::path().isEmpty());
    qunsetenv("XDG_CACHE_HOME");
}

void SongCacheTest::carryOverMovesOnlyOurSongs()
{
    QTemporaryDir earlierRoot;
    const QString earlier = earlierRoot.path() + QStringLiteral("/old_audio");
    QVERIFY(QDir().mkpath(earlier));
    QTemporaryDir outside;
    const QString victim = outside.path() + QStringLiteral("/secret.mp3");
    writeFile(victim, "secret", Start);
    writeFile(earlier + QStringLiteral("/song.mp3"), QByteArray(12000, 's'), Start - 1000);
    writeFile(earlier + QStringLiteral("/kept.mp3"), "old", Start - 1000);
    writeFile(m_dir->path() + QStringLiteral("/kept.mp3"), "new", Start);
    QVERIFY(QFile::link(victim, earlier + QStringLiteral("/link.mp3")));

    SongCacheFolder::carryOver({earlier, earlierRoot.path() + QStringLiteral("/missing")}, m_dir->path());
    QCOMPARE(namesIn(m_dir->path()), (QStringList{QStringLiteral("kept.mp3"), QStringLiteral("song.mp3")}));
    QFile kept(m_dir->path() + QStringLiteral("/kept.mp3"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("new"));
    QCOMPARE(SongCacheFolder::regularFile(m_dir->path() + QStringLiteral("/song.mp3"))->size, qint64(12000));
    QVERIFY(QFileInfo::exists(victim));
    // Only the planted link is left behind in the earlier folder.
    QCOMPARE(namesIn(earlier), QStringList{QStringLiteral("link.mp3")});
}

QTEST_GUILESS_MAIN(SongCacheTest)
#include "song_cache_test.moc"
