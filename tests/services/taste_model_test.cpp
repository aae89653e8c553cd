#include "core/records/song_keys.h"
#include "services/taste/taste_model.h"
#include "support/records/test_records.h"

#include <QTest>

namespace {

const QDateTime Now(QDate(2026, 6, 15), QTime(20, 0), Qt::LocalTime);

Track track(const QString &title, const QString &artist, qint64 duration = 200, const QString &genre = QString(),
            const QString &source = QStringLiteral("audius"), const QString &artistId = QString())
{
    return testSong(title + artist, {.title = title, .artist = artist, .artistId = artistId, .source = source, .seconds = duration,
                                     .genre = genre});
}

ListenEvent listen(const Track &t, const QDateTime &at, qint64 ms, bool end)
{
    ListenEvent event;
    event.track = t;
    event.at = at;
    event.ms = ms;
    event.end = end;
    return event;
}

} // namespace

class TasteModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weights_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("end");
        QTest::addColumn<double>("weight");
        QTest::newRow("ended now") << Now << qint64(200000) << qint64(200) << true << 1.5 * 1.25;
        QTest::newRow("ended 14 days ago") << Now.addDays(-14) << qint64(200000) << qint64(200) << true << 0.9375;
        QTest::newRow("ended 28 days ago") << Now.addDays(-28) << qint64(200000) << qint64(200) << true << 0.46875;
        QTest::newRow("ordinary, other time of day") << Now.addSecs(-6 * 3600) << qint64(60000) << qint64(200) << false
                                                     << std::pow(0.5, 6.0 / 24 / 14);
        QTest::newRow("hours are truncated") << Now.addSecs(-(6 * 3600 + 3599)) << qint64(60000) << qint64(200) << false
                                             << std::pow(0.5, 6.0 / 24 / 14);
        QTest::newRow("two hours earlier gets the bonus") << Now.addSecs(-2 * 3600) << qint64(60000) << qint64(200) << false
                                                          << std::pow(0.5, 2.0 / 24 / 14) * 1.25;
        QTest::newRow("short: 20 s of 200 s") << Now << qint64(20000) << qint64(200) << false << -0.6 * 1.25;
        QTest::newRow("not short: 20 s of 30 s") << Now << qint64(20000) << qint64(30) << false << 1.25;
        QTest::newRow("short at 29999 ms") << Now << qint64(29999) << qint64(200) << false << -0.6 * 1.25;
        QTest::newRow("never short at 30000 ms") << Now << qint64(30000) << qint64(200) << false << 1.25;
        QTest::newRow("zero duration left after 10 s") << Now << qint64(10000) << qint64(0) << false << -0.6 * 1.25;
        QTest::newRow("future listen counts as fresh") << Now.addDays(3) << qint64(200000) << qint64(200) << true << 1.5 * 1.25;
    }

    void weights()
    {
        QFETCH(QDateTime, at);
        QFETCH(qint64, ms);
        QFETCH(qint64, duration);
        QFETCH(bool, end);
        QFETCH(double, weight);
        const ListenEvent event = listen(track(QStringLiteral("t"), QStringLiteral("a"), duration), at, ms, end);
        QVERIFY2(qAbs(TasteModel::listenWeight(event, Now) - weight) < 1e-9,
                 qPrintable(QString::number(TasteModel::listenWeight(event, Now))));
    }

    void hourWindowWrapsAroundMidnight()
    {
        const QDateTime lateNight(QDate(2026, 6, 15), QTime(23, 0), Qt::LocalTime);
        const QDateTime earlyMorning(QDate(2026, 6, 17), QTime(1, 0), Qt::LocalTime);
        const QDateTime noon(QDate(2026, 6, 17), QTime(12, 0), Qt::LocalTime);
        const QDateTime midnight(QDate(2026, 6, 17), QTime(0, 0), Qt::LocalTime);
        const Track t = track(QStringLiteral("t"), QStringLiteral("a"));
        const double plainDecay = std::pow(0.5, 26.0 / 24 / 14);
        QVERIFY(qAbs(TasteModel::listenWeight(listen(t, lateNight, 60000, false), earlyMorning) - plainDecay * 1.25) < 1e-9);
        const double noBonus = std::pow(0.5, 12.0 / 24 / 14);
        QVERIFY(qAbs(TasteModel::listenWeight(listen(t, midnight, 60000, false), noon) - noBonus) < 1e-9);
    }

    void emptyInputsGiveNothing()
    {
        QVERIFY(topArtists({}, {}, Now, {}).isEmpty());
        QVERIFY(dislikedArtists(artistAffinity({}, {}, Now, {})).isEmpty());
        QVERIFY(skippedSongs({}).isEmpty());
        QVERIFY(genreAffinity({}).isEmpty());
    }

    void likesAndHiddenSongsMoveScores()
    {
        const Track spotifyLike = track(QStringLiteral("s"), QStringLiteral("Spot Artist"), 200, {}, QStringLiteral("spotify"));
        const Track audiusLike = track(QStringLiteral("a"), QStringLiteral("Free Artist"), 200, {}, QStringLiteral("audius"), QStringLiteral("u42"));
        const auto map = artistAffinity({}, {spotifyLike, audiusLike}, Now, {});
        QCOMPARE(map.value(QStringLiteral("spot artist")).score, 1.0);
        QCOMPARE(map.value(QStringLiteral("free artist")).score, 2.0);
        QCOMPARE(map.value(QStringLiteral("free artist")).audiusUserId, QStringLiteral("u42"));
        QCOMPARE(topArtists({}, {spotifyLike}, Now, {}).size(), 1);

        const QString hidden = songKey(track(QStringLiteral("Bad"), QStringLiteral("Nobody Else")));
        const auto withHidden = artistAffinity({}, {}, Now, {hidden, QStringLiteral("orphan|")});
        QCOMPARE(withHidden.size(), 1);
        QCOMPARE(withHidden.value(QStringLiteral("nobody else")).score, -1.2);
        QCOMPARE(withHidden.value(QStringLiteral("nobody else")).name, QStringLiteral("nobody else"));
        QCOMPARE(dislikedArtists(withHidden), QSet<QString>{QStringLiteral("nobody else")});
    }

    void onlyTheFirst400LikesCount()
    {
        QList<Track> likes;
        for (int i = 0; i < 450; ++i)
            likes.append(track(QString::number(i), i < 400 ? QStringLiteral("Early") : QStringLiteral("Late")));
        const auto map = artistAffinity({}, likes, Now, {});
        QCOMPARE(map.value(QStringLiteral("early")).score, 800.0);
        QVERIFY(!map.contains(QStringLiteral("late")));
    }

    void dislikeThresholdIncludesMinusOne()
    {
        ArtistAffinityMap map;
        map.insert(QStringLiteral("a"), {QStringLiteral("A"), -1.0, {}});
        map.insert(QStringLiteral("b"), {QStringLiteral("B"), -0.99, {}});
        QCOMPARE(dislikedArtists(map), QSet<QString>{QStringLiteral("a")});
    }

    void displayNameKeepsAndButKeyDoesNot()
    {
        const Track duo = track(QStringLiteral("t"), QStringLiteral("Simon and Garfunkel"));
        const auto map = artistAffinity({listen(duo, Now, 60000, false)}, {}, Now, {});
        QCOMPARE(map.keys(), QList<QString>{QStringLiteral("simon")});
        QCOMPARE(map.value(QStringLiteral("simon")).name, QStringLiteral("Simon and Garfunkel"));
        QCOMPARE(TasteModel::displayArtistName(QStringLiteral("Alpha FEAT. Beta")), QStringLiteral("Alpha"));
        QCOMPARE(TasteModel::displayArtistName(QStringLiteral("Alpha x Beta")), QStringLiteral("Alpha"));
    }

    void laterAudiusListenSetsTheUserId()
    {
        const Track first = track(QStringLiteral("1"), QStringLiteral("Same"), 200, {}, QStringLiteral("audius"), QStringLiteral("old"));
        const Track second = track(QStringLiteral("2"), QStringLiteral("Same"), 200, {}, QStringLiteral("audius"), QStringLiteral("new"));
        const Track spotify = track(QStringLiteral("3"), QStringLiteral("Same"), 200, {}, QStringLiteral("spotify"), QStringLiteral("sp"));
        const auto map = artistAffinity({listen(first, Now, 1000, true), listen(second, Now, 1000, true), listen(spotify, Now, 1000, true)},
                                        {}, Now, {});
        QCOMPARE(map.value(QStringLiteral("same")).audiusUserId, QStringLiteral("new"));
    }

    void skippedSongsNeedTwoShortListensAndNoFullOne()
    {
        const Track song = track(QStringLiteral("Skip Me"), QStringLiteral("A"));
        const ListenEvent shortOne = listen(song, Now, 5000, false);
        QVERIFY(skippedSongs({shortOne}).isEmpty());
        QCOMPARE(skippedSongs({shortOne, shortOne}), QSet<QString>{songKey(song)});
        QVERIFY(skippedSongs({shortOne, shortOne, listen(song, Now, 200000, true)}).isEmpty());
        QVERIFY(skippedSongs({listen(song, Now, 200000, true), shortOne, shortOne}).isEmpty());
        // Ordinary listens that stopped past half the song are no skips.
        QVERIFY(skippedSongs({listen(song, Now, 150000, false), listen(song, Now, 150000, false)}).isEmpty());
    }

    void genresAreRankedAndZeroTotalsDropped()
    {
        const Track rock = track(QStringLiteral("r"), QStringLiteral("A"), 200, QStringLiteral(" Rock "));
        const Track jazz = track(QStringLiteral("j"), QStringLiteral("B"), 200, QStringLiteral("Jazz"));
        const Track blank = track(QStringLiteral("b"), QStringLiteral("C"), 200, QStringLiteral("   "));
        const Track pop = track(QStringLiteral("p"), QStringLiteral("D"), 200, QStringLiteral("Pop"));
        const QList<ListenEvent> listens = {
            listen(jazz, Now, 5000, false), listen(jazz, Now, 5000, false), listen(jazz, Now, 60000, false), // 0: dropped
            listen(rock, Now, 60000, false),                                                               // 1
            listen(pop, Now, 200000, true), listen(pop, Now, 200000, true),                                // 3
            listen(blank, Now, 200000, true),
        };
        QCOMPARE(genreAffinity(listens), (QStringList{QStringLiteral("Pop"), QStringLiteral("Rock")}));
    }

    void topArtistsAreCappedAndThresholded()
    {
        QList<Track> likes;
        for (int i = 0; i < 8; ++i) {
            for (int n = 0; n <= i; ++n)
                likes.append(track(QStringLiteral("%1-%2").arg(i).arg(n), QStringLiteral("Artist %1").arg(i)));
        }
        const QList<ArtistAffinity> top = topArtists({}, likes, Now, {});
        QCOMPARE(top.size(), 6);
        QCOMPARE(top.first().name, QStringLiteral("Artist 7"));
        QCOMPARE(top.last().name, QStringLiteral("Artist 2"));

        // A like and a hidden song of the same artist leave it below zero: not a top artist.
        const Track mixed = track(QStringLiteral("m"), QStringLiteral("Mixed"), 200, {}, QStringLiteral("spotify"));
        QVERIFY(topArtists({}, {mixed}, Now, {songKey(mixed)}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TasteModelTest)
#include "taste_model_test.moc"
