/*
 * Pins down how the records are read from and written to JSON, and how songs and artists are
 * reduced to keys for comparison. Most tests are tables: a _data function lists inputs with their
 * expected results, and the function of the same name runs once for each row. Writing is compared
 * as exact text, so the order of keys and the fields left out count as part of the format. Reading
 * is tried with wrong types, missing fields and extreme numbers, and round trips show what
 * survives and what lives in memory only.
 */
#include "core/records/collection.h"
#include "core/records/followed_artist.h"
#include "core/records/json_fields.h"
#include "core/records/listen_event.h"
#include "core/records/song_keys.h"
#include "core/records/track.h"

#include <QTest>

#include <boost/json.hpp>

#include <limits>

namespace {

// Throws on text that is not valid JSON, so a mistyped row fails here and does not pass for a
// lenient read.
boost::json::value parse(const char *text)
{
    return boost::json::parse(text);
}

// Comparing the written text also checks the order of the keys, which comparing JSON objects would
// not.
QString jsonText(const boost::json::value &value)
{
    return QString::fromStdString(JsonFields::compact(value));
}

// Fills the fields that are written to JSON and leaves `label`, `rankChange` and `isNew` alone.
// The play count is past 32 bits on purpose, so a narrower type on the way would show.
Track fullTrack()
{
    Track track;
    track.id = QStringLiteral("sp:1");
    track.title = QStringLiteral("Song");
    track.artist = QStringLiteral("Alpha feat. Beta");
    track.artistId = QStringLiteral("a1");
    track.artwork = QStringLiteral("img-s.jpg");
    track.artworkLarge = QStringLiteral("img-l.jpg");
    track.duration = 215;
    track.plays = 1234567890123;
    track.genre = QStringLiteral("Pop");
    track.source = QStringLiteral("spotify");
    track.uri = QStringLiteral("spotify:track:1");
    return track;
}

} // namespace

class RecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first artist is what stands before the first separator. A comma or ampersand separates
    // anywhere, but feat, ft, x and and only as words of their own, in either case.
    void primaryArtistKeySplitsAtTheSeparators_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("key");
        QTest::newRow("comma") << "Alpha, Beta" << "alpha";
        QTest::newRow("ampersand") << "Alpha & Beta" << "alpha";
        QTest::newRow("ampersand without blanks") << "Alpha&Beta" << "alpha";
        QTest::newRow("feat.") << "Alpha feat. Beta" << "alpha";
        QTest::newRow("feat") << "Alpha feat Beta" << "alpha";
        QTest::newRow("FT upper case") << "Alpha FT Beta" << "alpha";
        QTest::newRow("ft.") << "Alpha ft. Beta" << "alpha";
        QTest::newRow("x") << "Alpha x Beta" << "alpha";
        QTest::newRow("X upper case") << "Alpha X Beta" << "alpha";
        QTest::newRow("x inside a word") << "Alphax Beta" << "alphax beta";
        // "Sandy" itself contains "and": a plain text search would cut it to "s".
        QTest::newRow("and") << "Sandy and Co" << "sandy";
        QTest::newRow("AND upper case") << "Sandy AND Co" << "sandy";
        QTest::newRow("and inside a word") << "Band Aid" << "band aid";
        QTest::newRow("featuring is not feat") << "Alpha featuring Beta" << "alpha featuring beta";
        // Nothing stands before the comma, so the key is empty and the search does not go on to
        // the next name.
        QTest::newRow("leading separator") << ", Alpha" << "";
        QTest::newRow("empty") << "" << "";
        // The Å shows that lower-casing has to work beyond ASCII.
        QTest::newRow("trim and lower case") << "  ÅSA Nova  " << "åsa nova";
    }

    void primaryArtistKeySplitsAtTheSeparators()
    {
        QFETCH(QString, artist);
        QFETCH(QString, key);
        QCOMPARE(primaryArtistKey(artist), key);
    }

    void songKeyIgnoresCaseBlanksAndFeaturedArtists()
    {
        Track a;
        a.title = QStringLiteral("Song");
        a.artist = QStringLiteral("Alpha");
        Track b;
        b.title = QStringLiteral("  song ");
        b.artist = QStringLiteral("ALPHA feat. Beta");
        QCOMPARE(songKey(a), QStringLiteral("song|alpha"));
        // "  song " is trimmed to "song", and "ALPHA feat. Beta" is cut and lowered to "alpha", so
        // both tracks give "song|alpha".
        QCOMPARE(songKey(b), songKey(a));

        Track noArtist;
        noArtist.title = QStringLiteral("Solo");
        // The bar stays when there is no artist, so the title can still be told apart from the
        // artist part.
        QCOMPARE(songKey(noArtist), QStringLiteral("solo|"));
    }

    void trackJsonKeepsOrderAndOmitsDefaults_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("json");
        // Has no closing brace: each row adds the source and uri it expects, and then closes the
        // object.
        const QString common = QString::fromUtf8(R"({"id":"sp:1","title":"Song","artist":"Alpha feat. Beta","artistId":"a1","artwork":"img-s.jpg","artworkLarge":"img-l.jpg","duration":215,"plays":1234567890123,"genre":"Pop")");
        QTest::newRow("spotify with uri") << "spotify" << "spotify:track:1" << common + R"(,"source":"spotify","uri":"spotify:track:1"})";
        // "audius" is what a missing source is read as, so it can be left out without loss. An
        // empty uri is left out too.
        QTest::newRow("audius without uri") << "audius" << "" << common + "}";
        QTest::newRow("audius with uri") << "audius" << "audius:9" << common + R"(,"uri":"audius:9"})";
        QTest::newRow("chart without uri") << "chart" << "" << common + R"(,"source":"chart"})";
    }

    void trackJsonKeepsOrderAndOmitsDefaults()
    {
        QFETCH(QString, source);
        QFETCH(QString, uri);
        QFETCH(QString, json);
        Track track = fullTrack();
        track.source = source;
        track.uri = uri;
        // These three are set so that the expected text, which lacks them, proves that they are
        // not written.
        track.label = QStringLiteral("#1 in India");
        track.rankChange = 3;
        track.isNew = true;
        QCOMPARE(jsonText(track.toJson()), json);

        const Track back = Track::fromJson(track.toJson());
        QCOMPARE(jsonText(back.toJson()), json);
        // Also holds in the rows where the source was left out of the JSON, because reading puts
        // the default back.
        QCOMPARE(back.source, source);
        QCOMPARE(back.uri, uri);
        QCOMPARE(back.plays, track.plays);
        // Memory-only fields are not carried.
        QVERIFY(back.label.isEmpty());
        QVERIFY(!back.rankChange.has_value());
        QVERIFY(!back.isNew);
    }

    void trackFromJsonIsLenient_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("source");
        QTest::newRow("number id") << R"({"id":12345})" << "12345" << "" << qint64(0) << "audius";
        QTest::newRow("float id") << R"({"id":12345.0})" << "12345" << "" << qint64(0) << "audius";
        QTest::newRow("null fields") << R"({"id":"a","title":null,"source":null})" << "a" << "" << qint64(0) << "audius";
        // The fraction is cut off, not rounded: 215.9 gives 215.
        QTest::newRow("double duration cut") << R"({"id":"a","duration":215.9})" << "a" << "" << qint64(215) << "audius";
        // Rounding down would give -4.
        QTest::newRow("negative cut towards zero") << R"({"id":"a","duration":-3.7})" << "a" << "" << qint64(-3) << "audius";
        // Conversion goes one way only: a number is accepted where text belongs, as in the next
        // row, but text is not accepted where a number belongs.
        QTest::newRow("duration as text ignored") << R"({"id":"a","duration":"215"})" << "a" << "" << qint64(0) << "audius";
        QTest::newRow("number title") << R"({"id":"a","title":7})" << "a" << "7" << qint64(0) << "audius";
        QTest::newRow("no id") << R"({"title":"x"})" << "" << "x" << qint64(0) << "audius";
        // A value of the wrong kind gives an empty track with the default source, not an error, so
        // a caller has to look at the id.
        QTest::newRow("not an object") << R"([1,2])" << "" << "" << qint64(0) << "audius";
    }

    void trackFromJsonIsLenient()
    {
        QFETCH(QString, json);
        // The temporary byte array lives until the end of the whole expression, so the pointer
        // into it is valid while parse() reads it.
        const Track track = Track::fromJson(parse(json.toUtf8().constData()));
        // QTEST compares with the column of that name in the current row, so no QFETCH is needed
        // for these.
        QTEST(track.id, "id");
        QTEST(track.title, "title");
        QTEST(track.duration, "duration");
        QTEST(track.source, "source");
    }

    // The same song by id; equal only when every field is: a screen holding a track must see a
    // new title or cover of the same song.
    void tracksAreTheSameSongByIdAndEqualByEveryField()
    {
        Track a = fullTrack();
        Track b;
        b.id = a.id;
        QVERIFY(a.sameSong(b));
        QVERIFY(!(a == b));
        // The two share only their id, so the hash must not take in fields in which they differ.
        // Equal tracks still get equal hashes, as a hash container requires.
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a == fullTrack());
        Track renamed = a;
        renamed.title = QStringLiteral("Another title");
        QVERIFY(renamed.sameSong(a) && renamed != a);
        Track ranked = a;
        ranked.rankChange = 3;
        // The rank counts for equality though it is not written to JSON, so a track read back can
        // differ from the one that was saved.
        QVERIFY(ranked != a);
        b.id = QStringLiteral("sp:2");
        QVERIFY(!a.sameSong(b));
        QVERIFY(!fullTrack().isChart());
        b.source = QStringLiteral("chart");
        QVERIFY(b.isChart());
    }

    void collectionJsonRoundTrip()
    {
        Collection album;
        album.id = QStringLiteral("gb:42");
        album.name = QStringLiteral("Record");
        album.artist = QStringLiteral("Alpha");
        album.trackCount = 11;
        album.isAlbum = true;
        album.source = QStringLiteral("apple");
        album.year = QStringLiteral("2024");
        album.albumType = QStringLiteral("album");
        album.date = QStringLiteral("2024-05");
        // The description, the owner and the collaborative flag are missing from the expected text
        // and come back empty.
        album.description = QStringLiteral("in memory");
        album.ownerId = QStringLiteral("me");
        album.collaborative = true;
        // Unlike a track, a collection writes its empty artist id and artwork fields as empty
        // strings.
        const QString expected = QString::fromUtf8(R"({"id":"gb:42","name":"Record","artist":"Alpha","artistId":"","artwork":"","artworkLarge":"","trackCount":11,"isAlbum":true,"source":"apple","year":"2024","albumType":"album","date":"2024-05"})");
        QCOMPARE(jsonText(album.toJson()), expected);
        const Collection back = Collection::fromJson(album.toJson());
        QCOMPARE(jsonText(back.toJson()), expected);
        QVERIFY(back.description.isEmpty() && back.ownerId.isEmpty() && !back.collaborative);

        // The text "true" is not a boolean and so reads as false, 3.9 is cut to 3, and the missing
        // source becomes the default.
        const Collection sparse = Collection::fromJson(parse(R"({"name":"P","isAlbum":"true","trackCount":3.9})"));
        QVERIFY(sparse.id.isEmpty());
        QCOMPARE(sparse.source, QStringLiteral("audius"));
        QCOMPARE(sparse.trackCount, 3);
        QVERIFY(!sparse.isAlbum);

        const Collection renamed = album.copyWith(QStringLiteral("New"), QStringLiteral("cover.jpg"));
        QCOMPARE(renamed.name, QStringLiteral("New"));
        QCOMPARE(renamed.artwork, QStringLiteral("cover.jpg"));
        // One new cover replaces both sizes, so the large artwork cannot go on showing the old
        // picture.
        QCOMPARE(renamed.artworkLarge, QStringLiteral("cover.jpg"));
        QCOMPARE(renamed.description, album.description);
        QCOMPARE(renamed.year, album.year);
    }

    // An event without a track object is dropped as a whole, whereas missing numbers only become
    // 0. In the rows with `kept` false, the last three columns are fillers that are not compared.
    void listenEventJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<bool>("end");
        QTest::newRow("full") << R"({"track":{"id":"1"},"at":1700000000123,"ms":61000,"end":true})" << true << qint64(1700000000123) << qint64(61000) << true;
        // "end":1 gives false: a number does not stand for a boolean here, though the fractions in
        // the same row are accepted and cut.
        QTest::newRow("doubles cut") << R"({"track":{"id":"1"},"at":1700000000123.7,"ms":5.5,"end":1})" << true << qint64(1700000000123) << qint64(5) << false;
        QTest::newRow("missing numbers") << R"({"track":{"id":"1"}})" << true << qint64(0) << qint64(0) << false;
        QTest::newRow("track not an object") << R"({"track":"1","at":5})" << false << qint64(0) << qint64(0) << false;
        QTest::newRow("no track") << R"({"at":5})" << false << qint64(0) << qint64(0) << false;
        QTest::newRow("not an object") << R"("x")" << false << qint64(0) << qint64(0) << false;
    }

    void listenEventJson()
    {
        QFETCH(QString, json);
        QFETCH(bool, kept);
        const auto event = ListenEvent::fromJson(parse(json.toUtf8().constData()));
        QCOMPARE(event.has_value(), kept);
        // For a rejected row the comparison above was the whole test, and there is no event to
        // look into.
        if (!event)
            return;
        QTEST(event->at.toMSecsSinceEpoch(), "at");
        QTEST(event->ms, "ms");
        QTEST(event->end, "end");
        QCOMPARE(event->track.id, QStringLiteral("1"));
        const auto again = ListenEvent::fromJson(event->toJson());
        QVERIFY(again);
        QCOMPARE(jsonText(again->toJson()), jsonText(event->toJson()));
        // The track comes first in the event and the id first in the track.
        QVERIFY(jsonText(event->toJson()).startsWith(QLatin1String(R"({"track":{"id":"1",)")));
    }

    void jsonIntegersAreCutAndClamped_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("integer");
        QTest::newRow("fraction") << "12.9" << qint64(12);
        QTest::newRow("negative fraction") << "-12.9" << qint64(-12);
        // Converting such a double straight to a 64-bit integer is undefined in C++, so the range
        // has to be checked before the cast.
        QTest::newRow("past the top") << "1e300" << std::numeric_limits<qint64>::max();
        QTest::newRow("past the bottom") << "-1e300" << std::numeric_limits<qint64>::min();
        // This is 2^64 - 1, which Boost.JSON keeps as an unsigned integer. A plain cast to the
        // signed type would make it -1.
        QTest::newRow("unsigned past the top") << "18446744073709551615" << std::numeric_limits<qint64>::max();
        // Boost.JSON reads this zero as NaN.
        QTest::newRow("zero with a huge exponent") << "0E500600" << qint64(0);
        QTest::newRow("negative zero with a huge exponent") << "-0e99999" << qint64(0);
        QTest::newRow("text") << "\"7\"" << qint64(-1);
    }

    void jsonIntegersAreCutAndClamped()
    {
        QFETCH(QString, json);
        QFETCH(qint64, integer);
        const boost::json::value value = boost::json::parse(json.toStdString());
        // -1 is the fallback for a value that is not a number. Only the text row expects it, so a
        // fallback cannot be mistaken for a real 0.
        QCOMPARE(JsonFields::integer(&value, -1), integer);
    }

    void compactJsonKeepsNumberKindsAndOrder_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("fractions") << "[0.8,2.5,-0.125]" << "[0.8,2.5,-0.125]";
        // Written as "2", the value would be an integer when read again, and the zero would lose
        // its sign.
        QTest::newRow("whole double stays a double") << "[2.0,-0.0]" << "[2.0,-0.0]";
        // The spelling may change as long as the value does not: the exponent gets a sign and at
        // least two digits.
        QTest::newRow("exponent") << "[1e21,1.5e-7]" << "[1e+21,1.5e-07]";
        // The smallest signed and the largest unsigned 64-bit number; neither would survive a
        // detour through a double.
        QTest::newRow("integers") << "[1,-9223372036854775808,18446744073709551615]" << "[1,-9223372036854775808,18446744073709551615]";
        // (No raw string here: moc misreads a backslash inside one.)
        QTest::newRow("strings") << "[\"a\\\"b\\\\\",\"\\u0001\",\"ü♫\"]" << "[\"a\\\"b\\\\\",\"\\u0001\",\"ü♫\"]";
        // The keys are not in alphabetical order, so a writer that sorts them would fail here.
        QTest::newRow("key order") << R"({"z":{},"a":[],"m":null,"b":false})" << R"({"z":{},"a":[],"m":null,"b":false})";
    }

    void compactJsonKeepsNumberKindsAndOrder()
    {
        QFETCH(QString, json);
        QFETCH(QString, written);
        const boost::json::value value = boost::json::parse(json.toStdString());
        QCOMPARE(jsonText(value), written);
        const boost::json::value back = boost::json::parse(JsonFields::compact(value));
        // Equality of Boost.JSON objects does not look at the order of keys, so the text
        // comparison above checks the order and this one the values and their kinds.
        QCOMPARE(back, value);
    }

    void followedArtistJson()
    {
        const auto artist = FollowedArtist::fromJson(parse(R"({"id":42,"name":"Alpha"})"));
        QVERIFY(artist);
        QCOMPARE(artist->id, QStringLiteral("42"));
        QCOMPARE(artist->source, QStringLiteral("audius"));
        // The key joins source and id, so the same id from two sources gives two different
        // artists.
        QCOMPARE(artist->key(), QStringLiteral("audius:42"));
        // The number 42 has become text, and the empty picture and default source are written out,
        // where a track would leave its default source out.
        QCOMPARE(jsonText(artist->toJson()), QString::fromUtf8(R"({"id":"42","name":"Alpha","picture":"","source":"audius"})"));
        QCOMPARE(FollowedArtist::fromJson(artist->toJson()), artist);
        // An id that is null counts as missing and must not turn into some text. Without an id
        // there is no key, so no artist is returned.
        QVERIFY(!FollowedArtist::fromJson(parse(R"({"id":null,"name":"A"})")));
        QVERIFY(!FollowedArtist::fromJson(parse(R"({"name":"A"})")));
        QVERIFY(!FollowedArtist::fromJson(parse(R"([])")));
    }
};

// The records need neither a window nor a display, so the test runs with a core application only.
QTEST_GUILESS_MAIN(RecordsTest)
#include "records_test.moc"
