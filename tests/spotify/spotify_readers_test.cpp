/*
 * Checks how Spotify Web API JSON becomes the program's Track, Collection and Artist values, with
 * no server or account involved. A test writes a small JSON text, or loads one from the test data
 * folder, turns it into an object with the helper below, hands that to a reader and compares the
 * fields. Table-driven tests come in pairs: the slot ending in _data fills the rows, and the slot
 * without that ending runs once for each row. The Images text is shared by the track, album,
 * artwork and artist tests, so a change to its addresses or widths changes what all of them must
 * expect.
 */
#include "spotify/api/spotify_json_readers.h"

#include <QFile>
#include <QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace {

// The top level of the text has to be a JSON object: parse throws on malformed text and as_object
// on another kind, so a slip in a test's own JSON stops before it reaches a reader. The object is
// returned by value because the parsed value is a temporary that is gone after the statement.
boost::json::object object(const QByteArray &json)
{
    return boost::json::parse(json.toStdString()).as_object();
}

// Three pictures of a cover, listed smallest first as some answers do.
const QByteArray Images = "[{\"url\":\"https://i.test/64\",\"width\":64},"
                          "{\"url\":\"https://i.test/640\",\"width\":640,\"height\":640},"
                          "{\"url\":\"https://i.test/300\",\"width\":300}]";

// A Web API object as the reference shows it, from tests/data/spotify.
QByteArray fixture(const char *name)
{
    // The macro has to expand to a string literal, since it is joined with the folder name at
    // compile time.
    QFile file(QStringLiteral(TALLOWEN_TEST_DATA_DIR "/spotify/") + QLatin1String(name));
    // qFatal ends the whole run here. Empty bytes would otherwise go on to the parser and fail
    // there, with no hint of which fixture was absent.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("No fixture %s", name);
    return file.readAll();
}

} // namespace

