/*
 * Checks the functions behind a lyrics lookup on their own, without network or files, mostly as
 * tables of input and expected result. They follow the path of a song: its title and artist are
 * cleaned, turned into a cache key and compared with the names of a record, then the record is
 * judged usable, brought into the stored form and turned into lines. The last tests cover what a
 * cache entry looks like and how long a "not found" entry holds.
 */
#include "core/records/track.h"
#include "services/lyrics/indic_romanizer.h"
#include "services/lyrics/lyrics.h"
#include "services/lyrics/lyrics_cache_file.h"
#include "services/lyrics/lyrics_matching.h"
#include "support/records/test_records.h"

#include <QTest>

#include <boost/json/parse.hpp>

namespace {

// The id is the same for each track here: the cache key is made from title, artist and duration,
// so the id must not matter.
Track track(const QString &title, const QString &artist, qint64 duration)
{
    return testSong(QStringLiteral("t1"), {.title = title, .artist = artist, .seconds = duration});
}

// Both parse() and as_object() throw on bad input, so a mistyped JSON literal in a table ends the
// test instead of passing as an empty record.
boost::json::object object(const char *json)
{
    return boost::json::parse(json).as_object();
}

} // namespace

// Lets the optional serve as a column type in buildLyrics_data(). It stands outside the anonymous
// namespace because the macro specialises a template of the global one.
Q_DECLARE_METATYPE(std::optional<Lyrics>)

class LyricsMatchingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fnvFollowsTheStandardVectors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("hash");
        // The published FNV-1a 32 vectors: for code units below 256 the UTF-16 hash is the byte hash.
        QTest::newRow("empty") << "" << 0x811c9dc5u;
        QTest::newRow("a") << "a" << 0xe40c292cu;
        QTest::newRow("foobar") << "foobar" << 0xbf9cf968u;
        // Above 255 a code unit goes in whole, not as UTF-8 bytes.
        QTest::newRow("one Devanagari unit") << QString(QChar(0x0915)) << 0x0ffe4370u;
    }

    void fnvFollowsTheStandardVectors()
    {
        QFETCH(QString, text);
        QFETCH(quint32, hash);
        QCOMPARE(fnv1a32Utf16(text), hash);
    }

    // The key text is the cleaned title, the first artist and the duration, lower-cased and joined
    // by bars. The key is "l" plus the hash of that text in hex. Cached files are named after it,
    // so a change to either step makes existing entries impossible to find.
    void cacheKey_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("key");
        QTest::newRow("artist in front, video tag") << "Virev - Hello (Official Video)" << "Virev" << qint64(295)
                                                   << "hello|virev|295" << "l2fe76d31";
        QTest::newRow("no duration part") << "Virev - Hello (Official Video)" << "Virev" << qint64(0) << "hello|virev"
                                          << "l281af09d";
        QTest::newRow("Devanagari title, first artist") << QStringLiteral("कुछ") << "Duruvi Rodav feat. Someone"
                                                       << qint64(240) << QStringLiteral("कुछ|duruvi rodav|240")
                                                       << "lfa639807";
        // The hash here is 0x005401f4. Padding it to eight digits would give a different key, so
        // the hex has to stay unpadded.
        QTest::newRow("no leading zeros") << "Hello" << "Virev" << qint64(906) << "hello|virev|906" << "l5401f4";
        // An empty artist still leaves its bar, while a duration of zero or less takes its bar
        // along. The expected key is computed, as the point of this row is the text.
        QTest::newRow("negative duration left out") << " Hello " << "" << qint64(-3) << "hello|" << "l"
                                                   + QString::number(fnv1a32Utf16(QStringLiteral("hello|")), 16);
    }

    void cacheKey()
    {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(qint64, duration);
        QFETCH(QString, keyText);
        QFETCH(QString, key);
        const Track song = track(title, artist, duration);
        QCOMPARE(lyricsCacheKeyText(song), keyText);
        QCOMPARE(lyricsCacheKey(song), key);
    }

    // The result is the trimmed text before the first separator. Word separators such as "x" and
    // "ft" need blanks around them, or "Alphax Beta" would be cut inside the name.
    void lyricsArtist_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("first");
        QTest::newRow("featuring") << "Alpha feat. Beta" << "Alpha";
        QTest::newRow("ft without dot") << "Alpha ft Beta" << "Alpha";
        QTest::newRow("comma and ampersand") << " Alpha, Beta & Gamma" << "Alpha";
        QTest::newRow("x between blanks") << "Alpha x Beta" << "Alpha";
        QTest::newRow("x inside a word") << "Alphax Beta" << "Alphax Beta";
        QTest::newRow("and, any case") << "Simon AND Garfunkel" << "Simon";
        QTest::newRow("case kept") << "  DJ Ünal  " << "DJ Ünal";
        // Nothing stands before the separator, so the result is empty. Callers have to cope with
        // an empty artist even when the song names one.
        QTest::newRow("starts with a separator") << "& Friends" << "";
    }

    void lyricsArtist()
    {
        QFETCH(QString, artist);
        QFETCH(QString, first);
        // The :: is needed because the test slot has the same name and would hide the free
        // function. The same goes for looseNameMatch and buildLyrics below.
        QCOMPARE(::lyricsArtist(artist), first);
    }

    void cleanTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("artist in front and video tag") << "Virev - Hello (Official Video)" << "Virev" << "Hello";
        QTest::newRow("trailing featuring") << "Song feat. Someone" << "Other" << "Song";
        QTest::newRow("trailing ft") << "Song ft Someone Else" << "Other" << "Song";
        // A title made up of tags alone would leave nothing to search for, so the original comes
        // back, trimmed but otherwise unchanged.
        QTest::newRow("cleans to nothing") << "  (Official Video) " << "Virev" << "(Official Video)";
        QTest::newRow("another name in front stays") << "Other - Hello" << "Virev" << "Other - Hello";
        // The text before the first " - " goes if it contains the artist or the artist contains
        // it, whatever the case. "Virev & Co" passes the first way, "Vir" the second, "Other"
        // neither.
        QTest::newRow("front holds the artist") << "Virev & Co - Hello" << "Virev" << "Hello";
        QTest::newRow("artist holds the front") << "Vir - Hello" << "Virev" << "Hello";
        // An empty string is contained in any name, so without a check of its own an empty artist
        // would strip each front. The row with nothing before the dash covers the opposite side.
        QTest::newRow("no artist: front stays") << "Virev - Hello" << "" << "Virev - Hello";
        QTest::newRow("only the first dash") << "Virev - Hello - Live" << "virev" << "Hello - Live";
        QTest::newRow("nothing before the dash") << " - Hello" << "Virev" << "- Hello";
        QTest::newRow("brackets and credits") << "Hello [Lyric Video] (feat. X) (Prod. Y)" << "A" << "Hello";
        QTest::newRow("visualiser, explicit, clean") << "Hi (Visualizer) [EXPLICIT] (Clean)" << "A" << "Hi";
        // Known tags are removed by their wording, not because they are in brackets: a remix is a
        // different recording and must keep its mark.
        QTest::newRow("other brackets stay") << "Hello (Remix)" << "A" << "Hello (Remix)";
        QTest::newRow("feat inside a word stays") << "Defeat Song" << "A" << "Defeat Song";
    }

    void cleanTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, cleaned);
        QCOMPARE(cleanTitleForLyrics(title, artist), cleaned);
    }

    // Names are compared without case and punctuation, and one may contain the other. Letters of
    // other scripts have to survive the cleaning, or a Hindi title would become empty and match
    // nothing.
    void looseNameMatch_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("match");
        QTest::newRow("case and punctuation") << "Don't Stop!" << "dont stop" << true;
        QTest::newRow("one holds the other") << "Hello (Live at Home)" << "hello" << true;
        QTest::newRow("other scripts count") << QStringLiteral("कुछ तो है") << QStringLiteral("कुछ") << true;
        QTest::newRow("different") << "Hello" << "Goodbye" << false;
        // Even identical names fail once nothing is left of them. Being empty, they would
        // otherwise be contained in any other name and match any record.
        QTest::newRow("empty after cleaning") << "!!!" << "!!!" << false;
        QTest::newRow("one empty") << "" << "hello" << false;
    }

    void looseNameMatch()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, match);
        QCOMPARE(::looseNameMatch(a, b), match);
    }

    // A record is usable if it is marked instrumental or has words in one of its two texts. Blank
    // strings don't count, nor do values of the wrong type: the string "true" is not the boolean.
    void usableResult_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("usable");
        QTest::newRow("instrumental") << "{\"instrumental\":true}" << true;
        QTest::newRow("synced") << "{\"syncedLyrics\":\"[00:01.00]a\",\"plainLyrics\":null}" << true;
        QTest::newRow("plain") << "{\"plainLyrics\":\" a \"}" << true;
        QTest::newRow("blank texts") << "{\"syncedLyrics\":\"  \",\"plainLyrics\":\"\\n\",\"instrumental\":false}" << false;
        QTest::newRow("wrong types") << "{\"syncedLyrics\":5,\"plainLyrics\":[\"a\"],\"instrumental\":\"true\"}" << false;
        QTest::newRow("empty") << "{}" << false;
    }

    void usableResult()
    {
        QFETCH(QString, record);
        QFETCH(bool, usable);
        QCOMPARE(isUsableLrclibResult(object(record.toUtf8().constData())), usable);
    }

    // These entries use the stored names "synced" and "plain", not LRCLIB's "syncedLyrics" and
    // "plainLyrics"; foundForm() translates between them.
    void buildLyrics_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<std::optional<Lyrics>>("lyrics");
        QTest::newRow("instrumental wins") << "{\"synced\":\"[00:01.00]a\",\"plain\":\"a\",\"instrumental\":true}"
                                           << std::optional<Lyrics>(Lyrics::instrumentalRecord());
        // The tags arrive as 2 s, then 1 s, and the lines come out as 1000, then 2000 ms: they are
        // sorted by time, not kept in text order.
        QTest::newRow("synced") << "{\"synced\":\"[00:02.00]b\\n[00:01.00]a\",\"plain\":\"x\",\"instrumental\":false}"
                                << std::optional<Lyrics>(Lyrics{{{1000, "a"}, {2000, "b"}}, true, false});
        // Words without a time tag give no synced lines, so the plain text is used. Its lines are
        // trimmed and get time 0, and the blank line stays as an empty one, which keeps the verses
        // apart.
        QTest::newRow("synced without tags falls back to plain")
            << "{\"synced\":\"no tags here\",\"plain\":\" one \\n\\ntwo\",\"instrumental\":false}"
            << std::optional<Lyrics>(Lyrics{{{0, "one"}, {0, ""}, {0, "two"}}, false, false});
        QTest::newRow("nothing") << "{\"synced\":null,\"plain\":\"  \",\"instrumental\":false}" << std::optional<Lyrics>();
        QTest::newRow("wrong types") << "{\"synced\":3,\"plain\":{},\"instrumental\":1}" << std::optional<Lyrics>();
    }

    void buildLyrics()
    {
        QFETCH(QString, entry);
        QFETCH(std::optional<Lyrics>, lyrics);
        QCOMPARE(::buildLyrics(object(entry.toUtf8().constData())), lyrics);
    }

    void buildLyricsRomanisesEveryLine()
    {
        const QString hindi = QStringLiteral("कुछ तो है");
        // Just one field is set: the fields left out count as absent and are no error.
        boost::json::object entry;
        entry["synced"] = (QStringLiteral("[00:01.00]") + hindi).toStdString();
        const std::optional<Lyrics> synced = ::buildLyrics(entry);
        QVERIFY(synced);
        QCOMPARE(synced->lines.size(), 1);
        QCOMPARE(synced->lines[0].text, romanizeIndicLine(hindi));
        // The expected text above comes from the romaniser itself. This check adds that it really
        // changed the script, as a romaniser returning its input would pass the comparison.
        QVERIFY(!containsIndicScript(synced->lines[0].text));

        boost::json::object plain;
        plain["plain"] = hindi.toStdString();
        QCOMPARE(::buildLyrics(plain)->lines[0].text, romanizeIndicLine(hindi));
    }

    void cacheForms()
    {
        // Fields that the cache does not use are dropped, a text that is missing or no string
        // becomes null, and an instrumental mark that is not a boolean becomes false. Comparing
        // bytes also fixes the order of the fields and keeps "é" as plain UTF-8.
        const QByteArray found = LyricsCacheFile::foundForm(
            object("{\"trackName\":\"x\",\"syncedLyrics\":\"[00:01.00]é\",\"plainLyrics\":null,\"instrumental\":\"yes\",\"duration\":3}"));
        QCOMPARE(found, QByteArray("{\"synced\":\"[00:01.00]é\",\"plain\":null,\"instrumental\":false,\"v\":3}"));
        QCOMPARE(LyricsCacheFile::foundForm(object("{\"instrumental\":true,\"plainLyrics\":7}")),
                 QByteArray("{\"synced\":null,\"plain\":null,\"instrumental\":true,\"v\":3}"));

        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7, 8), Qt::LocalTime);
        // The time is local, without an offset, and its milliseconds are padded to three digits: 8
        // becomes .008.
        QCOMPARE(LyricsCacheFile::notFoundForm(at), QByteArray("{\"none\":true,\"at\":\"2026-03-04T05:06:07.008\"}"));
    }

    void notFoundAge_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("fresh");
        const QDateTime now(QDate(2026, 6, 10), QTime(12, 0), Qt::LocalTime);
        // Rows built with this go through the writer's own format, so they also show that the
        // reader understands what the writer produces.
        const auto form = [](const QDateTime &time) { return LyricsCacheFile::formatLocalTime(time); };
        QTest::newRow("just written") << form(now) << true;
        QTest::newRow("2 days 23 hours") << form(now.addSecs(-(2 * 86400 + 23 * 3600))) << true;
        QTest::newRow("a second under 3 days") << form(now.addSecs(-3 * 86400 + 1)) << true;
        // An entry holds while its age is below 259200 s; at exactly three days it has expired.
        QTest::newRow("3 days") << form(now.addSecs(-3 * 86400)) << false;
        // A time ahead of the clock gives a negative age, which is below the limit, so the entry
        // holds.
        QTest::newRow("in the future") << form(now.addDays(40)) << true;
        // Six digits of fraction, or none, are read as well, although notFoundForm() writes three.
        QTest::newRow("microseconds") << "2026-06-09T12:00:00.000123" << true;
        QTest::newRow("no fraction") << "2026-06-09T12:00:00" << true;
        QTest::newRow("unreadable") << "yesterday" << false;
        QTest::newRow("impossible date") << "2026-02-30T12:00:00.000" << false;
    }

    void notFoundAge()
    {
        QFETCH(QString, at);
        QFETCH(bool, fresh);
        // Must be the same moment as in notFoundAge_data(), since the ages in the table are
        // counted from there.
        const QDateTime now(QDate(2026, 6, 10), QTime(12, 0), Qt::LocalTime);
        boost::json::object entry;
        entry["none"] = true;
        entry["at"] = at.toStdString();
        QCOMPARE(LyricsCacheFile::isFreshNotFound(entry, now.toMSecsSinceEpoch()), fresh);
    }
};

QTEST_GUILESS_MAIN(LyricsMatchingTest)
#include "lyrics_matching_test.moc"
