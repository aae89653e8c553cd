/*
 * Checks how ChartFeeds turns Spotify chart replies, Apple song feeds and the older iTunes feed
 * format into tracks or into a common JSON shape. Inputs are hand-written JSON text, built by
 * small helpers, parsed into a Boost.JSON object and passed straight to the parser, so no network
 * is involved. Many rows feed in missing, mistyped or stray elements and expect a default or a
 * skipped entry. The converter's expected output uses the same feed, results and field names that
 * the Apple parser tests take as input.
 */
#include "services/charts/chart_feeds.h"

#include <QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace {

// Throws if the text is not valid JSON or its root is not an object, so a malformed fixture stops
// the test before the parser is called. Returning by value matters, because the parsed value is a
// temporary that dies with the statement.
boost::json::object object(const QByteArray &json)
{
    return boost::json::parse(json.toStdString()).as_object();
}

// One Spotify entry with the given pieces; an empty piece is left out of the entry.
QByteArray spotifyEntry(const QByteArray &uri, const QByteArray &data, const QByteArray &extra = QByteArray())
{
    QByteArray metadata = "\"trackUri\":\"" + uri + "\"";
    // The extra piece must be bare members without a leading comma, such as "trackName":"X",
    // because the comma is added here.
    if (!extra.isEmpty())
        metadata += "," + extra;
    QByteArray entry = "{\"trackMetadata\":{" + metadata + "}";
    // The data is spliced in as raw JSON, so a row can supply wrong types. An empty value drops
    // the whole chartEntryData member instead of leaving it present but blank.
    if (!data.isEmpty())
        entry += ",\"chartEntryData\":" + data;
    return entry + "}";
}