// Qt Test finds its tests through the meta-object, as private slots, so Q_OBJECT and the slots
// section are both needed: a plain member function would compile but not be run.
class SpotifyReadersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One track with all its usual members. The text "stray" between the two artists must be
    // passed over without losing the artist after it, and the blanks around the name must go.
    void fullTrack()
    {
        const std::optional<Track> track = parseSpotifyTrack(object(
            "{\"id\":\"4uLU6hMCjMI75M1A2tKUQC\",\"name\":\"  Night Drive \",\"duration_ms\":215999,"
            "\"uri\":\"spotify:track:4uLU6hMCjMI75M1A2tKUQC\",\"is_local\":false,"
            "\"artists\":[{\"name\":\"Mara Lind\",\"id\":\"a1\"},\"stray\",{\"name\":\"Oskar\",\"id\":\"a2\"}],"
            "\"album\":{\"images\":" + Images + "}}"));
        QVERIFY(track.has_value());
        // The id gains the prefix "sp:", while uri keeps Spotify's own form, so the two cannot be
        // used in place of each other.
        QCOMPARE(track->id, QStringLiteral("sp:4uLU6hMCjMI75M1A2tKUQC"));
        QCOMPARE(track->title, QStringLiteral("Night Drive"));
        QCOMPARE(track->artist, QStringLiteral("Mara Lind, Oskar"));
        // All artist names are joined, but the id comes from the first artist alone.
        QCOMPARE(track->artistId, QStringLiteral("a1"));
        QCOMPARE(track->artwork, QStringLiteral("https://i.test/300"));
        QCOMPARE(track->artworkLarge, QStringLiteral("https://i.test/640"));
        // Milliseconds become whole seconds by cutting off, not rounding: 215999 gives 215,
        // although 216 is nearer.
        QCOMPARE(track->duration, qint64(215));
        QCOMPARE(track->source, QStringLiteral("spotify"));
        QCOMPARE(track->uri, QStringLiteral("spotify:track:4uLU6hMCjMI75M1A2tKUQC"));
        QCOMPARE(track->plays, qint64(0));
        QVERIFY(track->genre.isEmpty() && track->label.isEmpty() && !track->isNew && !track->rankChange);
    }

    // Where kept is false, the reader must return no track. The columns after it are then not
    // compared, but they still need fillers, because a row must give a value for each column.
    void trackDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("artistId");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("uri");

        // The local file has an id and a name and is still refused, so is_local decides by itself.
        QTest::newRow("local file") << QByteArray("{\"id\":\"x\",\"is_local\":true,\"name\":\"Demo\"}") << false
                                    << QString() << QString() << QString() << qint64(0) << QString();
        QTest::newRow("no id") << QByteArray("{\"name\":\"Demo\"}") << false << QString() << QString() << QString() << qint64(0) << QString();
        QTest::newRow("null id") << QByteArray("{\"id\":null}") << false << QString() << QString() << QString() << qint64(0) << QString();
        QTest::newRow("empty id") << QByteArray("{\"id\":\"\"}") << false << QString() << QString() << QString() << qint64(0) << QString();
        // An id is enough for a track. Title and artist get readable defaults, and the uri is
        // built from the id: "t1" gives "spotify:track:t1".
        QTest::newRow("bare") << QByteArray("{\"id\":\"t1\"}") << true << "Untitled" << "Unknown artist" << QString()
                              << qint64(0) << "spotify:track:t1";
        QTest::newRow("artists not objects") << QByteArray("{\"id\":\"t1\",\"artists\":[\"A\",3]}") << true << "Untitled"
                                             << "Unknown artist" << QString() << qint64(0) << "spotify:track:t1";
        QTest::newRow("artist without id") << QByteArray("{\"id\":\"t1\",\"artists\":[{\"name\":\"Solo\"}]}") << true
                                           << "Untitled" << "Solo" << QString() << qint64(0) << "spotify:track:t1";
        // Numbers are accepted where text is expected, so id 77 ends up in the uri. The duration
        // goes from 1000.9 ms to 1 second.
        QTest::newRow("numbers as text") << QByteArray("{\"id\":77,\"name\":1999,\"duration_ms\":1000.9}") << true << "1999"
                                         << "Unknown artist" << QString() << qint64(1) << "spotify:track:77";
        QTest::newRow("negative duration") << QByteArray("{\"id\":\"t1\",\"duration_ms\":-5000}") << true << "Untitled"
                                           << "Unknown artist" << QString() << qint64(0) << "spotify:track:t1";
        // The reverse does not hold: a duration written as the text "200000" counts as absent and
        // gives 0, not 200. The other members of a wrong kind fall back to their defaults too.
        QTest::newRow("wrong types") << QByteArray("{\"id\":\"t1\",\"name\":{\"x\":1},\"artists\":{},\"duration_ms\":\"200000\",\"album\":[]}")
                                     << true << "Untitled" << "Unknown artist" << QString() << qint64(0) << "spotify:track:t1";
        // A playlist's podcast episode, shaped as the episode object of the Web API reference.
        QTest::newRow("podcast episode") << fixture("playlist_episode.json") << false << QString() << QString() << QString()
                                         << qint64(0) << QString();
        // The counterpart of the episode row: a type member must not cause a refusal when it says
        // "track".
        QTest::newRow("a track says so") << QByteArray(R"({"id":"t1","type":"track","name":"Said","duration_ms":1000})") << true
                                         << "Said" << "Unknown artist" << QString() << qint64(1) << "spotify:track:t1";
    }

    void trackDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, kept);
        const std::optional<Track> track = parseSpotifyTrack(object(json));
        QCOMPARE(track.has_value(), kept);
        // Leaving here keeps the lines below from reading through an empty optional.
        if (!kept)
            return;
        // QTEST compares with the named column of the current row, and the field's type has to
        // match the column's type.
        QTEST(track->title, "title");
        QTEST(track->artist, "artist");
        QTEST(track->artistId, "artistId");
        QTEST(track->duration, "duration");
        QTEST(track->uri, "uri");
        // None of the kept rows holds a picture; the one that has an album gives a list in its
        // place.
        QVERIFY(track->artwork.isEmpty() && track->artworkLarge.isEmpty());
    }

    // The track has a picture of its own and an album is passed beside it. Expecting "/a" and not
    // "/own" shows that the passed album wins.
    void albumTracksTakeTheAlbumsArtwork()
    {
        const boost::json::object album = object("{\"id\":\"al1\",\"images\":[{\"url\":\"https://i.test/a\",\"width\":500}]}");
        const std::optional<Track> track = parseSpotifyTrack(
            object("{\"id\":\"t1\",\"album\":{\"images\":[{\"url\":\"https://i.test/own\"}]}}"), &album);
        QVERIFY(track.has_value());
        // At 500 this picture is too wide for a tile, but as the sole one it serves both sizes.
        QCOMPARE(track->artwork, QStringLiteral("https://i.test/a"));
        QCOMPARE(track->artworkLarge, QStringLiteral("https://i.test/a"));
    }

    // The first address is for a tile, the second for a large view. With widths 64, 300 and 640
    // the tile is 300, the widest that stays within 320, and the large one is 640, the widest of
    // all.
    void artwork_data()
    {
        QTest::addColumn<QByteArray>("images");
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<QString>("artworkLarge");
        QTest::newRow("640, 300, 64 in any order") << Images << "https://i.test/300" << "https://i.test/640";
        QTest::newRow("empty") << QByteArray("[]") << QString() << QString();
        QTest::newRow("missing") << QByteArray() << QString() << QString();
        QTest::newRow("not a list") << QByteArray("{\"url\":\"https://i.test/1\"}") << QString() << QString();
        QTest::newRow("one image") << QByteArray("[{\"url\":\"https://i.test/1\",\"width\":640}]") << "https://i.test/1"
                                   << "https://i.test/1";
        // No picture fits within 320, so the tile falls back to the widest, 1200, and not to the
        // nearest fit, 800.
        QTest::newRow("all wider than a tile") << QByteArray("[{\"url\":\"https://i.test/a\",\"width\":800},{\"url\":\"https://i.test/b\",\"width\":1200}]")
                                               << "https://i.test/b" << "https://i.test/b";
        // The limit is inclusive: a width of 320 still counts as a tile.
        QTest::newRow("exactly 320 fits") << QByteArray("[{\"url\":\"https://i.test/a\",\"width\":320},{\"url\":\"https://i.test/b\",\"width\":640}]")
                                          << "https://i.test/a" << "https://i.test/b";
        // Without widths there is nothing to rank by, and the first entry must win for both sizes.
        QTest::newRow("no widths keeps the order") << QByteArray("[{\"url\":\"https://i.test/a\"},{\"url\":\"https://i.test/b\"}]")
                                                   << "https://i.test/a" << "https://i.test/a";
        // The widths 300 and 200 would win the tile if they counted, but they come without a
        // usable address. That leaves "/c" for both.
        QTest::newRow("entries without url skipped") << QByteArray("[{\"width\":300},\"x\",{\"url\":null,\"width\":200},{\"url\":\"https://i.test/c\",\"width\":1000}]")
                                                     << "https://i.test/c" << "https://i.test/c";
    }

    void artwork()
    {
        QFETCH(QByteArray, images);
        QFETCH(QString, artwork);
        QFETCH(QString, artworkLarge);
        std::pair<QString, QString> picked;
        // The empty bytes of the "missing" row are not valid JSON. They stand for an absent member
        // and go in as a null pointer, unlike "[]", which is parsed.
        if (images.isEmpty()) {
            picked = pickArtwork(nullptr);
        } else {
            const boost::json::value value = boost::json::parse(images.toStdString());
            picked = pickArtwork(&value);
        }
        QCOMPARE(picked.first, artwork);
        QCOMPARE(picked.second, artworkLarge);
    }

    // The second argument, true, has the object read as an album. Artists and pictures follow the
    // same rules as for a track.
    void album()
    {
        const Collection album = parseSpotifyCollection(object(
            "{\"id\":\"al9\",\"name\":\" Northern Lights \",\"album_type\":\"single\",\"release_date\":\"2021-03-05\","
            "\"total_tracks\":4,\"images\":" + Images + ",\"artists\":[{\"name\":\"Mara Lind\",\"id\":\"a1\"},{\"name\":\"Oskar\",\"id\":\"a2\"}]}"),
            true);
        QCOMPARE(album.id, QStringLiteral("al9"));
        QCOMPARE(album.name, QStringLiteral("Northern Lights"));
        QCOMPARE(album.artist, QStringLiteral("Mara Lind, Oskar"));
        QCOMPARE(album.artistId, QStringLiteral("a1"));
        QCOMPARE(album.artwork, QStringLiteral("https://i.test/300"));
        QCOMPARE(album.artworkLarge, QStringLiteral("https://i.test/640"));
        QCOMPARE(album.trackCount, qint64(4));
        // The year is the front of the release date, while date keeps the whole text. An album
        // dated "1987" therefore has the same text in both.
        QCOMPARE(album.year, QStringLiteral("2021"));
        QCOMPARE(album.date, QStringLiteral("2021-03-05"));
        QCOMPARE(album.albumType, QStringLiteral("single"));
        QVERIFY(album.isAlbum);
        QCOMPARE(album.source, QStringLiteral("spotify"));

        const Collection bare = parseSpotifyCollection(object("{\"id\":\"al1\",\"release_date\":\"1987\"}"), true);
        QCOMPARE(bare.name, QStringLiteral("Untitled"));
        // A track without artists says "Unknown artist"; an album without them leaves the name
        // empty.
        QCOMPARE(bare.artist, QString());
        QCOMPARE(bare.artistId, QString());
        QCOMPARE(bare.year, QStringLiteral("1987"));
        QCOMPARE(bare.date, QStringLiteral("1987"));
        QCOMPARE(bare.trackCount, qint64(0));
    }

    void playlist_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("ownerId");
        QTest::addColumn<qint64>("trackCount");
        QTest::addColumn<bool>("collaborative");
        // Two counts disagree here on purpose: 12 from the tracks object must win over
        // total_tracks with 3.
        QTest::newRow("owner's name") << QByteArray("{\"id\":\"p\",\"owner\":{\"display_name\":\"Robin\",\"id\":\"robinvale\"},\"tracks\":{\"total\":12},\"total_tracks\":3}")
                                      << "Robin" << "robinvale" << qint64(12) << false;
        // A null display name falls back to the owner's id, and without a tracks object the count
        // is taken from items.
        QTest::newRow("owner's id") << QByteArray("{\"id\":\"p\",\"owner\":{\"display_name\":null,\"id\":\"robinvale\"},\"items\":{\"total\":7},\"collaborative\":true}")
                                    << "robinvale" << "robinvale" << qint64(7) << true;
        // An owner that is plain text gives neither name nor id. The total "9" is text, so the
        // count moves on to items and gives 2, and "yes" does not pass for true.
        QTest::newRow("no owner") << QByteArray("{\"id\":\"p\",\"owner\":\"robin\",\"tracks\":{\"total\":\"9\"},\"items\":{\"total\":2},\"collaborative\":\"yes\"}")
                                  << QString() << QString() << qint64(2) << false;
    }

    void playlist()
    {
        QFETCH(QByteArray, json);
        const Collection playlist = parseSpotifyCollection(object(json), false);
        QTEST(playlist.artist, "artist");
        QTEST(playlist.ownerId, "ownerId");
        QTEST(playlist.trackCount, "trackCount");
        QTEST(playlist.collaborative, "collaborative");
        QVERIFY(!playlist.isAlbum);
        QCOMPARE(playlist.albumType, QString());
        // The owner's id belongs in ownerId. It must not show up as an artist's id, even in the
        // rows where the owner's name fills artist.
        QCOMPARE(playlist.artistId, QString());
    }

    void description_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        // The tags go and their inner text stays. The ampersand is decoded, but a less-than sign
        // that arrived escaped stays escaped.
        QTest::newRow("link, ampersand, escaped less-than")
            << "Songs by <a href=\"spotify:artist:1\">Mara &amp; Oskar</a> &lt;3 "
            << "Songs by Mara & Oskar &lt;3";
        QTest::newRow("apostrophe and quotes") << "It&#x27;s &quot;the&quot; mix" << "It's \"the\" mix";
        QTest::newRow("only markup") << "  <b></b> " << QString();
        // A "<" that no ">" closes is ordinary text, so nothing after it may be cut.
        QTest::newRow("unclosed tag kept") << "1 < 2 and more" << "1 < 2 and more";
    }

    void description()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(cleanDescription(raw), clean);
        // Serializing the raw text escapes its quotes, as in the href of the first row, which
        // would otherwise end the JSON string early. The second comparison proves that the
        // collection reader applies the same cleaning.
        const QByteArray json = "{\"id\":\"p\",\"description\":" + QByteArray::fromStdString(boost::json::serialize(boost::json::value(raw.toStdString()))) + "}";
        QCOMPARE(parseSpotifyCollection(object(json), false).description, clean);
    }

    // The genres column holds raw JSON that is pasted into the artist's object, which is why a row
    // can also be a plain text. Two genres at most reach location; "shoegaze" is dropped.
    void artist_data()
    {
        QTest::addColumn<QByteArray>("genres");
        QTest::addColumn<QString>("location");
        QTest::newRow("three") << QByteArray("[\"indie pop\",\"dream pop\",\"shoegaze\"]") << "indie pop \u00b7 dream pop";
        QTest::newRow("one") << QByteArray("[\"jazz\"]") << "jazz";
        QTest::newRow("none") << QByteArray("[]") << QString();
        QTest::newRow("not a list") << QByteArray("\"jazz\"") << QString();
    }

    void artist()
    {
        QFETCH(QByteArray, genres);
        const Artist artist = parseSpotifyArtist(object("{\"id\":\"ar1\",\"name\":\" Mara Lind \",\"images\":" + Images
                                                        + ",\"followers\":{\"total\":12345},\"genres\":" + genres + "}"));
        QCOMPARE(artist.id, QStringLiteral("ar1"));
        QCOMPARE(artist.name, QStringLiteral("Mara Lind"));
        QCOMPARE(artist.picture, QStringLiteral("https://i.test/300"));
        QCOMPARE(artist.pictureLarge, QStringLiteral("https://i.test/640"));
        QCOMPARE(artist.followers, qint64(12345));
        QTEST(artist.location, "location");
        QCOMPARE(artist.source, QStringLiteral("spotify"));
        QVERIFY(!artist.verified && artist.bio.isEmpty() && artist.cover.isEmpty() && artist.trackCount == 0);

        // Even an empty object gives an artist with a default name, whereas a track without an id
        // is refused.
        const Artist bare = parseSpotifyArtist(object("{}"));
        QCOMPARE(bare.name, QStringLiteral("Artist"));
        QCOMPARE(bare.followers, qint64(0));

        // An artist as development mode gives it since February 2026: no followers, genres or
        // popularity, and (here) no pictures.
        const Artist current = parseSpotifyArtist(object(fixture("artist_development_mode.json")));
        QCOMPARE(current.name, QStringLiteral("Mara Lind"));
        QCOMPARE(current.followers, qint64(0));
        QVERIFY(current.location.isEmpty() && current.picture.isEmpty() && current.pictureLarge.isEmpty());
    }
};

// Runs the slots under a core application, without a display. The include after it brings in the
// meta-object code, which a Q_OBJECT class defined in a .cpp file needs in the same file.
QTEST_GUILESS_MAIN(SpotifyReadersTest)
#include "spotify_readers_test.moc"
