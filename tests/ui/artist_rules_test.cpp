// The artist page's rules without a window: which shelf a release goes on and which is the latest,
// the texts of its cards, tiles and header, how the top songs and the top row share the width, how
// "Shuffle" orders the songs, the "About" block's content, and the collapsing header's geometry.

#include "core/records/listen_event.h"
#include "services/metadata/metadata_endpoints.h"
#include "support/records/test_records.h"
#include "ui/artist/artist_about.h"
#include "ui/artist/artist_rules.h"
#include "ui/artist/collapsing_header_state.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// A release of the Audius catalogue as the loader lists it.
Collection release(const QString &id, bool isAlbum, const QString &albumType, const QString &date,
                   const QString &year = QString(), qint64 trackCount = 0)
{
    const CollectionFields fields{.name = QStringLiteral("Release ") + id, .source = QStringLiteral("audius"), .tracks = trackCount};
    Collection collection = isAlbum ? testAlbum(id, fields) : testPlaylist(id, fields);
    collection.albumType = albumType;
    collection.date = date;
    collection.year = year;
    return collection;
}

QStringList idsOf(const QList<Collection> &releases)
{
    QStringList ids;
    for (const Collection &collection : releases)
        ids << collection.id;
    return ids;
}

Track song(int number, const QString &artist = QStringLiteral("Nova"))
{
    return testSong(QStringLiteral("s%1").arg(number), {.title = QStringLiteral("Song %1").arg(number), .artist = artist});
}

ListenEvent listen(const Track &track)
{
    return ListenEvent{track, QDateTime::currentDateTime(), 60'000, true};
}

} // namespace

class ArtistRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releasesGoOnTheirShelvesOnce()
    {
        const QList<Collection> releases{
            release("a1", true, "album", "2021-05-01"), release("p1", false, "", "2026-01-01"),
            release("s1", true, "single", "", "2022"), release("c1", true, "compilation", ""),
            release("a2", true, "album", "2023-01-10"), release("e1", true, "", "2020"),
            // The source listed this album twice: it shows once, where it came first.
            release("a1", true, "single", "2021-05-01")};
        const ArtistRules::Shelves shelves = ArtistRules::sortReleases(releases);
        QCOMPARE(idsOf(shelves.albums), (QStringList{"a1", "c1", "a2", "e1"}));
        QCOMPARE(idsOf(shelves.singles), QStringList{"s1"});
        QCOMPARE(idsOf(shelves.playlists), QStringList{"p1"});
        // Newest album or single by its date's text (the year's without one); playlists only count
        // when there is nothing else.
        QVERIFY(shelves.latest);
        QCOMPARE(shelves.latest->id, QStringLiteral("a2"));

        const ArtistRules::Shelves onlyPlaylists =
            ArtistRules::sortReleases({release("p1", false, "", "2020-01-01"), release("p2", false, "", "2026-01-01")});
        QCOMPARE(onlyPlaylists.latest->id, QStringLiteral("p1"));
        QVERIFY(!ArtistRules::sortReleases({}).latest);

        // The same id from another source is another release.
        Collection spotifyCopy = release("a1", true, "album", "2021");
        spotifyCopy.source = QStringLiteral("spotify");
        QCOMPARE(ArtistRules::sortReleases({release("a1", true, "album", ""), spotifyCopy}).albums.size(), 2);
    }

    void suggestionsShowOnce()
    {
        const QList<SimilarArtist> suggestions{
            {QStringLiteral("Marrow & Moss"), QString(), QStringLiteral("x7Pq2"), QStringLiteral("audius")},
            {QStringLiteral("Marrow & Moss"), QString(), QStringLiteral("x7Pq2"), QStringLiteral("audius")},
            {QStringLiteral("Kite Hours"), QString(), QString(), QString()},
            {QStringLiteral("kite hours "), QString(), QString(), QString()},
            {QStringLiteral("  "), QString(), QString(), QString()},
            {QStringLiteral("Kite Hours"), QString(), QStringLiteral("k1"), QStringLiteral("audius")}};
        const QList<SimilarArtist> distinct = ArtistRules::distinctSuggestions(suggestions);
        QStringList keys;
        for (const SimilarArtist &artist : distinct)
            keys << artist.name + QLatin1Char('/') + artist.id;
        QCOMPARE(keys, (QStringList{"Marrow & Moss/x7Pq2", "Kite Hours/", "Kite Hours/k1"}));
    }

    void releaseDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a day") << "2024-03-05" << "5 Mar 2024";
        QTest::newRow("with a time") << "2023-12-31T22:10:00Z" << "31 Dec 2023";
        QTest::newRow("a year") << "2024" << "2024";
        QTest::newRow("a month") << "2024-03" << "2024-03";
        QTest::newRow("not a date") << "Mon Sep 23 2019" << "Mon Sep 23 2019";
        QTest::newRow("no such day") << "2024-02-30" << "2024-02-30";
        QTest::newRow("empty") << "" << "";
    }

    void releaseDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ArtistRules::formatReleaseDate(text), shown);
    }

    void releaseTexts_data()
    {
        QTest::addColumn<Collection>("collection");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("latestSubtitle");
        QTest::addColumn<QString>("cardSubtitle");
        QTest::newRow("single of 3") << release("s", true, "single", "2024-03-05", "2024", 3) << "5 MAR 2024"
                                     << "Single  ·  3 songs" << "Album · 2024 · 3 songs";
        QTest::newRow("EP of 4") << release("e", true, "single", "", "2024", 4) << "2024" << "EP  ·  4 songs"
                                 << "Album · 2024 · 4 songs";
        QTest::newRow("single of 1") << release("s", true, "single", "", "", 1) << "NEW" << "Single  ·  1 song"
                                     << "Album · 1 songs";
        QTest::newRow("single of none") << release("s", true, "single", "", "", 0) << "NEW" << "Single" << "Album";
        QTest::newRow("album") << release("a", true, "album", "2023-01-10", "2023", 12) << "10 JAN 2023"
                               << "Album  ·  12 songs" << "Album · 2023 · 12 songs";
        QTest::newRow("empty playlist") << release("p", false, "", "", "", 0) << "NEW" << "Playlist"
                                        << "Playlist · 0 songs";
        Collection spotifyPlaylist = release("p", false, "", "", "", 7);
        spotifyPlaylist.source = QStringLiteral("spotify");
        spotifyPlaylist.artist = QStringLiteral("Curator");
        QTest::newRow("Spotify playlist") << spotifyPlaylist << "NEW" << "Playlist  ·  7 songs"
                                          << "Playlist · 7 songs · Curator";
        Collection audiusPlaylist = spotifyPlaylist;
        audiusPlaylist.source = QStringLiteral("audius");
        QTest::newRow("Audius playlist") << audiusPlaylist << "NEW" << "Playlist  ·  7 songs" << "Playlist · 7 songs";
    }

    void releaseTexts()
    {
        QFETCH(Collection, collection);
        QFETCH(QString, label);
        QFETCH(QString, latestSubtitle);
        QFETCH(QString, cardSubtitle);
        QCOMPARE(ArtistRules::latestReleaseLabel(collection), label);
        QCOMPARE(ArtistRules::latestReleaseSubtitle(collection), latestSubtitle);
        QCOMPARE(ArtistRules::releaseCardSubtitle(collection), cardSubtitle);
    }

    void headerAndTileTexts()
    {
        Artist artist;
        QCOMPARE(ArtistRules::headerStats(artist), QStringList());
        artist.followers = 2'400'000;
        artist.location = QStringLiteral("synthpop · dream pop");
        artist.trackCount = 42;
        QCOMPARE(ArtistRules::headerStats(artist),
                 (QStringList{"2.4M followers", "synthpop · dream pop", "42 songs"}));

        Track track = song(1, QStringLiteral("Nova, Guest"));
        QCOMPARE(ArtistRules::topSongSubtitle(track), QStringLiteral("Nova, Guest"));
        track.genre = QStringLiteral("Electronic");
        QCOMPARE(ArtistRules::topSongSubtitle(track), QStringLiteral("Electronic"));
        track.plays = 91234;
        QCOMPARE(ArtistRules::topSongSubtitle(track), QStringLiteral("91K plays"));

        // The header's shade: the accent mixed 62 % toward (21, 17, 26).
        const QColor shade = ArtistRules::shadeOf(QColor(255, 255, 255));
        QCOMPARE(shade.red(), qRound(255 + (21 - 255) * 0.62));
        QCOMPARE(shade.blue(), qRound(255 + (26 - 255) * 0.62));
    }

    void topSongsFillTheirColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("firsts");
        QTest::addColumn<QList<int>>("ends");
        QTest::newRow("7 songs at 800 px") << 800.0 << 7 << QList<int>{0, 4} << QList<int>{4, 7};
        QTest::newRow("7 songs at 700 px") << 700.0 << 7 << QList<int>{0} << QList<int>{5};
        QTest::newRow("12 songs, two columns") << 761.0 << 12 << QList<int>{0, 5} << QList<int>{5, 10};
        QTest::newRow("exactly 760 px") << 760.0 << 12 << QList<int>{0} << QList<int>{5};
        QTest::newRow("one song, two columns") << 900.0 << 1 << QList<int>{0, 1} << QList<int>{1, 1};
    }

    void topSongsFillTheirColumns()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(QList<int>, firsts);
        QFETCH(QList<int>, ends);
        const int columns = ArtistRules::topSongColumnsFor(width);
        QCOMPARE(columns, int(firsts.size()));
        for (int column = 0; column < columns; ++column) {
            const auto [first, last] = ArtistRules::topSongColumnRange(count, columns, column);
            QCOMPARE(first, firsts.at(column));
            QCOMPARE(last, ends.at(column));
        }
    }

    void theTopRowSharesTheWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("songs");
        QTest::addColumn<bool>("latest");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("cardWidth");
        QTest::newRow("nothing") << 1200.0 << false << false << int(ArtistRules::TopRow::None) << 0.0;
        QTest::newRow("only the card") << 1200.0 << false << true << int(ArtistRules::TopRow::CardOnly) << 380.0;
        QTest::newRow("only the songs") << 1200.0 << true << false << int(ArtistRules::TopRow::GridOnly) << 0.0;
        QTest::newRow("both at 980 px") << 980.0 << true << true << int(ArtistRules::TopRow::Stacked) << 400.0;
        QTest::newRow("both at 980.5 px") << 980.5 << true << true << int(ArtistRules::TopRow::Side) << 340.0;
    }

    void theTopRowSharesTheWidth()
    {
        QFETCH(double, width);
        QFETCH(bool, songs);
        QFETCH(bool, latest);
        QFETCH(int, row);
        QFETCH(double, cardWidth);
        const ArtistRules::TopRow layout = ArtistRules::topRowOf(width, songs, latest);
        QCOMPARE(int(layout), row);
        QCOMPARE(ArtistRules::latestCardWidth(layout), cardWidth);
    }

    void shuffleKeepsEverySong()
    {
        QList<Track> songs;
        for (int i = 0; i < 8; ++i)
            songs << song(i);
        QRandomGenerator random(7);
        QSet<QString> firsts;
        for (int run = 0; run < 200; ++run) {
            const QList<Track> shuffled = ArtistRules::shuffled(songs, random);
            QCOMPARE(shuffled.size(), songs.size());
            QSet<QString> ids;
            for (const Track &track : shuffled)
                ids.insert(track.id);
            QCOMPARE(ids.size(), songs.size());
            firsts.insert(shuffled.first().id);
        }
        // Every song can come first, including the one that already did.
        QCOMPARE(firsts.size(), songs.size());
        QCOMPARE(ArtistRules::shuffled({song(1)}, random).first().id, QStringLiteral("s1"));
        QVERIFY(ArtistRules::shuffled({}, random).isEmpty());
    }

    void aboutPrefersTheArtistsOwnBio()
    {
        Artist artist;
        artist.name = QStringLiteral("Nova");
        const ArtistSummary summary{QString(500, QLatin1Char('x')),
                                    MetadataEndpoints::wikipedia().resolved(QUrl("/wiki/Nova")).toString()};

        // No bio: the summary and its page, two columns only on a wide page.
        ArtistAbout about = ArtistAbout::build(artist, summary, {});
        QCOMPARE(about.bio.size(), 500);
        QCOMPARE(about.wikiAddress, summary.pageUrl);
        QVERIFY(about.hasMoreLink());
        QVERIFY(about.twoColumnsAt(900));
        QVERIFY(!about.twoColumnsAt(820));

        // Its own bio: no encyclopedia link.
        artist.bio = QStringLiteral("Late-night synths.");
        about = ArtistAbout::build(artist, summary, {});
        QCOMPARE(about.bio, artist.bio);
        QVERIFY(about.wikiAddress.isEmpty());

        // The lengths where "More" and the second column start.
        artist.bio = QString(320, QLatin1Char('b'));
        QVERIFY(!ArtistAbout::build(artist, std::nullopt, {}).hasMoreLink());
        artist.bio = QString(321, QLatin1Char('b'));
        QVERIFY(ArtistAbout::build(artist, std::nullopt, {}).hasMoreLink());
        artist.bio = QString(380, QLatin1Char('b'));
        QVERIFY(!ArtistAbout::build(artist, std::nullopt, {}).twoColumnsAt(5000));
        artist.bio = QString(381, QLatin1Char('b'));
        QVERIFY(ArtistAbout::build(artist, std::nullopt, {}).twoColumnsAt(821));

        // Nothing to tell: the chips alone.
        artist.bio.clear();
        QVERIFY(ArtistAbout::build(artist, std::nullopt, {}).bio.isEmpty());
    }

    void aboutLinksOnlyToTheEncyclopedia_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kept");
        const QUrl wiki = MetadataEndpoints::wikipedia();
        QTest::newRow("its page") << wiki.resolved(QUrl("/wiki/Nova")).toString() << true;
        QUrl plain = wiki.resolved(QUrl("/wiki/Nova"));
        plain.setScheme(QStringLiteral("http"));
        QTest::newRow("its page over http") << plain.toString() << true;
        QTest::newRow("another site") << "https://example.com/wiki/Nova" << false;
        QTest::newRow("a look-alike host") << "https://" + wiki.host() + ".example.com/wiki/Nova" << false;
        QTest::newRow("another scheme") << "file://" + wiki.host() + "/etc/passwd" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
        QTest::newRow("none") << "" << false;
    }

    void aboutLinksOnlyToTheEncyclopedia()
    {
        QFETCH(QString, address);
        QFETCH(bool, kept);
        Artist artist;
        artist.name = QStringLiteral("Nova");
        const ArtistAbout about = ArtistAbout::build(artist, ArtistSummary{QStringLiteral("A band."), address}, {});
        QCOMPARE(about.wikiAddress, kept ? address : QString());
        QCOMPARE(about.bio, QStringLiteral("A band."));
    }

    void aboutChipsEndWithTheUsersOwnPlays()
    {
        Artist audius;
        audius.name = QStringLiteral("Nova");
        audius.followers = 48210;
        audius.trackCount = 7;
        audius.location = QStringLiteral("Lisbon");
        const auto chips = [](const ArtistAbout &about) {
            QStringList texts;
            for (const ArtistAbout::Chip &chip : about.chips)
                texts << chip.icon + QLatin1Char('|') + chip.value + QLatin1Char('|') + chip.label + (chip.compact ? "|compact" : "");
            return texts;
        };
        QCOMPARE(chips(ArtistAbout::build(audius, std::nullopt, {})),
                 (QStringList{"people|48K|followers", "music-note|7|songs", "place|Lisbon|based in|compact",
                              "headphones|Not yet|by you, on this computer|compact"}));

        // One listen of the artist (the first artist of a shared credit counts), others don't.
        const QList<ListenEvent> once{listen(song(1, QStringLiteral("nova feat. Guest"))), listen(song(2, QStringLiteral("Other")))};
        QCOMPARE(chips(ArtistAbout::build(audius, std::nullopt, once)).last(),
                 QStringLiteral("headphones|1 play|by you · most: Song 1"));
        const QList<ListenEvent> several{listen(song(1)), listen(song(2)), listen(song(2)), listen(song(3))};
        QCOMPARE(chips(ArtistAbout::build(audius, std::nullopt, several)).last(),
                 QStringLiteral("headphones|4 plays|by you · most: Song 2"));

        // A Spotify artist's location is its genres.
        Artist spotify;
        spotify.name = QStringLiteral("Nova");
        spotify.source = QStringLiteral("spotify");
        spotify.location = QStringLiteral("synthpop · dream pop");
        QCOMPARE(chips(ArtistAbout::build(spotify, std::nullopt, {})).first(),
                 QStringLiteral("tag|synthpop · dream pop|genres|compact"));
    }

    void theHeaderCollapsesOverTheScrollRange_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("background");
        QTest::addColumn<double>("foreground");
        QTest::addColumn<bool>("collapsed");
        QTest::newRow("top") << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("100 px") << 100.0 << 35.0 << -8.0 << false;
        QTest::newRow("310 px") << 310.0 << 108.5 << -24.8 << false;
        QTest::newRow("311 px") << 311.0 << 108.85 << -24.88 << true;
        QTest::newRow("far down") << 2000.0 << 700.0 << -160.0 << true;
    }

    void theHeaderCollapsesOverTheScrollRange()
    {
        QFETCH(double, offset);
        QFETCH(double, background);
        QFETCH(double, foreground);
        QFETCH(bool, collapsed);
        CollapsingHeaderState header;
        header.setScrollOffset(offset);
        QVERIFY(qFuzzyCompare(1 + header.backgroundShift(), 1 + background));
        QVERIFY(qFuzzyCompare(1 + header.foregroundShift(), 1 + foreground));
        QCOMPARE(header.collapsed(), collapsed);
    }

    void theHeaderTellsOnlyOfChanges()
    {
        CollapsingHeaderState header;
        QSignalSpy moved(&header, &CollapsingHeaderState::scrollOffsetChanged);
        QSignalSpy flipped(&header, &CollapsingHeaderState::collapsedChanged);
        for (const double offset : {0.0, 50.0, 50.0, 310.0, 311.0, 400.0, 311.0, 310.0, 0.0})
            header.setScrollOffset(offset);
        QCOMPARE(moved.count(), 7);
        // Down past 310 once, and back up once.
        QCOMPARE(flipped.count(), 2);
        QVERIFY(!header.collapsed());
    }
};


QTEST_GUILESS_MAIN(ArtistRulesTest)
#include "artist_rules_test.moc"
