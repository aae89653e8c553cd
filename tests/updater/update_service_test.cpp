/*
 * Runs the update service against local servers and a hand-moved clock, from the manifest request
 * through the signature check and download to the stored archive. For each test, init() makes a
 * fresh data folder, fake storage, clock and service; a test then sets what the server answers,
 * starts a check and looks at status, error text and files. The service's time-outs and timers
 * follow m_clock and move when a test advances it, while the QTest waits run in real time and let
 * network work proceed. The signing key is shared by the whole run, and the service's public key
 * comes from the same pair.
 */
#include "updater/update_service.h"

#include "core/appdata/app_data_folder.h"
#include "support/manual_clock.h"
#include "updater/update_messages.h"

#include "support/connect_stall_server.h"
#include "support/queued_work.h"
#include "support/stall_server.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"
#include "support/updates/fake_update_storage.h"
#include "support/updates/test_release_key.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <memory>

namespace {

// Repeatable filler bytes, starting 7, 38, 69. The values depend on the position alone, so a
// shorter result is a prefix of a longer one, which lets badArchives() serve a file that is merely
// cut short or extended.
QByteArray archiveBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) % 251);
    return bytes;
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

class UpdateServiceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempAppData> m_appData;
    std::unique_ptr<TestReleaseKey> m_key;
    std::unique_ptr<FakeUpdateStorage> m_storage;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<UpdateService> m_service;
    int m_changes = 0;

    QString updatesFolder() const { return m_appData->appFolder() + QStringLiteral("/updates"); }

    // Replaces the current service, also in the middle of a test when a fresh state is needed. An
    // empty address selects the fake storage, so m_storage, m_key, m_clock and m_appData must
    // exist first. The current version is 1.1.2, which is what the tests mean by older, same and
    // newer.
    void makeService(const QUrl &manifestUrl = QUrl())
    {
        UpdateServiceSettings settings;
        settings.updatesFolder = updatesFolder();
        settings.manifestUrl = manifestUrl.isEmpty() ? m_storage->manifestUrl() : manifestUrl;
        settings.publicKey = m_key->publicKeyBase64();
        settings.currentVersion = QStringLiteral("1.1.2");
        settings.installFolder = m_appData->path(QStringLiteral("install"));
        m_service = std::make_unique<UpdateService>(settings, *m_clock);
        m_changes = 0;
        connect(m_service.get(), &UpdateService::changed, this, [this] { ++m_changes; });
    }

    // Runs one check to its end, download included, and returns false if it takes longer than 15
    // seconds of real time. The manual clock stands still meanwhile, so a check that depends on a
    // time-out needs its own probe instead.
    bool runCheck()
    {
        // The service is passed as a parameter and not captured. Parameters are copied into the
        // coroutine's frame, but captures live in the lambda object, which is gone after this
        // statement while the coroutine may still be suspended.
        auto probe = startProbe([](UpdateService *service) -> QCoro::Task<bool> {
            co_await service->check();
            co_return true;
        }(m_service.get()));
        return QTest::qWaitFor([&] { return probe->done; }, 15000);
    }

    void writeUpdatesFile(const QString &name, const QByteArray &content)
    {
        // mkpath also succeeds when the folder is already there. Opening with WriteOnly empties an
        // existing file, so a second call with the same name replaces the content.
        QDir().mkpath(updatesFolder());
        QFile file(updatesFolder() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QStringList updatesFiles() const
    {
        // Hidden files are listed too, so a leftover with a leading dot would show up. Folders are
        // left out, and sorting by name keeps comparisons stable.
        return QDir(updatesFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private Q_SLOTS:
    // Made here and not in init() because checkOutcomes_data() already signs with it, and data
    // slots run before init().
    void initTestCase() { m_key = std::make_unique<TestReleaseKey>(); }

    // The service comes last because makeService() reads the manifest address from the storage and
    // hands over the clock.
    void init()
    {
        m_appData = std::make_unique<TempAppData>();
        m_storage = std::make_unique<FakeUpdateStorage>(*m_key);
        m_clock = std::make_unique<ManualClock>();
        makeService();
    }

    void cleanup()
    {
        // The service goes first, while the server, clock and folder it works with still exist.
        m_service.reset();
        m_storage.reset();
        m_clock.reset();
        m_appData.reset();
    }

    // A build with a release key trusts only that one; one without takes the environment's.
    void theReleaseKey_data()
    {
        QTest::addColumn<QString>("builtIn");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("key");
        const QString mine = QStringLiteral("bXlrZXlteWtleW15a2V5bXlrZXlteWtleW15a2V5bXk=");
        const QString other = QStringLiteral("b3RoZXJvdGhlcm90aGVyb3RoZXJvdGhlcm90aGVyb3Q=");
        QTest::newRow("built in, none around") << mine << QString() << mine;
        QTest::newRow("built in, another around") << mine << other << mine;
        // The environment's text arrives with a space in front and a line feed behind, and the
        // expected key has neither: surrounding white space is removed.
        QTest::newRow("none built in") << QString() << QStringLiteral(" %1\n").arg(other) << other;
        QTest::newRow("none anywhere") << QString() << QString() << QString();
    }

    void theReleaseKey()
    {
        QFETCH(QString, builtIn);
        QFETCH(QString, environment);
        // QTEST compares with the "key" column of the current row, so that column needs no QFETCH.
        QTEST(UpdateService::releaseKey(builtIn, environment), "key");
    }

    // The rows are the checks that end without an update: up to date, or failed with a message.
    // None may leave a manifest behind in the service.
    void checkOutcomes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("error");
        // The data rows come before init(): sign with a storage of their own.
        auto signer = std::make_shared<FakeUpdateStorage>(*m_key);
        // Signs with m_key, the key the service accepts, so these rows fail or pass on their
        // content and not on the signature. The lambda holds its own share of the signer.
        auto signedBody = [signer](const QString &version, const QString &file = QStringLiteral("Tallowen.zip")) {
            return QByteArray::fromStdString(boost::json::serialize(signer->signedManifest(version, file, QStringLiteral("ab"), 2)));
        };
        const QString upToDate = QStringLiteral("UpdateStatus.upToDate");
        const QString failed = QStringLiteral("UpdateStatus.failed");
        QTest::newRow("same version") << signedBody(QStringLiteral("1.1.2")) << 200 << upToDate << QString();
        QTest::newRow("older version") << signedBody(QStringLiteral("1.0.9")) << 200 << upToDate << QString();
        // The signature is good here, but a version that is not three-part makes the manifest
        // unreadable.
        QTest::newRow("two-part version") << signedBody(QStringLiteral("1.2")) << 200 << failed << UpdateMessages::notReadable();
        QTest::newRow("four-part version") << signedBody(QStringLiteral("1.2.3.4")) << 200 << failed << UpdateMessages::notReadable();
        QTest::newRow("file with slash") << signedBody(QStringLiteral("1.2.0"), QStringLiteral("a/b.zip")) << 200 << failed << UpdateMessages::notReadable();
        QTest::newRow("not an object") << QByteArray("[1]") << 200 << failed << UpdateMessages::notReadable();
        // A size given as text makes parse() throw instead of returning nothing, so the result is
        // the general message and not notReadable().
        QTest::newRow("size as text") << QByteArray("{\"version\":\"1.2.0\",\"file\":\"a.zip\",\"size\":\"2\"}") << 200 << failed << UpdateMessages::couldNotCheck();
        // This body parses, and the absent signature is then refused, which gives notSigned()
        // rather than a reading error.
        QTest::newRow("unsigned") << QByteArray("{\"version\":\"1.2.0\",\"file\":\"a.zip\",\"size\":2}") << 200 << failed << UpdateMessages::notSigned();
        QTest::newRow("not JSON") << QByteArray("{\"version\":") << 200 << failed << UpdateMessages::couldNotCheck();
        // The byte 0xFF cannot occur in valid UTF-8, so the body is refused although its JSON
        // structure is complete.
        QTest::newRow("malformed UTF-8") << QByteArray("{\"notes\":\"\xff\"}") << 200 << failed << UpdateMessages::couldNotCheck();
        // 400 and 404 both count as nothing published. Another failure such as 503 puts the status
        // number into the message.
        QTest::newRow("404") << QByteArray("{}") << 404 << failed << UpdateMessages::notPublished();
        QTest::newRow("400") << QByteArray("{}") << 400 << failed << UpdateMessages::notPublished();
        QTest::newRow("503") << QByteArray("busy") << 503 << failed << QStringLiteral("The update server answered 503.");
        // The body is 10 + 70000 + 2 = 70012 bytes, above the limit of 65536. It is well-formed
        // JSON without a version, so if it were read in full the message would be notReadable();
        // couldNotCheck() shows that the limit applied.
        QTest::newRow("body past 64 KiB") << QByteArray("{\"notes\":\"") + QByteArray(70000, 'x') + QByteArray("\"}") << 200 << failed << UpdateMessages::couldNotCheck();
    }

    void checkOutcomes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, state);
        QFETCH(QString, error);
        m_storage->setManifestResponse(FakeServer::Response::json(body, status));
        QVERIFY(runCheck());
        QCOMPARE(updateStatusText(m_service->status()), state);
        QCOMPARE(m_service->errorText(), error);
        QVERIFY(!m_service->manifest());
        // Nothing but the manifest was asked for, with the minutes since the epoch as "t".
        QCOMPARE(m_storage->server().requests().size(), 1);
        QCOMPARE(m_storage->server().requests().first().queryItem(QStringLiteral("t")),
                 QString::number(m_clock->nowMs() / 60000));
        // The request must carry no credentials.
        QVERIFY(m_storage->server().requests().first().header("authorization").isEmpty());
    }

    void refusedPlainAndSilentServers()
    {
        {
            QTcpServer closed;
            // Port 0 lets the system pick a free port. It has to be read before close(), since a
            // closed server reports 0; afterwards nothing listens there and the connection is
            // refused.
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            const quint16 port = closed.serverPort();
            closed.close();
            makeService(QUrl(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(port)));
            QVERIFY(runCheck());
            QCOMPARE(m_service->errorText(), UpdateMessages::noConnection());
        }
        // Plain http goes nowhere but to this machine: nothing is requested.
        makeService(QUrl(QStringLiteral("http://updates.example/storage/v1/object/public/updates/latest.json")));
        QVERIFY(runCheck());
        QCOMPARE(m_service->status(), UpdateStatus::failed);
        QCOMPARE(m_service->errorText(), UpdateMessages::noConnection());

        StallServer silent(StallServer::Mode::NeverAnswer);
        makeService(silent.url(QStringLiteral("/latest.json")));
        auto first = startProbe([](UpdateService *s) -> QCoro::Task<bool> { co_await s->check(); co_return true; }(m_service.get()));
        // Wait until the request has reached the server, so that the second call below really
        // meets a check in progress.
        QVERIFY(QTest::qWaitFor([&] { return silent.connectionCount() == 1; }, 5000));
        QVERIFY(m_service->isChecking());
        // A second caller shares the running check: no second request.
        auto second = startProbe([](UpdateService *s) -> QCoro::Task<bool> { co_await s->check(); co_return true; }(m_service.get()));
        QCOMPARE(updateStatusText(m_service->status()), QStringLiteral("UpdateStatus.checking"));
        // 35 seconds is enough to pass the time-out for a server that accepts the connection and
        // then says nothing. Both callers must finish from that one event.
        m_clock->advance(35000);
        QVERIFY(QTest::qWaitFor([&] { return first->done && second->done; }, 5000));
        QCOMPARE(silent.connectionCount(), 1);
        QCOMPARE(m_service->errorText(), UpdateMessages::tooSlow());
        QVERIFY(!m_service->isChecking());
    }

    void timersCheckAfter20sThenEvery6h()
    {
        // The published version equals the current one, so a check ends after the manifest. No
        // download mixes into the timing.
        m_storage->setManifest(m_storage->signedManifest(QStringLiteral("1.1.2"), QStringLiteral("T.zip"), QStringLiteral("ab"), 2));
        m_service->start();
        QCOMPARE(updateStatusText(m_service->status()), QStringLiteral("UpdateStatus.idle"));
        // A check starts in the timer's own call: right after the advance it shows, or it does not.
        m_clock->advance(19999);
        // Lets queued work run before the test claims that nothing started.
        runQueuedWork();
        QVERIFY(!m_service->isChecking());
        QCOMPARE(m_storage->manifestRequests(), 0);
        m_clock->advance(1);
        QVERIFY(m_service->isChecking());
        QVERIFY(QTest::qWaitFor([&] { return m_service->status() == UpdateStatus::upToDate; }, 5000));
        QCOMPARE(m_storage->manifestRequests(), 1);
        // The status can settle before the check itself has ended. Waiting for the end makes sure
        // the next tick starts a check of its own and does not join this one.
        QVERIFY(QTest::qWaitFor([&] { return !m_service->isChecking(); }, 5000));
        // 20000 ms have passed since start(), so this brings the total to CheckIntervalMs - 1. The
        // next millisecond must start the second check, which shows that the interval counts from
        // start() and not from the first check.
        m_clock->advance(UpdateService::CheckIntervalMs - 20001);
        runQueuedWork();
        QVERIFY(!m_service->isChecking());
        QCOMPARE(m_storage->manifestRequests(), 1);
        m_clock->advance(1);
        QVERIFY(m_service->isChecking());
        QVERIFY(QTest::qWaitFor([&] { return m_storage->manifestRequests() == 2; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !m_service->isChecking(); }, 5000));
        m_clock->advance(UpdateService::CheckIntervalMs);
        QVERIFY(QTest::qWaitFor([&] { return m_storage->manifestRequests() == 3; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !m_service->isChecking(); }, 5000));
    }

    // The server calls the file server-name.zip, but it is stored as Tallowen-1.2.0.zip, a name
    // made from the version. The exact file list also shows that no .part file is left.
    void downloadsSignedNewerReleaseUnderItsOwnName()
    {
        const QByteArray archive = archiveBytes(300000);
        m_storage->publish(QStringLiteral("1.2.0"), archive, QStringLiteral("Fixes"), QStringLiteral("server-name.zip"));
        QList<double> progress;
        // Records progress during the download alone, so changes in other states do not disturb
        // the step check below.
        connect(m_service.get(), &UpdateService::changed, this, [&] {
            if (m_service->status() == UpdateStatus::downloading)
                progress << m_service->progress();
        });
        QVERIFY(runCheck());
        QCOMPARE(updateStatusText(m_service->status()), QStringLiteral("UpdateStatus.ready"));
        QCOMPARE(m_service->progress(), 1.0);
        QCOMPARE(m_service->manifest()->notes, QStringLiteral("Fixes"));
        QCOMPARE(updatesFiles(), QStringList{QStringLiteral("Tallowen-1.2.0.zip")});
        QFile stored(updatesFolder() + QStringLiteral("/Tallowen-1.2.0.zip"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), archive);
        QVERIFY(m_storage->server().requestsTo(FakeUpdateStorage::folderPath() + QStringLiteral("server-name.zip")).first().header("authorization").isEmpty());
        // Progress rises in steps of more than two hundredths: about fifty notifications at most.
        QVERIFY(progress.size() <= 52);
        // A step may be smaller than 0.02 when it starts from 0, because the first report can come
        // after very few bytes and 0 itself may be reported more than once.
        for (int i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i] - progress[i - 1] > 0.02 || progress[i - 1] == 0);

        // Ready stays ready: later ticks ask nothing and leave the archive alone.
        const int requests = m_storage->server().requests().size();
        QVERIFY(runCheck());
        QVERIFY(runCheck());
        QCOMPARE(m_storage->server().requests().size(), requests);
        QCOMPARE(m_service->status(), UpdateStatus::ready);
        QCOMPARE(updatesFiles(), QStringList{QStringLiteral("Tallowen-1.2.0.zip")});
    }

    void archiveAlreadyThereIsReusedOrReplaced()
    {
        const QByteArray archive = archiveBytes(5000);
        m_storage->publish(QStringLiteral("1.2.0"), archive);
        // The stored file has the size and hash that the manifest promises, so the service becomes
        // ready without requesting the archive.
        writeUpdatesFile(QStringLiteral("Tallowen-1.2.0.zip"), archive);
        QVERIFY(runCheck());
        QCOMPARE(m_service->status(), UpdateStatus::ready);
        QCOMPARE(m_storage->archiveRequests(QStringLiteral("Tallowen-1.2.0.zip")), 0);

        // A new service is needed because one that is ready asks for nothing more. The five bytes
        // of "stale" do not match the manifest, so the archive is fetched once and replaces them.
        makeService();
        writeUpdatesFile(QStringLiteral("Tallowen-1.2.0.zip"), "stale");
        QVERIFY(runCheck());
        QCOMPARE(m_service->status(), UpdateStatus::ready);
        QCOMPARE(m_storage->archiveRequests(QStringLiteral("Tallowen-1.2.0.zip")), 1);
        QFile stored(updatesFolder() + QStringLiteral("/Tallowen-1.2.0.zip"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), archive);
    }

    // The manifest promises 4000 bytes in each row; the rows vary what the server sends.
    void badArchives_data()
    {
        QTest::addColumn<int>("servedSize");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wrongHash");
        QTest::addColumn<QString>("error");
        // One extra byte is still within the allowance, so the download runs to its end and the
        // hash refuses it.
        QTest::newRow("one byte long") << 4001 << 200 << false << UpdateMessages::fingerprintMismatch();
        // 105025 bytes are far past the promised 4000, so the size limit stops this one and the
        // message differs from the hash mismatch.
        QTest::newRow("far too long") << 4000 + 1025 + 100000 << 200 << false << UpdateMessages::fileTooBig();
        QTest::newRow("short") << 3999 << 200 << false << UpdateMessages::fingerprintMismatch();
        QTest::newRow("wrong fingerprint") << 4000 << 200 << true << UpdateMessages::fingerprintMismatch();
        QTest::newRow("not on the server") << 4000 << 404 << false << QStringLiteral("The update’s file isn’t on the server (404).");
    }

    void badArchives()
    {
        QFETCH(int, servedSize);
        QFETCH(int, status);
        QFETCH(bool, wrongHash);
        QFETCH(QString, error);
        const QByteArray archive = archiveBytes(4000);
        QByteArray served = archiveBytes(servedSize);
        // Changes a single bit and keeps the length, so only the hash can tell. Byte 10 is (10 *
        // 31 + 7) % 251 = 66 and becomes 67.
        if (wrongHash)
            served[10] = char(served[10] ^ 1);
        // The hash and size describe the intended archive, not the served one, and the manifest is
        // properly signed. The check therefore gets past the manifest and fails at the download.
        m_storage->setManifest(m_storage->signedManifest(QStringLiteral("1.2.0"), QStringLiteral("T.zip"), sha256(archive), archive.size()));
        FakeServer::Response response;
        response.status = status;
        response.body = served;
        response.contentType = "application/zip";
        m_storage->setArchiveResponse(QStringLiteral("T.zip"), response);
        // An older archive of the same name stays untouched by the failure.
        writeUpdatesFile(QStringLiteral("Tallowen-1.2.0.zip"), "older");

        QVERIFY(runCheck());
        QCOMPARE(m_service->status(), UpdateStatus::failed);
        QCOMPARE(m_service->errorText(), error);
        // Just the older file may remain, which also means that the failed download's .part file
        // is gone.
        QCOMPARE(updatesFiles(), QStringList{QStringLiteral("Tallowen-1.2.0.zip")});
        QFile older(updatesFolder() + QStringLiteral("/Tallowen-1.2.0.zip"));
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older"));
    }

    // With a promised size of 0 there is no fraction to compute. Progress has to stay at 0 until
    // the archive is ready and then jump to 1, without a division by zero on the way.
    void emptyArchiveOfSizeZero()
    {
        m_storage->publish(QStringLiteral("1.2.0"), QByteArray());
        QList<double> progress;
        connect(m_service.get(), &UpdateService::changed, this, [&] { progress << m_service->progress(); });
        QVERIFY(runCheck());
        QCOMPARE(m_service->status(), UpdateStatus::ready);
        QCOMPARE(progress.last(), 1.0);
        for (int i = 0; i + 1 < progress.size(); ++i)
            QCOMPARE(progress[i], 0.0);
    }

    void stalledAndCutDownloads_data()
    {
        // The archive's address redirects to a server that misbehaves; the clock moves the time-outs.
        QTest::addColumn<QString>("server");
        QTest::addColumn<qint64>("timeoutMs");
        QTest::addColumn<QString>("error");
        QTest::newRow("silent mid-body") << "cut" << qint64(30000) << UpdateMessages::tooSlow();
        QTest::newRow("no headers") << "silent" << qint64(30000) << UpdateMessages::tooSlow();
        QTest::newRow("connection never completes") << "connect" << qint64(20000) << UpdateMessages::noConnection();
        // A time-out of 0 means that the clock is not moved: the server closing the connection
        // ends the download by itself.
        QTest::newRow("connection cut") << "close" << qint64(0) << UpdateMessages::noConnection();
    }

    void stalledAndCutDownloads()
    {
        QFETCH(QString, server);
        QFETCH(qint64, timeoutMs);
        QFETCH(QString, error);
        // Declared outside the branches so that the chosen server lives until the test ends. One
        // of the two stays null, and the waits below test for that.
        std::unique_ptr<StallServer> stall;
        std::unique_ptr<ConnectStallServer> connectStall;
        QUrl target;
        if (server == QLatin1String("connect")) {
            connectStall = std::make_unique<ConnectStallServer>();
            target = connectStall->url(QStringLiteral("/T.zip"));
        } else {
            const auto mode = server == QLatin1String("cut") ? StallServer::Mode::CutBody
                              : server == QLatin1String("close") ? StallServer::Mode::CloseBody
                                                                 : StallServer::Mode::NeverAnswer;
            stall = std::make_unique<StallServer>(mode);
            target = stall->url(QStringLiteral("/T.zip"));
        }
        // The promised size is much larger than the 1000 bytes the cut server sends, so the
        // download stays incomplete. The hash of "x" is a filler, since no row gets as far as
        // comparing it.
        m_storage->setManifest(m_storage->signedManifest(QStringLiteral("1.2.0"), QStringLiteral("T.zip"), sha256("x"), 1000000));
        // The fake storage cannot stall by itself, so it answers the archive request with a
        // redirect to the misbehaving server. The manifest still arrives normally.
        FakeServer::Response redirect;
        redirect.status = 302;
        redirect.headers.append({QByteArray("Location"), target.toEncoded()});
        m_storage->setArchiveResponse(QStringLiteral("T.zip"), redirect);

        // runCheck() would block until the end, but here the clock has to move while the download
        // hangs.
        auto probe = startProbe([](UpdateService *s) -> QCoro::Task<bool> { co_await s->check(); co_return true; }(m_service.get()));
        const QString partial = updatesFolder() + QStringLiteral("/Tallowen-1.2.0.zip.part");
        // Wait for a sign that the download has reached the phase under test: 1000 bytes in the
        // .part file, a connection at the silent server, or the archive request that precedes the
        // redirect. Advancing the clock earlier could trigger the time-out of another phase.
        if (server == QLatin1String("cut"))
            QVERIFY(QTest::qWaitFor([&] { return QFileInfo(partial).size() == 1000; }, 5000));
        else if (stall && server == QLatin1String("silent"))
            QVERIFY(QTest::qWaitFor([&] { return stall->connectionCount() == 1; }, 5000));
        else if (connectStall)
            QVERIFY(QTest::qWaitFor([&] { return m_storage->archiveRequests(QStringLiteral("T.zip")) == 1; }, 5000));
        if (timeoutMs > 0) {
            // The time-out of the phase the download is stuck in is set.
            QVERIFY(QTest::qWaitFor([&] { return m_clock->nextDueMs() - m_clock->nowMs() == timeoutMs; }, 5000));
            QCOMPARE(m_service->status(), UpdateStatus::downloading);
            // Stops one millisecond short, for example at 29999 of 30000, and expects the download
            // to be still running. The last millisecond must then end it, which fixes the time-out
            // exactly.
            m_clock->advance(timeoutMs - 1);
            runQueuedWork();
            QVERIFY(!probe->done);
            QCOMPARE(m_service->status(), UpdateStatus::downloading);
            m_clock->advance(1);
        }
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 5000));
        QCOMPARE(m_service->status(), UpdateStatus::failed);
        QCOMPARE(m_service->errorText(), error);
        // A failed download removes its partial file, so nothing incomplete stays in the updates
        // folder.
        QVERIFY(!QFileInfo::exists(partial));
    }

    void manifestConnectionThatNeverCompletes()
    {
        ConnectStallServer connectStall;
        makeService(connectStall.url(QStringLiteral("/latest.json")));
        auto probe = startProbe([](UpdateService *s) -> QCoro::Task<bool> { co_await s->check(); co_return true; }(m_service.get()));
        // The request is under way once its connect time-out is set.
        QVERIFY(QTest::qWaitFor([&] { return m_clock->pendingTimers() > 0; }, 5000));
        // 15 seconds are enough for the manifest's connection to be given up, whereas the
        // archive's connection in the test above is given 20. The message is noConnection()
        // because no connection came about; tooSlow() is for servers that connected.
        m_clock->advance(15000);
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 5000));
        QCOMPARE(m_service->errorText(), UpdateMessages::noConnection());
    }

    void cleanUpReadsTheResultAndRemovesOldFiles_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("error");
        // The version follows "ok " and is expected without its line ending, here a Windows one.
        QTest::newRow("ok") << QByteArray("ok 1.1.2\r\n") << QStringLiteral("1.1.2") << QString();
        QTest::newRow("failed") << QByteArray("failed 1.1.2\n") << QString() << UpdateMessages::lastInstallFailed();
        QTest::newRow("empty") << QByteArray() << QString() << QString();
        // "okay" begins with "ok" but is not the word followed by a version, so it counts as no
        // result: neither marker nor error.
        QTest::newRow("other") << QByteArray("okay") << QString() << QString();
    }

    // The service runs as 1.1.2, so the archive of that version and the older partial download are
    // removed, and so are the result file, install.sh and entries.txt. The newer 1.2.0 archive
    // stays, as it may still be installed.
    void cleanUpReadsTheResultAndRemovesOldFiles()
    {
        QFETCH(QByteArray, result);
        QFETCH(QString, marker);
        QFETCH(QString, error);
        writeUpdatesFile(QStringLiteral("result.txt"), result);
        writeUpdatesFile(QStringLiteral("Tallowen-1.1.2.zip"), "x");
        writeUpdatesFile(QStringLiteral("Tallowen-1.0.9.zip.part"), "x");
        writeUpdatesFile(QStringLiteral("Tallowen-1.2.0.zip"), "x");
        writeUpdatesFile(QStringLiteral("install.sh"), "x");
        writeUpdatesFile(QStringLiteral("entries.txt"), "x");
        // A folder with the name of an old archive: the clean-up removes files and must leave this
        // alone. updatesFiles() does not list folders, hence the separate check at the end.
        QDir(updatesFolder()).mkdir(QStringLiteral("Tallowen-1.0.0.zip"));
        int changes = 0;
        connect(m_service.get(), &UpdateService::changed, this, [&] { ++changes; });
        m_service->start();
        // start() cleans up before it returns and emits no signal for it, so the marker and error
        // text have to be read after the call and not awaited through changed().
        QCOMPARE(changes, 0);
        QCOMPARE(m_service->updatedMarker(), marker);
        QCOMPARE(m_service->errorText(), error);
        QCOMPARE(updatesFiles(), QStringList{QStringLiteral("Tallowen-1.2.0.zip")});
        QVERIFY(QFileInfo(updatesFolder() + QStringLiteral("/Tallowen-1.0.0.zip")).isDir());
    }

    void settingsForTheRunningApp()
    {
        const AppDataFolder folder(m_appData->appFolder(), nullptr);
        const UpdateServiceSettings settings = UpdateService::settingsFor(folder, nullptr);
        QCOMPARE(settings.updatesFolder, m_appData->appFolder() + QStringLiteral("/updates"));
        // This literal has to move together with the application's version, or the test fails.
        QCOMPARE(settings.currentVersion, QStringLiteral("1.1.2"));
        QCOMPARE(settings.installFolder, QCoreApplication::applicationDirPath());
        QCOMPARE(settings.processId, QCoreApplication::applicationPid());
        // Checks that an action is set without calling it.
        QVERIFY(settings.exitAction);
        // The build's key is unset (every update refused) or exactly 32 bytes of Base64.
        const QString key = settings.publicKey;
        QVERIFY(key.isEmpty() || QByteArray::fromBase64(key.toLatin1()).size() == 32);
        QCOMPARE(key, UpdateService::builtInPublicKey());
    }

    // The texts include the type name, and other tests here compare against them.
    void statusTexts()
    {
        QCOMPARE(updateStatusText(UpdateStatus::idle), QStringLiteral("UpdateStatus.idle"));
        QCOMPARE(updateStatusText(UpdateStatus::downloading), QStringLiteral("UpdateStatus.downloading"));
        // Compares the path alone, so the test does not depend on the host in the default address.
        QCOMPARE(UpdateService::defaultManifestUrl().path(), QStringLiteral("/storage/v1/object/public/updates/latest.json"));
    }
};

// The network, the timed waits and the application path and process id used above need a
// QCoreApplication, but no display.
QTEST_GUILESS_MAIN(UpdateServiceTest)
#include "update_service_test.moc"
