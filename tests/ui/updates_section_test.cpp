#include "updates_section_model.h"

#include "support/stall_server.h"
#include "support/updates/installer_processes.h"
#include "support/updates/test_release_key.h"
#include "support/updates/update_rig.h"
#include "support/updates/zip_writer.h"
#include "updater/install/install_script.h"
#include "updater/update_messages.h"
#include "updater/update_service.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

const QString Idle = QStringLiteral("New versions are found and downloaded by themselves; you choose when to restart.");

// What the card says, as one line a test can compare.
QString shown(const UpdatesSectionModel &card)
{
    return card.title() + QStringLiteral(" | ") + card.subtitle();
}

} // namespace

class UpdatesSectionTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestReleaseKey> m_key;
    // The folders, the storage, the clock and the app's stand-in process.
    std::unique_ptr<UpdateRig> m_rig;
    std::unique_ptr<UpdateService> m_service;
    std::unique_ptr<UpdatesSectionModel> m_card;

    void makeService(const QUrl &manifestUrl = QUrl())
    {
        m_card.reset();
        UpdateServiceSettings settings = m_rig->settings();
        if (!manifestUrl.isEmpty())
            settings.manifestUrl = manifestUrl;
        m_service = std::make_unique<UpdateService>(settings, m_rig->clock);
        m_card = std::make_unique<UpdatesSectionModel>();
        m_card->setService(m_service.get());
    }

    // The folder as an install leaves it, which an update may replace.
    void installHere()
    {
        QVERIFY(m_rig->appData.writeFile(QStringLiteral("opt/tallowen/tallowen"), "#!/bin/sh\nexit 0\n"));
        QVERIFY(QFile::setPermissions(m_rig->installFolder() + QStringLiteral("/tallowen"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(m_rig->appData.writeFile(QStringLiteral("opt/tallowen/data/app.so"), "app module old"));
        QVERIFY(m_rig->appData.writeFile(QStringLiteral("opt/tallowen/") + InstallScript::manifestName(),
                                     "data\ndata/app.so\ninstall-manifest.txt\ntallowen\n"));
    }

    // Everything the card says from now on, in order, each change once.
    QStringList m_said;
    void follow()
    {
        connect(m_card.get(), &UpdatesSectionModel::changed, this, [this] {
            if (m_said.isEmpty() || m_said.last() != shown(*m_card))
                m_said.append(shown(*m_card));
        });
    }

private Q_SLOTS:
    void initTestCase() { m_key = std::make_unique<TestReleaseKey>(); }

    void init()
    {
        m_rig = std::make_unique<UpdateRig>(*m_key, QStringLiteral("opt/tallowen"));
        QVERIFY(m_rig->started());
        m_said.clear();
        makeService();
    }

    void cleanup()
    {
        m_rig->endApp();
        // A started installer must be done before its folders go.
        if (m_service && !UpdateRig::waitForInstaller(m_service->scriptPath()))
            qWarning("an installer is still running");
        m_card.reset();
        m_service.reset();
        m_rig.reset();
    }

    void percent_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing yet") << 0.0 << "0";
        QTest::newRow("an eighth, the half away from zero") << 0.125 << "13";
        QTest::newRow("three eighths") << 0.375 << "38";
        QTest::newRow("just under a half") << 0.4949 << "49";
        QTest::newRow("all") << 1.0 << "100";
    }

    void percent()
    {
        QFETCH(double, progress);
        QTEST(UpdatesSectionModel::percentText(progress), "text");
    }

    // At rest, then a check that finds the running version, then one that finds a newer release,
    // downloads it (its progress said as it goes) and offers the restart, which installs it once
    // the app has ended.
    void checkDownloadReadyAndInstall()
    {
        installHere();
        UpdatesSectionModel &card = *m_card;
        QCOMPARE(shown(card), QStringLiteral("You're on Tallowen 1.1.2 | ") + Idle);
        QVERIFY(!card.subtitleIsError());
        QVERIFY(!card.offersRestart());
        QVERIFY(card.canCheck());

        m_rig->storage.setManifest(m_rig->storage.signedManifest(QStringLiteral("1.1.2"), QStringLiteral("Tallowen-1.1.2.zip"),
                                                         QStringLiteral("ab"), 2));
        follow();
        card.checkNow();
        QCOMPARE(shown(card), QStringLiteral("Checking for updates… | You're on Tallowen 1.1.2."));
        QVERIFY(!card.canCheck());
        QTRY_COMPARE(m_service->status(), UpdateStatus::upToDate);
        QCOMPARE(shown(card), QStringLiteral("Tallowen is up to date | Version 1.1.2. New versions download by themselves."));
        QVERIFY(card.canCheck());

        const QByteArray archive = ZipWriter::release(QStringLiteral("new")).bytes();
        m_rig->storage.publish(QStringLiteral("1.2.0"), archive, QStringLiteral("Faster search. <b>Not bold</b>"));
        m_said.clear();
        card.checkNow();
        QTRY_COMPARE(m_service->status(), UpdateStatus::ready);
        QCOMPARE(m_said.value(0), QStringLiteral("Checking for updates… | You're on Tallowen 1.1.2."));
        QCOMPARE(m_said.value(1), QStringLiteral("Downloading Tallowen 1.2.0… | 0% · it carries on in the background."));
        // The release notes as the storage wrote them, never read as markup.
        QCOMPARE(shown(card), QStringLiteral("Tallowen 1.2.0 is ready | Faster search. <b>Not bold</b>"));
        QVERIFY(card.offersRestart());
        QVERIFY(!card.subtitleIsError());
        // Nothing more to check while it is ready: a check finds it ready again.
        card.checkNow();
        QTest::qWait(50);
        QCOMPARE(m_service->status(), UpdateStatus::ready);

        card.restart();
        QCOMPARE(m_rig->exits, 1);
        QVERIFY(QFileInfo::exists(m_service->scriptPath()));
        // The installer waits for the app to end, then puts the new version in place.
        m_rig->endApp();
        const QString result = m_rig->updatesFolder() + QStringLiteral("/result.txt");
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(result) && !installerRunning(m_service->scriptPath()); }, 60000));
        QCOMPARE(m_rig->appData.readFile(QStringLiteral("Tallowen/updates/result.txt")), QByteArray("ok 1.1.2\n"));
        QCOMPARE(m_rig->appData.readFile(QStringLiteral("opt/tallowen/data/app.so")), QByteArray("app module new"));
    }

    void aReadyUpdateWithoutNotes()
    {
        installHere();
        m_rig->storage.publish(QStringLiteral("1.1.3"), ZipWriter::release(QStringLiteral("new")).bytes(), QStringLiteral("  "));
        m_card->checkNow();
        QTRY_COMPARE(m_service->status(), UpdateStatus::ready);
        QCOMPARE(shown(*m_card), QStringLiteral("Tallowen 1.1.3 is ready | Restart Tallowen to start using it."));
        QVERIFY(m_card->offersRestart());
    }

    // A ready update this folder cannot take is never offered as a restart: the card says why.
    void aReadyUpdateThatCannotBeInstalledHere_data()
    {
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no install here") << "" << UpdateMessages::cannotInstallHere();
        QTest::newRow("someone else's file") << "notes.txt" << UpdateMessages::folderHoldsOtherFiles();
    }

    void aReadyUpdateThatCannotBeInstalledHere()
    {
        QFETCH(QString, foreign);
        QFETCH(QString, reason);
        if (!foreign.isEmpty()) {
            installHere();
            QVERIFY(m_rig->appData.writeFile(QStringLiteral("opt/tallowen/") + foreign, "the user's own"));
        }
        m_rig->storage.publish(QStringLiteral("1.2.0"), ZipWriter::release(QStringLiteral("new")).bytes(), QStringLiteral("Notes"));
        m_card->checkNow();
        QTRY_COMPARE(m_service->status(), UpdateStatus::ready);
        QCOMPARE(shown(*m_card), QStringLiteral("Tallowen 1.2.0 is ready | ") + reason);
        QVERIFY(!m_card->offersRestart());
        m_card->restart();
        QCOMPARE(m_rig->exits, 0);
        QVERIFY(!QFileInfo::exists(m_service->scriptPath()));
    }

    // Failures in red, with the updater's own sentence; "Check now" tries again.
    void failuresAndTryingAgain()
    {
        UpdatesSectionModel &card = *m_card;
        m_rig->storage.setManifestResponse(FakeServer::Response::json("{\"version\":\"1.2.0\",\"file\":\"a.zip\",\"size\":2}"));
        card.checkNow();
        QTRY_COMPARE(m_service->status(), UpdateStatus::failed);
        QCOMPARE(shown(card), QStringLiteral("You're on Tallowen 1.1.2 | ") + UpdateMessages::notSigned());
        QVERIFY(card.subtitleIsError());
        QVERIFY(card.canCheck());

        m_rig->storage.setManifestResponse(FakeServer::Response::json("{}", 404));
        card.checkNow();
        QTRY_COMPARE(m_rig->storage.manifestRequests(), 2);
        QTRY_COMPARE(m_service->errorText(), UpdateMessages::notPublished());
        QVERIFY(card.subtitleIsError());

        // A server that never answers: the check runs until its time is up on the clock, and
        // "Check now" waits meanwhile.
        StallServer silent(StallServer::Mode::NeverAnswer);
        makeService(silent.url(QStringLiteral("/latest.json")));
        m_card->checkNow();
        QTRY_COMPARE(silent.connectionCount(), 1);
        QCOMPARE(m_service->status(), UpdateStatus::checking);
        QVERIFY(!m_card->canCheck());
        m_card->checkNow();
        m_rig->clock.advance(60000);
        QTRY_COMPARE(m_service->status(), UpdateStatus::failed);
        QCOMPARE(silent.connectionCount(), 1);
        QCOMPARE(shown(*m_card), QStringLiteral("You're on Tallowen 1.1.2 | ") + UpdateMessages::tooSlow());
    }

    // After an install, and after a failed one, the card says so until the first check starts
    // (20 s after start on the clock).
    void whatTheLastInstallLeft_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("said");
        QTest::newRow("installed") << QByteArray("ok 1.1.1\n") << QStringLiteral("Updated to Tallowen 1.1.2 | ") + Idle;
        QTest::newRow("failed") << QByteArray("failed copy\n")
                                << QStringLiteral("You're on Tallowen 1.1.2 | ") + UpdateMessages::lastInstallFailed();
    }

    void whatTheLastInstallLeft()
    {
        QFETCH(QByteArray, result);
        QVERIFY(m_rig->appData.writeFile(QStringLiteral("Tallowen/updates/result.txt"), result));
        m_rig->storage.setManifest(m_rig->storage.signedManifest(QStringLiteral("1.1.2"), QStringLiteral("T.zip"), QStringLiteral("ab"), 2));
        m_service->start();
        QTEST(shown(*m_card), "said");
        // An idle card after a failed clean-up is not a failure: grey, not red.
        QVERIFY(!m_card->subtitleIsError());
        m_rig->clock.advance(UpdateService::FirstCheckDelayMs - 1);
        QTest::qWait(20);
        QTEST(shown(*m_card), "said");
        m_rig->clock.advance(1);
        QTRY_COMPARE(m_service->status(), UpdateStatus::upToDate);
        QCOMPARE(shown(*m_card), QStringLiteral("Tallowen is up to date | Version 1.1.2. New versions download by themselves."));
    }
};

QTEST_GUILESS_MAIN(UpdatesSectionTest)
#include "updates_section_test.moc"
