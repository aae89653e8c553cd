#include "core/errors/error_hooks.h"
#include "core/errors/error_log.h"
#include "support/manual_clock.h"

#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFile>
#include <QTest>

#include <stdexcept>
#include <sys/stat.h>

namespace {

constexpr qint64 At = 1'767'173'400'123; // a fixed moment; its local text is computed below

QString localTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QByteArray fillerOf(qint64 size)
{
    // Lines of 64 bytes, with a byte that is not UTF-8 in each.
    QByteArray line(63, 'a');
    line[10] = char(0xff);
    line += '\n';
    QByteArray content;
    while (content.size() < size)
        content += line;
    content.truncate(size);
    return content;
}

QCoro::Task<> failingOperation()
{
    co_await QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
    throw std::runtime_error("the operation failed");
}

} // namespace

class ErrorLogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryHasTimeErrorAndStack()
    {
        TempAppData appData;
        ManualClock clock(At);
        const ErrorLog log(appData.path(QStringLiteral("Tallowen/errors.log")), clock);
        log.append(QStringLiteral("Something broke"), QStringLiteral("#0 main\n#1 start"));
        log.append(QStringLiteral("No stack"), QString());
        const QByteArray expected = (localTime(At) + QStringLiteral("  Something broke\n#0 main\n#1 start\n\n") + localTime(At)
                                     + QStringLiteral("  No stack\nnull\n\n")).toUtf8();
        QCOMPARE(appData.readFile(QStringLiteral("Tallowen/errors.log")), expected);

        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(log.path()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    void cutAtTheLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("cut");
        QTest::newRow("exactly the limit") << ErrorLog::MaxBytes << false;
        QTest::newRow("one byte more") << ErrorLog::MaxBytes + 1 << true;
        QTest::newRow("far beyond") << 3 * ErrorLog::MaxBytes << true;
    }

    void cutAtTheLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, cut);
        TempAppData appData;
        ManualClock clock(At);
        const QByteArray old = fillerOf(size);
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/errors.log"), old));
        ErrorLog(appData.path(QStringLiteral("Tallowen/errors.log")), clock).append(QStringLiteral("new"), QString());

        const QByteArray entry = (localTime(At) + QStringLiteral("  new\nnull\n\n")).toUtf8();
        const QByteArray content = appData.readFile(QStringLiteral("Tallowen/errors.log"));
        QVERIFY(content.endsWith(entry));
        const QByteArray kept = content.chopped(entry.size());
        if (!cut) {
            QCOMPARE(kept, old);
            return;
        }
        // From the first line break after the middle on: whole lines only.
        const qsizetype start = old.indexOf('\n', old.size() / 2) + 1;
        QCOMPARE(kept, old.mid(start));
        QVERIFY(kept.size() <= old.size() / 2);
        QVERIFY(kept.size() >= old.size() / 2 - 64);
    }

    void cutWithoutALineBreakStillShrinks()
    {
        TempAppData appData;
        const QByteArray old(ErrorLog::MaxBytes + 10, char(0xfe));
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/errors.log"), old));
        ErrorLog(appData.path(QStringLiteral("Tallowen/errors.log"))).append(QStringLiteral("new"), QString());
        const QByteArray content = appData.readFile(QStringLiteral("Tallowen/errors.log"));
        QVERIFY(content.size() < ErrorLog::MaxBytes);
        QVERIFY(content.startsWith(old.mid(old.size() / 2)));
    }

    void secretsAreRedacted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("code in a callback") << "GET /callback?code=AQB123&state=s1 failed" << "GET /callback?code=<redacted>&state=s1 failed";
        QTest::newRow("form body") << "grant_type=refresh_token&refresh_token=r-1.2&client_id=c" << "grant_type=refresh_token&refresh_token=<redacted>&client_id=c";
        QTest::newRow("verifier and key") << "x?code_verifier=abc~_-&key=K9 end" << "x?code_verifier=<redacted>&key=<redacted> end";
        QTest::newRow("token in fragment") << "#access_token=eyJ.x.y&token=t" << "#access_token=<redacted>&token=<redacted>";
        QTest::newRow("json body") << "{\"access_token\": \"eyJ\\\"x\", \"expires_in\": 3600}" << "{\"access_token\": \"<redacted>\", \"expires_in\": 3600}";
        QTest::newRow("bearer") << "Authorization: Bearer abc.def-ghi" << "Authorization: Bearer <redacted>";
        QTest::newRow("names inside other words stay") << "monkey=1&barcode=2" << "monkey=1&barcode=2";
        QTest::newRow("upper case names") << "?CODE=x" << "?CODE=<redacted>";
    }

    void secretsAreRedacted()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(ErrorLog::redact(text), written);

        TempAppData appData;
        const ErrorLog log(appData.path(QStringLiteral("Tallowen/errors.log")));
        log.append(text, text);
        const QString content = QString::fromUtf8(appData.readFile(QStringLiteral("Tallowen/errors.log")));
        QVERIFY(content.contains(QStringLiteral("  ") + written + QLatin1Char('\n') + written + QStringLiteral("\n\n")));
    }

    void linkAsTheLogIsNotFollowed()
    {
        TempAppData appData;
        QVERIFY(appData.writeFile(QStringLiteral("victim"), "untouched"));
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/placeholder"), ""));
        QVERIFY(QFile::link(appData.path(QStringLiteral("victim")), appData.path(QStringLiteral("Tallowen/errors.log"))));
        ErrorLog(appData.path(QStringLiteral("Tallowen/errors.log"))).append(QStringLiteral("x"), QString());
        QCOMPARE(appData.readFile(QStringLiteral("victim")), QByteArray("untouched"));
    }

    void unwritableLogIsSilent()
    {
        ErrorLog(QStringLiteral("/proc/no-such-folder/errors.log")).append(QStringLiteral("x"), QString());
    }

    void defaultPathLiesBesideTheDataFolder()
    {
        TempAppData appData;
        QCOMPARE(ErrorLog::defaultPath(), appData.appFolder() + QStringLiteral("/errors.log"));
        const QByteArray appDataValue = qgetenv("APPDATA");
        const QByteArray xdgValue = qgetenv("XDG_DATA_HOME");
        qunsetenv("APPDATA");
        qputenv("XDG_DATA_HOME", QFile::encodeName(appData.path(QStringLiteral("share"))));
        const QString withoutAppData = ErrorLog::defaultPath();
        qputenv("APPDATA", appDataValue);
        if (xdgValue.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdgValue);
        QCOMPARE(withoutAppData, appData.path(QStringLiteral("share/Tallowen/errors.log")));
    }

    void hooksLogCriticalMessagesAndEscapedErrors()
    {
        TempAppData appData;
        auto log = std::make_shared<ErrorLog>(appData.path(QStringLiteral("Tallowen/errors.log")));
        ErrorHooks::install(log);
        qWarning("a warning is not an error");
        qCritical("the renderer failed with token=abc");
        ErrorHooks::startDetached(failingOperation());
        QTRY_VERIFY(appData.readFile(QStringLiteral("Tallowen/errors.log")).contains("the operation failed"));
        try {
            throw 42;
        } catch (...) {
            ErrorHooks::report(std::current_exception());
        }
        ErrorHooks::uninstall();
        qCritical("after uninstall");

        const QString content = QString::fromUtf8(appData.readFile(QStringLiteral("Tallowen/errors.log")));
        QVERIFY(!content.contains(QStringLiteral("warning")));
        QVERIFY(content.contains(QStringLiteral("  the renderer failed with token=<redacted>\n")));
        QVERIFY(content.contains(QStringLiteral("  the operation failed\nnull\n\n")));
        QVERIFY(content.contains(QStringLiteral("  a thrown value that is not an exception\nnull\n\n")));
        QVERIFY(!content.contains(QStringLiteral("after uninstall")));
        QCOMPARE(content.count(QStringLiteral("\n\n")), 3);
    }
};

QTEST_GUILESS_MAIN(ErrorLogTest)
#include "error_log_test.moc"