// Wraps raw, comma-separated entries in one chart view. The default type and country describe the
// global top tracks chart, so a test names them only when it wants a view that should lose the
// selection. Entries are not checked, which lets a test slip in a stray element such as 7.
QByteArray spotifyChart(const QByteArray &entries, const QByteArray &type = "TOP_TRACK", const QByteArray &country = "GLOBAL")
{
    return "{\"displayChart\":{\"chartMetadata\":{\"dimensions\":{\"chartType\":\"" + type + "\",\"country\":\"" + country
        + "\",\"latestDate\":\"2026-12-24\"}}},\"entries\":[" + entries + "]}";
}

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, if there is one, to fill its table. Columns are matched by name and type at run time, so
// renaming or retyping one must be done in both slots.
class ChartFeedsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spotifyEntriesCarryRankMovement_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("rankChange"); // -999: none
        QTest::addColumn<bool>("isNew");

        // The change is the previous rank minus the current one, so a climb is positive: 12 - 5 =
        // 7.
        QTest::newRow("moved up") << QByteArray("{\"currentRank\":5,\"previousRank\":12,\"entryStatus\":\"MOVED_UP\"}")
                                  << "Global #5" << qint64(7) << false;
        // A re-entry counts as new yet keeps its movement, unlike a new entry.
        QTest::newRow("re-entry") << QByteArray("{\"currentRank\":5,\"previousRank\":12,\"entryStatus\":\"RE_ENTRY\"}")
                                  << "Global #5" << qint64(7) << true;
        // The previous rank is ignored for a new entry; otherwise 9 - 3 would give a change of 6.
        QTest::newRow("new entry") << QByteArray("{\"currentRank\":3,\"previousRank\":9,\"entryStatus\":\"NEW_ENTRY\"}")
                                   << "Global #3" << qint64(-999) << true;
        // A fall is negative: 4 - 20 = -16. The missing entryStatus leaves the new flag false.
        QTest::newRow("moved down") << QByteArray("{\"currentRank\":20,\"previousRank\":4}") << "Global #20" << qint64(-16) << false;
        // A previous rank of 0 means there was none. Taken literally it would give 0 - 8 = -8.
        QTest::newRow("no previous rank") << QByteArray("{\"currentRank\":8,\"previousRank\":0}") << "Global #8" << qint64(-999) << false;
        // Without a rank the place counts from the songs kept so far; one entry before it.
        QTest::newRow("no data") << QByteArray() << "Global #2" << qint64(-999) << false;
        // Values of the wrong type act like absent ones, so the label falls back to the place in
        // the list, as in the row above.
        QTest::newRow("wrong types") << QByteArray("{\"currentRank\":\"x\",\"previousRank\":[1],\"entryStatus\":7}")
                                     << "Global #2" << qint64(-999) << false;
    }

    void spotifyEntriesCarryRankMovement()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, label);
        QFETCH(qint64, rankChange);
        QFETCH(bool, isNew);

        // Putting a valid entry first makes the fallback place 2, which cannot be mistaken for a
        // default of 0 or 1.
        const QByteArray first = spotifyEntry("spotify:track:first", "{\"currentRank\":1}");
        const QByteArray entry = spotifyEntry("spotify:track:abc123", data);
        const QList<Track> songs = ChartFeeds::parseSpotifyChart(
            object("{\"chartEntryViewResponses\":[" + spotifyChart(first + "," + entry) + "]}"), nullptr);
        QCOMPARE(songs.size(), 2);
        const Track &song = songs.at(1);
        QCOMPARE(song.label, label);
        // An empty optional becomes -999, the table's marker for no change, so a real change of 0
        // would still be told apart from none.
        QCOMPARE(song.rankChange.value_or(-999), rankChange);
        QCOMPARE(song.isNew, isNew);
    }

    void spotifyEntryFields()
    {
        const QByteArray full = spotifyEntry("spotify:track:7qiZ", "{\"currentRank\":1}",
            "\"trackName\":\"Night Drive\",\"displayImageUri\":\"https://i.scdn.co/image/ab67616d00001e02ff\","
            "\"artists\":[{\"name\":\"Alpha\",\"spotifyUri\":\"spotify:artist:A1\"},{\"name\":\"Beta\",\"spotifyUri\":\"spotify:artist:B2\"}]");
        const QByteArray bare = spotifyEntry("spotify:track:9zz", "{\"currentRank\":2}");
        // The URI has the right prefix but nothing after it, so no track id can be formed and the
        // entry must be dropped.
        const QByteArray noId = spotifyEntry("spotify:track:", "{\"currentRank\":3}");
        QString week;
        // The second argument is a callback that receives the chart's latestDate. It writes to a
        // local by reference and is checked right after the call, so it has to run before the
        // parser returns.
        const QList<Track> songs = ChartFeeds::parseSpotifyChart(
            object("{\"chartEntryViewResponses\":[" + spotifyChart(full + "," + noId + ",7," + bare) + "]}"),
            [&](const QString &latest) { week = latest; });
        QCOMPARE(week, QStringLiteral("2026-12-24"));
        // Four elements go in; the one without an id and the bare number 7 are dropped, which
        // moves the last entry to index 1.
        QCOMPARE(songs.size(), 2);
        const Track &song = songs.at(0);
        QCOMPARE(song.id, QStringLiteral("sp:7qiZ"));
        QCOMPARE(song.title, QStringLiteral("Night Drive"));
        QCOMPARE(song.artist, QStringLiteral("Alpha, Beta"));
        // All artist names are joined for display, but the id comes from the first artist alone,
        // with its URI prefix removed.
        QCOMPARE(song.artistId, QStringLiteral("A1"));
        QCOMPARE(song.artwork, QStringLiteral("https://i.scdn.co/image/ab67616d00001e02ff"));
        // The large cover is derived from the small one: 00001e02 inside the image name becomes
        // 0000b273, and the rest, including the closing ff, stays.
        QCOMPARE(song.artworkLarge, QStringLiteral("https://i.scdn.co/image/ab67616d0000b273ff"));
        QCOMPARE(song.source, QStringLiteral("spotify"));
        QCOMPARE(song.uri, QStringLiteral("spotify:track:7qiZ"));
        QCOMPARE(song.duration, 0);
        // Missing name, artists and image.
        QCOMPARE(songs.at(1).title, QStringLiteral("Untitled"));
        QCOMPARE(songs.at(1).artist, QString());
        QCOMPARE(songs.at(1).artistId, QString());
        QCOMPARE(songs.at(1).artwork, QString());
        QCOMPARE(songs.at(1).artworkLarge, QString());
    }

    void spotifyChoosesTheGlobalTopTracks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("firstId");

        // Each decoy misses on one count: this one has the right type but another country, the
        // next is global but lists albums. A parser testing only one of the two would pick
        // wrongly.
        const QByteArray local = spotifyChart(spotifyEntry("spotify:track:local", ""), "TOP_TRACK", "IN");
        const QByteArray albums = spotifyChart(spotifyEntry("spotify:track:album", ""), "TOP_ALBUM", "GLOBAL");
        const QByteArray global = spotifyChart(spotifyEntry("spotify:track:global", ""));
        // The wanted view comes last, so taking the first view would fail.
        QTest::newRow("global among others") << "{\"chartEntryViewResponses\":[" + local + "," + albums + "," + global + "]}" << "sp:global";
        // The leading 1 is not a view and is passed over, so the fallback is the first usable
        // view.
        QTest::newRow("none global: the first") << "{\"chartEntryViewResponses\":[1," + local + "," + albums + "]}" << "sp:local";
        QTest::newRow("no views") << QByteArray("{\"chartEntryViewResponses\":[]}") << QString();
        QTest::newRow("views not a list") << QByteArray("{\"chartEntryViewResponses\":{\"a\":1}}") << QString();
        QTest::newRow("entries not a list") << QByteArray("{\"chartEntryViewResponses\":[{\"entries\":\"x\"}]}") << QString();
    }

    void spotifyChoosesTheGlobalTopTracks()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, firstId);
        const QList<Track> songs = ChartFeeds::parseSpotifyChart(object(body), nullptr);
        // The guard is needed because first() must not be called on an empty list; rows that
        // expect no songs compare against an empty string.
        QCOMPARE(songs.isEmpty() ? QString() : songs.first().id, firstId);
    }

    void appleFeedCountsEveryElement()
    {
        const QList<Track> songs = ChartFeeds::parseAppleSongsFeed(object(
            "{\"feed\":{\"results\":["
            "{\"id\":\"111\",\"name\":\"One\",\"artistName\":\"Alpha\",\"artworkUrl100\":\"https://is1.example/a/100x100bb.jpg\"},"
            "\"not a map\","
            "{\"id\":\"333\",\"artistName\":\"No name\"},"
            "{\"id\":444,\"name\":\"Four\"}"
            "]}}"), QStringLiteral("in"), QStringLiteral("India"));
        // Only the first and fourth elements survive: the second is a string and the third has no
        // name.
        QCOMPARE(songs.size(), 2);
        QCOMPARE(songs[0].id, QStringLiteral("chart:in:111"));
        QCOMPARE(songs[0].label, QStringLiteral("India #1"));
        QCOMPARE(songs[0].artist, QStringLiteral("Alpha"));
        QCOMPARE(songs[0].artwork, QStringLiteral("https://is1.example/a/480x480bb.jpg"));
        QCOMPARE(songs[0].artworkLarge, QStringLiteral("https://is1.example/a/1000x1000bb.jpg"));
        QCOMPARE(songs[0].source, QStringLiteral("chart"));
        QVERIFY(!songs[0].rankChange);
        // The numeric id 444 is accepted and turned into text.
        QVERIFY(!songs[0].isNew);
        // The string and the nameless element keep their places.
        QCOMPARE(songs[1].id, QStringLiteral("chart:in:444"));
        QCOMPARE(songs[1].label, QStringLiteral("India #4"));
        QCOMPARE(songs[1].artist, QString());
        QCOMPARE(songs[1].artwork, QString());

        // A container of the wrong kind, at either level, gives an empty list instead of an error.
        QVERIFY(ChartFeeds::parseAppleSongsFeed(object("{\"feed\":{\"results\":{}}}"), "in", "India").isEmpty());
        QVERIFY(ChartFeeds::parseAppleSongsFeed(object("{\"feed\":[]}"), "in", "India").isEmpty());
    }

    // Apple names a cover's size in the last part of its address, not always "100x100bb".
    void appleArtworkOfEveryNaming_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<QString>("artworkLarge");
        const QString base = QStringLiteral("https://is1-ssl.mzstatic.com/image/thumb/Music211/v4/3c/8f/4e/3c8f4e2a-d4b1/196871.jpg/");
        QTest::newRow("square") << base + "100x100bb.jpg" << base + "480x480bb.jpg" << base + "1000x1000bb.jpg";
        // Both sides of the size are replaced, so 100x99 becomes 480x480 and does not keep its
        // proportions.
        QTest::newRow("not quite square") << base + "100x99bb.jpg" << base + "480x480bb.jpg" << base + "1000x1000bb.jpg";
        // Here the size follows a dot inside the file name and ends in -75, which must be kept.
        QTest::newRow("older quality form") << QStringLiteral("https://a5.mzstatic.com/us/r30/Music6/v4/b9/f6/cvrart.100x100-75.jpg")
                                            << QStringLiteral("https://a5.mzstatic.com/us/r30/Music6/v4/b9/f6/cvrart.480x480-75.jpg")
                                            << QStringLiteral("https://a5.mzstatic.com/us/r30/Music6/v4/b9/f6/cvrart.1000x1000-75.jpg");
        QTest::newRow("a picture") << base + "100x100bb.png" << base + "480x480bb.png" << base + "1000x1000bb.png";
        // With no size to replace, both covers fall back to the address as given.
        QTest::newRow("no size part") << QStringLiteral("https://h/cover.gif") << QStringLiteral("https://h/cover.gif")
                                      << QStringLiteral("https://h/cover.gif");
    }

    void appleArtworkOfEveryNaming()
    {
        QFETCH(QString, url);
        const QList<Track> songs = ChartFeeds::parseAppleSongsFeed(
            object(("{\"feed\":{\"results\":[{\"id\":\"1\",\"name\":\"One\",\"artworkUrl100\":\"" + url + "\"}]}}").toUtf8()),
            QStringLiteral("us"), QStringLiteral("US"));
        QCOMPARE(songs.size(), 1);
        // QTEST compares with the column of that name directly, so the two expected values need no
        // QFETCH.
        QTEST(songs[0].artwork, "artwork");
        QTEST(songs[0].artworkLarge, "artworkLarge");
    }

    void legacyFeedConversion_data()
    {
        QTest::addColumn<QByteArray>("legacy");
        QTest::addColumn<QByteArray>("converted");

        // The two images sit under different paths, so the expected /x/ address proves that the
        // second one is used. Its 170x170bb.png ending becomes 100x100bb.jpg, changing the
        // extension as well as the size.
        const QByteArray images = "\"im:image\":[{\"label\":\"https://is1.example/55x55bb.png\"},{\"label\":\"https://is1.example/x/170x170bb.png\"}]";
        // The id is taken from the im:id attribute, not from the link in the label.
        QTest::newRow("list") << "{\"feed\":{\"entry\":[{\"im:name\":{\"label\":\"One\"},\"im:artist\":{\"label\":\"Alpha\"}," + images
                + ",\"id\":{\"label\":\"https://music.apple.com/us/song/1\",\"attributes\":{\"im:id\":\"111\"}}}]}}"
                              << QByteArray("{\"feed\":{\"results\":[{\"id\":\"111\",\"name\":\"One\",\"artistName\":\"Alpha\","
                                            "\"artworkUrl100\":\"https://is1.example/x/100x100bb.jpg\"}]}}");
        // A lone entry arrives as an object and is treated as a list of one. The name stands in
        // for the missing id, and the other absent fields become empty strings.
        QTest::newRow("single entry as a map, no id, no images")
            << QByteArray("{\"feed\":{\"entry\":{\"im:name\":{\"label\":\"Solo\"}}}}")
            << QByteArray("{\"feed\":{\"results\":[{\"id\":\"Solo\",\"name\":\"Solo\",\"artistName\":\"\",\"artworkUrl100\":\"\"}]}}");
        // Dropped here are an empty name, a bare number and a name that is plain text where an
        // object with a label is expected.
        QTest::newRow("nameless and broken entries skipped")
            << QByteArray("{\"feed\":{\"entry\":[{\"im:name\":{\"label\":\"\"}},3,{\"im:name\":\"flat\"},{\"im:name\":{\"label\":\"Kept\"},\"im:image\":[]}]}}")
            << QByteArray("{\"feed\":{\"results\":[{\"id\":\"Kept\",\"name\":\"Kept\",\"artistName\":\"\",\"artworkUrl100\":\"\"}]}}");
        QTest::newRow("a cover that is not square")
            << QByteArray("{\"feed\":{\"entry\":[{\"im:name\":{\"label\":\"A\"},\"im:image\":[{\"label\":\"https://h/a/170x168bb.png\"}]}]}}")
            << QByteArray("{\"feed\":{\"results\":[{\"id\":\"A\",\"name\":\"A\",\"artistName\":\"\",\"artworkUrl100\":\"https://h/a/100x100bb.jpg\"}]}}");
        // The size text sits in the middle of the path, so the address passes through unchanged.
        QTest::newRow("only a final size is replaced")
            << QByteArray("{\"feed\":{\"entry\":[{\"im:name\":{\"label\":\"A\"},\"im:image\":[{\"label\":\"https://h/60x60bb.jpg/x.gif\"}]}]}}")
            << QByteArray("{\"feed\":{\"results\":[{\"id\":\"A\",\"name\":\"A\",\"artistName\":\"\",\"artworkUrl100\":\"https://h/60x60bb.jpg/x.gif\"}]}}");
        QTest::newRow("no entries") << QByteArray("{\"feed\":{\"entry\":\"x\"}}") << QByteArray("{\"feed\":{\"results\":[]}}");
        // Even without a feed the result keeps its full shape with an empty list.
        QTest::newRow("no feed") << QByteArray("{}") << QByteArray("{\"feed\":{\"results\":[]}}");
    }

    void legacyFeedConversion()
    {
        QFETCH(QByteArray, legacy);
        QFETCH(QByteArray, converted);
        // The serialized text is compared byte for byte, so the order in which the converter adds
        // its members matters too.
        QCOMPARE(QByteArray::fromStdString(boost::json::serialize(ChartFeeds::convertItunesSongsFeed(object(legacy)))), converted);
    }

    void countryTable()
    {
        const auto &countries = ChartFeeds::countries();
        // Order is part of what is checked here: adding, removing or moving a country means
        // updating the count and the fixed positions below.
        QCOMPARE(countries.size(), 24);
        QCOMPARE(countries.first().code, QStringLiteral("in"));
        QCOMPARE(countries.at(1).code, QStringLiteral("us"));
        QCOMPARE(countries.at(18).name, QStringLiteral("Türkiye"));
        QCOMPARE(countries.last().code, QStringLiteral("ar"));
    }
};

// Runs the tests under a core application without a GUI. The moc include after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ChartFeedsTest)
#include "chart_feeds_test.moc"
