/*
 * Checks rankForYou(), which picks up to 30 songs for a mix from weighted candidates. The tests
 * feed it made-up candidates and a seeded generator, then check the picks for limits per artist
 * and per reason, exclusions, repeatable order and the moving down of songs shown lately. As the
 * choice is random, rules that must hold for every draw are checked over several seeds.
 */
#include "core/records/song_keys.h"
#include "services/recommendations/rank_for_you.h"

#include "support/fakes/recommendations/fake_recommendation_sources.h"

#include <QTest>

namespace {

// The moreFrom flag is passed apart from the reason text, so a caller has to keep the two in step:
// "More from ..." goes with true.
MixCandidate candidate(const Track &track, double weight, const QString &reason, bool moreFrom, int rank)
{
    return MixCandidate{track, weight, reason, moreFrom, rank};
}

// 24 artists with 5 songs each; every third artist is a top artist ("More from"), ranks cycle.
QList<MixCandidate> syntheticCandidates()
{
    // Gives 24 * 5 = 120 regular songs plus the two appended below. Weights fall from 1.0 for
    // artist 0 to 0.31 for artist 23. The later copy of "Song 0" weighs 1.0 against 0.97 for the
    // first one, so picking the heavier copy would show up as the reason "Like Copy".
    QList<MixCandidate> candidates;
    for (int a = 0; a < 24; ++a) {
        const QString artist = QStringLiteral("Artist %1").arg(a);
        const bool top = a % 3 == 0;
        for (int s = 0; s < 5; ++s) {
            const Track song = recommendationSong(QStringLiteral("Song %1").arg(s), artist);
            candidates.append(candidate(song, 1.0 - 0.03 * a, top ? QStringLiteral("More from ") + artist
                                                                  : QStringLiteral("Like Someone"),
                                        top, (s * 3 + a) % 11));
        }
    }
    // A second, later copy of a song: the first one's reason must win.
    candidates.append(candidate(recommendationSong(QStringLiteral("Song 0"), QStringLiteral("Artist 1")), 1.0,
                                QStringLiteral("Like Copy"), false, 0));
    // Featured artists count for their primary artist.
    candidates.append(candidate(recommendationSong(QStringLiteral("Duet"), QStringLiteral("Artist 2 feat. Guest")), 1.0,
                                QStringLiteral("Like Duet"), false, 0));
    return candidates;
}

// Keeps the order of the tracks, so comparing two results compares their order as well as their
// songs.
QStringList keysOf(const QList<Track> &tracks)
{
    QStringList keys;
    for (const Track &track : tracks)
        keys.append(songKey(track));
    return keys;
}

} // namespace

class RankForYouTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picksKeepEveryLimitAndExclusion()
    {
        const QList<MixCandidate> candidates = syntheticCandidates();
        // Disliked artists are given as primary artist keys, in lower case, while the candidates
        // spell them "Artist 4" and "Artist 7".
        const QSet<QString> disliked{QStringLiteral("artist 4"), QStringLiteral("artist 7")};
        const QSet<QString> excluded{songKey(recommendationSong(QStringLiteral("Song 1"), QStringLiteral("Artist 0"))),
                                     songKey(recommendationSong(QStringLiteral("Song 2"), QStringLiteral("Artist 3")))};
        for (quint64 seed = 1; seed <= 20; ++seed) {
            std::mt19937_64 random(seed);
            const QList<Track> picks = rankForYou(candidates, disliked, excluded, {}, {}, random);
            // A full mix is within reach despite the limits: 14 artists outside the top ones
            // remain after the dislikes, giving 28 songs at two each, and up to 9 "More from"
            // songs come on top.
            QCOMPARE(picks.size(), 30);
            QHash<QString, int> perArtist;
            int moreFrom = 0;
            QSet<QString> keys;
            for (const Track &pick : picks) {
                const QString key = songKey(pick);
                QVERIFY2(!keys.contains(key), qPrintable(key));
                keys.insert(key);
                QVERIFY(!excluded.contains(key));
                const QString artist = primaryArtistKey(pick.artist);
                QVERIFY(!disliked.contains(artist));
                // A missing entry starts at 0, so the third song of an artist fails here. "Artist
                // 2 feat. Guest" counts towards Artist 2.
                QVERIFY(++perArtist[artist] <= 2);
                QVERIFY(!pick.label.isEmpty());
                QVERIFY(!pick.isNew);
                if (pick.label.startsWith(QLatin1String("More from ")))
                    ++moreFrom;
                QVERIFY(pick.label != QLatin1String("Like Copy"));
            }
            QVERIFY(moreFrom <= 9);
        }
    }

    void moreFromIsCappedAtNine()
    {
        // Only top-artist songs, 20 artists: the cap, not the artist limit, ends the mix.
        QList<MixCandidate> candidates;
        // Two songs from each of 20 artists would allow 40, more than a full mix of 30, so a
        // result of 9 can only come from the "More from" cap.
        for (int a = 0; a < 20; ++a) {
            for (int s = 0; s < 3; ++s)
                candidates.append(candidate(recommendationSong(QString::number(s), QStringLiteral("Top %1").arg(a)), 1.0,
                                            QStringLiteral("More from Top"), true, s));
        }
        std::mt19937_64 random(7);
        QCOMPARE(rankForYou(candidates, {}, {}, {}, {}, random).size(), 9);
    }

    void sameInputGivesSameOrder()
    {
        const QList<MixCandidate> candidates = syntheticCandidates();
        // Each call gets its own generator because drawing numbers advances its state; a shared
        // one would give the second call different numbers.
        std::mt19937_64 first(42);
        std::mt19937_64 second(42);
        std::mt19937_64 other(43);
        const QStringList a = keysOf(rankForYou(candidates, {}, {}, {}, {}, first));
        QCOMPARE(keysOf(rankForYou(candidates, {}, {}, {}, {}, second)), a);
        // A different seed must change the order, which shows that the generator really takes part
        // in the ranking.
        QVERIFY(keysOf(rankForYou(candidates, {}, {}, {}, {}, other)) != a);
    }

    void movedDown_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<double>("penalty");
        QTest::newRow("in the mix being replaced") << true << 0.0;
        QTest::newRow("shown today (penalty 1)") << false << 1.0;
        QTest::newRow("shown 2 days ago, twice (penalty 0.6)") << false << 0.6;
    }

    void movedDown()
    {
        // 31 equal candidates of distinct artists: the one moved down is the one left out.
        QFETCH(bool, current);
        QFETCH(double, penalty);
        QList<MixCandidate> candidates;
        // The artists are distinct and no candidate is "More from", so neither limit drops a song;
        // 31 candidates for 30 places leave out exactly one.
        for (int a = 0; a < 31; ++a)
            candidates.append(candidate(recommendationSong(QStringLiteral("Song"), QStringLiteral("Artist %1").arg(a)), 1.0,
                                        QStringLiteral("Like X"), false, 0));
        // All candidates are equal, so the choice of index 5 has no meaning of its own.
        const QString marked = songKey(candidates.at(5).track);
        QHash<QString, double> penalties;
        if (penalty > 0)
            penalties.insert(marked, penalty);
        const QSet<QString> currentKeys = current ? QSet<QString>{marked} : QSet<QString>{};
        // Were the marked song not moved down, chance would decide which one is left out, and over
        // ten seeds it would very likely appear in some mix.
        for (quint64 seed = 1; seed <= 10; ++seed) {
            std::mt19937_64 random(seed);
            const QStringList picks = keysOf(rankForYou(candidates, {}, {}, penalties, currentKeys, random));
            QCOMPARE(picks.size(), 30);
            QVERIFY(!picks.contains(marked));
        }
    }

    void emptyWhenEverythingIsExcluded()
    {
        const QList<MixCandidate> candidates{candidate(recommendationSong(QStringLiteral("A"), QStringLiteral("B")), 1.0,
                                                       QStringLiteral("Like B"), false, 0)};
        std::mt19937_64 random(1);
        // The disliked key "b" matches the artist "B". With no candidate left the result is an
        // empty list.
        QVERIFY(rankForYou(candidates, {QStringLiteral("b")}, {}, {}, {}, random).isEmpty());
    }
};

QTEST_GUILESS_MAIN(RankForYouTest)
#include "rank_for_you_test.moc"
