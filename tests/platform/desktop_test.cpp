#include "core/net/browser_open_error.h"
#include "core/net/open_in_browser.h"
#include "platform/desktop/desktop.h"

#include <QTest>

class DesktopTest : public QObject
{
    Q_OBJECT

private:
    QList<QUrl> m_opened;
    bool m_openerWorks = true;

private Q_SLOTS:
    void init()
    {
        m_opened.clear();
        m_openerWorks = true;
        Desktop::setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return m_openerWorks;
        });
    }

    void cleanup() { Desktop::setUrlOpener({}); }

    void onlyWebAddressesAndSpotifyIdsAreHandedOn_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://accounts.spotify.com/authorize?client_id=a&scope=b%20c" << true;
        QTest::newRow("http") << "http://127.0.0.1:43821/callback" << true;
        QTest::newRow("spotify id") << "spotify:track:4uLU6hMCjMI75M1A2tKUQC" << true;
        QTest::newRow("spotify user") << "spotify:user:some.one_1" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://example.org/" << false;
        QTest::newRow("no scheme") << "/usr/bin/xterm" << false;
        QTest::newRow("spotify with a query") << "spotify:track:x?y=1" << false;
        QTest::newRow("spotify with blanks") << "spotify:track:a b" << false;
        QTest::newRow("http without host") << "http:///path" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyWebAddressesAndSpotifyIdsAreHandedOn()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QCOMPARE(Desktop::openUrl(QUrl(address)), opened);
        QCOMPARE(m_opened.size(), opened ? 1 : 0);
        if (opened) {
            openInBrowser(address);
        } else {
            QVERIFY_THROWS_EXCEPTION(BrowserOpenError, openInBrowser(address));
        }
    }

    void addressWithBlanksAndQueryTravelsWhole()
    {
        openInBrowser(QStringLiteral("https://example.org/a b?x=1&y=two words#frag"));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].toEncoded(), QByteArray("https://example.org/a%20b?x=1&y=two%20words#frag"));
    }

    void failureToStartReachesTheCaller()
    {
        m_openerWorks = false;
        try {
            openInBrowser(QStringLiteral("https://example.org/"));
            QFAIL("expected a failure");
        } catch (const BrowserOpenError &error) {
            QCOMPARE(error.message(), QStringLiteral("Couldn’t open your browser."));
        }
    }
};

QTEST_GUILESS_MAIN(DesktopTest)
#include "desktop_test.moc"
