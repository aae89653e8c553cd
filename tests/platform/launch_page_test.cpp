#include "platform/browser/launch_page.h"

#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

class LaunchPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forwardsFromAPrivateFile()
    {
        TempAppData appData;
        const QString profile = appData.path(QStringLiteral("profile"));
        QVERIFY(QDir().mkpath(profile));
        const QUrl target(QStringLiteral("http://127.0.0.1:4567/launch/abcDEF123"));
        const QUrl page = LaunchPage::write(profile, target);
        QVERIFY(page.isLocalFile());
        const QString path = page.toLocalFile();
        QCOMPARE(path, profile + QStringLiteral("/launch.html"));
        QCOMPARE(modeOf(path), mode_t(0600));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        QVERIFY(html.contains("content=\"0;url=http://127.0.0.1:4567/launch/abcDEF123\""));
        QVERIFY(html.contains("location.replace(\"http://127.0.0.1:4567/launch/abcDEF123\")"));
        QVERIFY(html.contains("no-referrer"));
        LaunchPage::remove(profile);
        QVERIFY(!QFileInfo::exists(path));
    }

    // Quotes and brackets in an address cannot break out of the page.
    void oddAddressesStayInsideTheirQuotes()
    {
        TempAppData appData;
        const QUrl page = LaunchPage::write(appData.base(), QUrl(QStringLiteral("http://127.0.0.1:1/a\"b<c>'d")));
        QFile file(page.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        QVERIFY(!html.contains("a\"b"));
        QVERIFY(!html.contains("<c>"));
        QVERIFY(!html.contains("'d"));
    }

    // Something planted where the page goes (a link to another file) is replaced, not followed.
    void aPlantedLinkIsNotFollowed()
    {
        TempAppData appData;
        const QString profile = appData.path(QStringLiteral("profile"));
        QVERIFY(QDir().mkpath(profile));
        QVERIFY(appData.writeFile(QStringLiteral("elsewhere.txt"), "keep me"));
        QVERIFY(QFile::link(appData.path(QStringLiteral("elsewhere.txt")), profile + QStringLiteral("/launch.html")));
        const QUrl page = LaunchPage::write(profile, QUrl(QStringLiteral("http://127.0.0.1:1/x")));
        QVERIFY(!page.isEmpty());
        QVERIFY(!QFileInfo(page.toLocalFile()).isSymLink());
        QCOMPARE(appData.readFile(QStringLiteral("elsewhere.txt")), QByteArray("keep me"));
        QVERIFY(LaunchPage::write(appData.path(QStringLiteral("missing")), QUrl(QStringLiteral("http://127.0.0.1:1/x"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(LaunchPageTest)
#include "launch_page_test.moc"
