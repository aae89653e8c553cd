#include "spotify/catalogue/chart_match.h"
#include "support/records/test_records.h"

#include <QTest>

namespace {

Track song(const QString &title, const QString &artist, const QString &source = QStringLiteral("audius"))
{
    return testSong(QStringLiteral("au:") + title, {.title = title, .artist = artist, .source = source});
}

} // namespace

class ChartMatchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalizesTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("plain") << "Night Drive" << "night drive";
        QTest::newRow("feat.") << "Paper Moon (feat. Lyra Stone)" << "paper moon";
        QTest::newRow("remaster") << "Blue Hours - 2011 Remaster" << "blue hours - 2011 remaster";
        QTest::newRow("bracketed remaster") << "Blue Hours (2011 Remaster)" << "blue hours";
        QTest::newRow("square and round") << "Night Drive [Live] (feat. Someone)" << "night drive";
        QTest::newRow("middle part") << "Night (Extended) Drive" << "night drive";
        QTest::newRow("white space runs") << "  Night \t  Drive  " << "night drive";
        QTest::newRow("accents") << QStringLiteral("CAF\u00C9 DEL MAR (Rem\u00EDx)") << QStringLiteral("caf\u00E9 del mar");
        QTest::newRow("only brackets") << "(Intro)" << "";
        QTest::newRow("nearest closing bracket") << "Song (a] b)" << "song b)";
        QTest::newRow("unclosed") << "Song (demo" << "song (demo";
    }
    void normalizesTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, normalized);
        QCOMPARE(normalizeChartTitle(title), normalized);
    }

    void matchesCandidates_data()
    {
        QTest::addColumn<QString>("chartTitle");
        QTest::addColumn<QString>("chartArtist");
        QTest::addColumn<QString>("candidateTitle");
        QTest::addColumn<QString>("candidateArtist");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "Night Drive" << "Alpha" << "Night Drive" << "alpha" << true;
        QTest::newRow("remix refused") << "Night Drive" << "Alpha" << "Night Drive (Remix)" << "Alpha" << false;
        QTest::newRow("chart is a remix") << "Night Drive - Remix" << "Alpha" << "Night Drive - Remix" << "Alpha" << true;
        QTest::newRow("cover refused even for a remix chart") << "Night Drive" << "Alpha" << "Night Drive (Cover)" << "Alpha" << false;
        QTest::newRow("sped up") << "Night Drive" << "Alpha" << "Night Drive [Sped Up]" << "Alpha" << false;
        QTest::newRow("word inside another word") << "Night Drive" << "Alpha" << "Night Drive (Editorial Mix)" << "Alpha" << true;
        QTest::newRow("starts with") << "Paper Moon" << "Alpha" << "Paper Moon Parade" << "Alpha" << true;
        QTest::newRow("ends with") << "Paper Moon" << "Alpha" << "Under the Paper Moon" << "Alpha" << true;
        QTest::newRow("inside") << "Paper Moon" << "Alpha" << "The Paper Moon Song" << "Alpha" << true;
        QTest::newRow("not a whole word") << "Paper Moon" << "Alpha" << "Paper Moonlight" << "Alpha" << false;
        QTest::newRow("artist key of many") << "Night Drive" << "Alpha feat. Beta & Gamma, Delta" << "Night Drive" << "Alpha" << true;
        QTest::newRow("candidate names more") << "Night Drive" << "Alpha" << "Night Drive" << "Alpha & Friends" << true;
        QTest::newRow("other artist") << "Night Drive" << "Alpha" << "Night Drive" << "Beta" << false;
        QTest::newRow("empty candidate artist") << "Night Drive" << "Alpha" << "Night Drive" << "" << false;
        QTest::newRow("empty chart artist") << "Night Drive" << " & Beta" << "Night Drive" << "Beta" << false;
        QTest::newRow("bracket-only titles") << "(Intro)" << "Alpha" << "[Intro]" << "Alpha" << true;
        QTest::newRow("bracket-only chart title") << "(Intro)" << "Alpha" << "Intro" << "Alpha" << false;
    }
    void matchesCandidates()
    {
        QFETCH(QString, chartTitle);
        QFETCH(QString, chartArtist);
        QFETCH(QString, candidateTitle);
        QFETCH(QString, candidateArtist);
        QFETCH(bool, matches);
        const Track chart = song(chartTitle, chartArtist, QStringLiteral("chart"));
        const QString key = chartArtistKey(chart.artist);
        QCOMPARE(chartMatches(song(candidateTitle, candidateArtist), chart, key, normalizeChartTitle(chart.title)), matches);
    }

    void artistKeyIsTheFirstArtist()
    {
        QCOMPARE(chartArtistKey(QStringLiteral(" Alpha Vale , Beta & Gamma")), QStringLiteral("alpha vale"));
        QCOMPARE(chartArtistKey(QStringLiteral("Alpha, Beta & Gamma")), QStringLiteral("alpha"));
    }

    void mergeKeepsTheChartEntrysLabel()
    {
        Track found = song(QStringLiteral("Night Drive"), QStringLiteral("Alpha"));
        found.id = QStringLiteral("au:77");
        found.uri = QStringLiteral("audius:77");
        found.duration = 201;
        found.plays = 9000;
        found.genre = QStringLiteral("Electronic");
        Track chart = song(QStringLiteral("Night Drive"), QStringLiteral("Alpha"), QStringLiteral("chart"));
        chart.id = QStringLiteral("chart:us:3");
        chart.artwork = QStringLiteral("https://charts.test/small.jpg");
        chart.artworkLarge = QStringLiteral("https://charts.test/large.jpg");
        chart.label = QStringLiteral("United States #3");
        chart.rankChange = 2;
        chart.isNew = true;

        const Track merged = withChartInfo(found, chart);
        QCOMPARE(merged.id, QStringLiteral("au:77"));
        QCOMPARE(merged.source, QStringLiteral("audius"));
        QCOMPARE(merged.uri, QStringLiteral("audius:77"));
        QCOMPARE(merged.duration, qint64(201));
        QCOMPARE(merged.plays, qint64(9000));
        QCOMPARE(merged.genre, QStringLiteral("Electronic"));
        QCOMPARE(merged.artwork, chart.artwork);
        QCOMPARE(merged.artworkLarge, chart.artworkLarge);
        QCOMPARE(merged.label, QStringLiteral("United States #3"));
        QCOMPARE(merged.rankChange, std::optional<qint64>(2));
        QVERIFY(merged.isNew);

        found.artwork = QStringLiteral("https://audius.test/a.jpg");
        found.artworkLarge = QStringLiteral("https://audius.test/b.jpg");
        QCOMPARE(withChartInfo(found, chart).artworkLarge, found.artworkLarge);
    }
};

QTEST_GUILESS_MAIN(ChartMatchTest)
#include "chart_match_test.moc"
