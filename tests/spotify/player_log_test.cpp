#include "support/manual_clock.h"
#include "spotify/webplayer/player_error_text.h"
#include "spotify/webplayer/player_log.h"
#include "support/temp_app_data.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

class PlayerLogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesOneTimedLinePerMessage()
    {
        TempAppData appData;
        const QDateTime local(QDate(2026, 3, 4), QTime(7, 5, 9, 42));
        ManualClock clock(local.toMSecsSinceEpoch());
        PlayerLog log(appData.path(QStringLiteral("player.log")), clock);
        log.log(QStringLiteral("starting the hidden player"));
        clock.advance(1000);
        log.log(QStringLiteral("two\nlines"));
        QCOMPARE(appData.readFile(QStringLiteral("player.log")),
                 QByteArray("07:05:09.042  starting the hidden player\n07:05:10.042  two lines\n"));
        QCOMPARE(QFile::permissions(log.path()) & 0x0077, QFile::Permissions());
    }

    void trimsALargeLogToItsNewestPart()
    {
        TempAppData appData;
        ManualClock clock;
        PlayerLog log(appData.path(QStringLiteral("player.log")), clock);
        QByteArray large;
        for (int i = 0; large.size() < 500000; ++i)
            large += "line " + QByteArray::number(i) + "\n";
        large.truncate(500000);
        QVERIFY(appData.writeFile(QStringLiteral("player.log"), large));
        log.log(QStringLiteral("next"));
        const QByteArray after = appData.readFile(QStringLiteral("player.log"));
        const QByteArray line = "  next\n";
        QVERIFY(after.endsWith(line));
        QCOMPARE(after.size(), PlayerLog::KeepCharacters + 12 + line.size());
        QCOMPARE(after.left(PlayerLog::KeepCharacters), large.right(PlayerLog::KeepCharacters));

        // At the limit nothing is cut.
        QVERIFY(appData.writeFile(QStringLiteral("player.log"), QByteArray(PlayerLog::TrimAboveBytes, 'a')));
        log.log(QStringLiteral("x"));
        QCOMPARE(appData.readFile(QStringLiteral("player.log")).size(), PlayerLog::TrimAboveBytes + 12 + 4);
    }

    void neverFails()
    {
        ManualClock clock;
        PlayerLog(QStringLiteral("/nonexistent-folder/player.log"), clock).log(QStringLiteral("lost"));
        PlayerLog(QString(), clock).log(QStringLiteral("lost"));
    }

    void cutsPageTextToOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "audio unlocked" << "audio unlocked";
        QTest::newRow("line breaks") << "a\r\nb\rc\nd" << "a b c d";
        QTest::newRow("long") << QString(600, QLatin1Char('y')) << QString(500, QLatin1Char('y')) + QChar(0x2026);
        QTest::newRow("pair at the cut") << QString(499, QLatin1Char('y')) + QStringLiteral("\U0001F3B5\U0001F3B5")
                                         << QString(499, QLatin1Char('y')) + QChar(0x2026);
    }

    void cutsPageTextToOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(PlayerLog::oneLine(text), line);
    }

    void errorTexts_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        const QString premium = QStringLiteral("Playing this song needs Spotify Premium.");
        const QString reconnect = QStringLiteral("Please reconnect your account in Settings.");
        const QString blocked = QStringLiteral("Sound was blocked. Try again.");
        const QString generic = QStringLiteral("Something went wrong playing this song. Try again.");
        const QString cannot = QStringLiteral("This computer can\u2019t play this song.");
        QTest::newRow("premium") << "account_error: This functionality is restricted to premium users only" << premium;
        QTest::newRow("account error words") << "Account Error" << premium;
        QTest::newRow("premium wins over token") << "authentication_error: token needs Premium" << premium;
        QTest::newRow("authentication") << "authentication_error: Invalid token scopes." << reconnect;
        QTest::newRow("no token") << "Spotify authorization is needed" << reconnect;
        QTest::newRow("autoplay") << "autoplay_failed: " << blocked;
        QTest::newRow("activation") << "Audio activation failed" << blocked;
        QTest::newRow("playback") << "playback_error: Failed to perform playback" << generic;
        QTest::newRow("could not connect") << "Spotify player could not connect." << generic;
        QTest::newRow("empty") << "" << generic;
        QTest::newRow("initialization") << "initialization_error: Failed to initialize player" << cannot;
        QTest::newRow("eme upper case") << "EME not supported" << cannot;
        QTest::newRow("drm") << "playback_error: DRM failure" << cannot;
    }

    void errorTexts()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(playerErrorText(message), text);
    }
};

QTEST_GUILESS_MAIN(PlayerLogTest)
#include "player_log_test.moc"
