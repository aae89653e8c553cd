#include "core/records/song_keys.h"
#include "services/recommendations/song_radio.h"

#include "support/fakes/recommendations/fake_recommendation_sources.h"

#include <QTest>

namespace {

QStringList titlesOf(const QList<Track> &tracks)
{
    QStringList titles;
    for (const Track &track : tracks)
        titles.append(track.title);
    return titles;
}

QList<Track> radio(FakeRecommendationSources &fake, const Track &seed, int count, const QSet<QString> &excluded = {})
{
    return QCoro::waitFor(generateSongRadio(fake.sources(), excluded, seed, count));
}

// The seed's artist with 8 songs and six similar artists with 10 songs each.
void fill(FakeRecommendationSources &fake)
{
    QStringList similar;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("Like %1").arg(i);
        similar.append(name);
        fake.songsByArtist.insert(name, recommendationSongs(name, 10, QStringLiteral("Track ")));
    }
    similar.append(QStringLiteral("Seventh"));
    fake.songsByArtist.insert(QStringLiteral("Seventh"), recommendationSongs(QStringLiteral("Seventh"), 10));
    fake.similar.insert(QStringLiteral("Seed Artist"), similar);
    fake.songsByArtist.insert(QStringLiteral("Seed Artist"), recommendationSongs(QStringLiteral("Seed Artist"), 8, QStringLiteral("Own ")));
}

} // namespace

class SongRadioTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seedArtist_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Seed Artist" << "Seed Artist";
        QTest::newRow("comma") << "A, B" << "A";
        QTest::newRow("ampersand") << "A & B" << "A";
        QTest::newRow("feat.") << "A feat. B" << "A";
        QTest::newRow("ft.") << "A ft. B" << "A";
        QTest::newRow("x") << "A x B" << "A";
        QTest::newRow("capitalised Feat. does not split") << "A Feat. B" << "A Feat. B";
        QTest::newRow("and does not split") << "A and B" << "A and B";
    }

    void seedArtist()
    {
        QFETCH(QString, artist);
        QFETCH(QString, expected);
        QCOMPARE(SongRadio::seedArtist(artist), expected);
    }

    void roundsStopOnceTheCountIsReached_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("deepestPlace");
        QTest::newRow("autoplay's 12: one round") << 12 << 1;
        QTest::newRow("20: two rounds") << 20 << 3;
        QTest::newRow("40: three rounds, all there is") << 40 << 5;
    }

    void roundsStopOnceTheCountIsReached()
    {
        QFETCH(int, count);
        QFETCH(int, deepestPlace);
        FakeRecommendationSources fake;
        fill(fake);
        const Track seed = recommendationSong(QStringLiteral("Seed"), QStringLiteral("Seed Artist feat. Guest"), QStringLiteral("spotify"));
        const QList<Track> songs = radio(fake, seed, count);
        QCOMPARE(songs.size(), std::min(count, 3 + 6 * (deepestPlace + 1)));
        // Only the first six similar artists are asked.
        QCOMPARE(fake.callCount(QStringLiteral("songs:")), 7);
        QVERIFY(!fake.calls.contains(QStringLiteral("songs:Seventh")));
        QHash<QString, int> perArtist;
        for (const Track &song : songs) {
            ++perArtist[song.artist];
            if (song.artist == QLatin1String("Seed Artist")) {
                QVERIFY(song.title != QLatin1String("Own 0"));
                QVERIFY(song.title <= QLatin1String("Own 3"));
            } else {
                QVERIFY2(song.title.mid(6).toInt() <= deepestPlace, qPrintable(song.title));
            }
        }
        QVERIFY(perArtist.value(QStringLiteral("Seed Artist")) <= 3);
        QCOMPARE(fake.callCount(QStringLiteral("genre:")), 0);
    }

    void neverTheSeedNorExcludedSongs()
    {
        FakeRecommendationSources fake;
        const Track seed = recommendationSong(QStringLiteral("Seed"), QStringLiteral("Seed Artist"));
        const Track yesterday = recommendationSong(QStringLiteral("Yesterday"), QStringLiteral("Seed Artist"));
        const Track hidden = recommendationSong(QStringLiteral("Hidden"), QStringLiteral("Seed Artist"));
        Track seedElsewhere = seed;
        seedElsewhere.id = QStringLiteral("other-id");
        fake.songsByArtist.insert(QStringLiteral("Seed Artist"),
                                  {recommendationSong(QStringLiteral("First"), QStringLiteral("Seed Artist")), seedElsewhere,
                                   yesterday, hidden, recommendationSong(QStringLiteral("Kept"), QStringLiteral("Seed Artist")),
                                   recommendationSong(QStringLiteral("Kept 2"), QStringLiteral("Seed Artist")),
                                   recommendationSong(QStringLiteral("Kept 3"), QStringLiteral("Seed Artist")),
                                   recommendationSong(QStringLiteral("Fourth"), QStringLiteral("Seed Artist"))});
        const QList<Track> songs = radio(fake, seed, 20, {songKey(yesterday), songKey(hidden)});
        // No similar artists and not an Audius seed: three of the artist's songs after the first.
        QStringList titles = titlesOf(songs);
        titles.sort();
        QCOMPARE(titles, (QStringList{"Kept", "Kept 2", "Kept 3"}));
    }

    void audiusSeedIsToppedUpFromItsGenre()
    {
        FakeRecommendationSources fake;
        Track seed = recommendationSong(QStringLiteral("Seed"), QStringLiteral("Seed Artist"), QStringLiteral("audius"), QStringLiteral("Electronic"));
        fake.songsByArtist.insert(QStringLiteral("Seed Artist"), recommendationSongs(QStringLiteral("Seed Artist"), 3));
        fake.genreTrending.insert(QStringLiteral("Electronic"), recommendationSongs(QStringLiteral("Electro"), 30));
        QList<Track> songs = radio(fake, seed, 12);
        QCOMPARE(songs.size(), 12);
        QVERIFY(fake.calls.contains(QStringLiteral("genre:Electronic")));
        int fromTrending = 0;
        for (const Track &song : songs)
            fromTrending += song.artist == QLatin1String("Electro") ? 1 : 0;
        QCOMPARE(fromTrending, 10);

        // A failed trending list leaves the radio as it was.
        fake.failing.insert(QStringLiteral("genre:Electronic"));
        QCOMPARE(radio(fake, seed, 12).size(), 2);
        // Another source than Audius is never topped up.
        seed.source = QStringLiteral("spotify");
        fake.failing.clear();
        fake.calls.clear();
        QCOMPARE(radio(fake, seed, 12).size(), 2);
        QCOMPARE(fake.callCount(QStringLiteral("genre:")), 0);
    }

    void sameSeedSameOrder()
    {
        FakeRecommendationSources fake;
        fill(fake);
        const Track seed = recommendationSong(QStringLiteral("Seed"), QStringLiteral("Seed Artist"));
        const QStringList first = titlesOf(radio(fake, seed, 40));
        QCOMPARE(titlesOf(radio(fake, seed, 40)), first);
        Track other = seed;
        other.id = QStringLiteral("another id");
        QStringList shuffled = titlesOf(radio(fake, other, 40));
        QVERIFY(shuffled != first);
        QStringList a = first, b = shuffled;
        a.sort();
        b.sort();
        QCOMPARE(a, b);
    }

    void lookupFailuresGiveWhatIsLeft()
    {
        FakeRecommendationSources fake;
        fill(fake);
        fake.failing = {QStringLiteral("similar:Seed Artist")};
        const Track seed = recommendationSong(QStringLiteral("Seed"), QStringLiteral("Seed Artist"));
        QCOMPARE(radio(fake, seed, 40).size(), 3);
        fake.failing = {QStringLiteral("songs:Seed Artist"), QStringLiteral("songs:Like 0")};
        QCOMPARE(radio(fake, seed, 40).size(), 5 * 2 * 3);
    }
};

QTEST_GUILESS_MAIN(SongRadioTest)
#include "song_radio_test.moc"
