/*
 * Checks the kit's text helpers and a few rules on the Kit object, mostly with tables of inputs
 * and exact expected results. Each data function fills the rows for the test of the same name,
 * which fetches the columns by name and makes one comparison. The exception is the colour and seed
 * test, which loops over generated texts. No state is shared between tests, and the rows
 * concentrate on the edges: rounding, carries, empty text and values out of range.
 */
#include "ui/kit/env/kit.h"
#include "ui/kit/text/text_formats.h"

#include <QTest>

#include <cmath>
#include <limits>

class TextFormatsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void abbreviatedCount_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");

        // Counts below 1,000 are written out. From there a scaled value under ten keeps one
        // decimal, even a zero, and a larger one has none.
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1,000 keeps its zero decimal") << qint64(1000) << "1.0K";
        QTest::newRow("1,500") << qint64(1500) << "1.5K";
        QTest::newRow("1,049 rounds down") << qint64(1049) << "1.0K";
        // Halves round up: 1,050 is 1.05 thousand and gives 1.1K, while 1,049 stays at 1.0K.
        QTest::newRow("1,050 rounds up") << qint64(1050) << "1.1K";
        QTest::newRow("9,949") << qint64(9949) << "9.9K";
        // The choice of decimals has to follow the rounding: 9.95 becomes 10.0, which is no longer
        // under ten, so the text is 10K and not 10.0K.
        QTest::newRow("9,950 carries") << qint64(9950) << "10K";
        QTest::newRow("9,999 carries") << qint64(9999) << "10K";
        QTest::newRow("12,345") << qint64(12345) << "12K";
        // printf-style formatting of 12.5 without decimals commonly gives 12, since it rounds
        // halves to even; 13 is required here.
        QTest::newRow("12,500 rounds up") << qint64(12500) << "13K";
        QTest::newRow("999,499") << qint64(999'499) << "999K";
        // Rounded to thousands this would read 1000K, so it has to move up to the next unit.
        QTest::newRow("999,999 carries to millions") << qint64(999'999) << "1.0M";
        QTest::newRow("1,000,000") << qint64(1'000'000) << "1.0M";
        QTest::newRow("2,345,678") << qint64(2'345'678) << "2.3M";
        QTest::newRow("9,960,000 carries") << qint64(9'960'000) << "10M";
        QTest::newRow("15,000,000") << qint64(15'000'000) << "15M";
        // Millions are the largest unit, so the number before the M just grows.
        QTest::newRow("huge") << qint64(7'000'000'000) << "7000M";
        QTest::newRow("negative") << qint64(-5) << "-5";
        QTest::newRow("negative thousands stay plain") << qint64(-5000) << "-5000";
    }

    void abbreviatedCount()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(TextFormats::abbreviatedCount(count), text);
    }

    void stripFeaturing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stripped");

        // The part is removed only when it is bracketed, stands at the end and starts with feat.,
        // ft, featuring or with, in either case, followed by a space. The blanks before it go too.
        QTest::newRow("feat.") << "Song (feat. A)" << "Song";
        QTest::newRow("square with") << "Song [with B & C]" << "Song";
        QTest::newRow("upper FT.") << "Song (FT. D)" << "Song";
        QTest::newRow("no space and trailing space") << "Song(Featuring E) " << "Song";
        QTest::newRow("ft without stop") << "Song (ft D)" << "Song";
        // Only one part is taken off; the result is not stripped again.
        QTest::newRow("only the last part") << "Song (with A) (feat. B)" << "Song (with A)";
        QTest::newRow("remix stays") << "Song (Remix)" << "Song (Remix)";
        QTest::newRow("dash feat stays") << "Song - feat. A" << "Song - feat. A";
        QTest::newRow("not at the end stays") << "Song (feat. A) Live" << "Song (feat. A) Live";
        QTest::newRow("word needs a following space") << "Song (feat.A)" << "Song (feat.A)";
        QTest::newRow("feature is not featuring") << "Song (Feature Film)" << "Song (Feature Film)";
        // A title that would end up empty or blank is returned unchanged, leading spaces included.
        QTest::newRow("nothing would remain") << "(feat. A)" << "(feat. A)";
        QTest::newRow("only spaces would remain") << "  (feat. A)" << "  (feat. A)";
        QTest::newRow("empty") << "" << "";
    }

    void stripFeaturing()
    {
        QFETCH(QString, title);
        QFETCH(QString, stripped);
        QCOMPARE(TextFormats::stripFeaturing(title), stripped);
    }

    void formatTrackTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");

        QTest::newRow("0") << 0.0 << "0:00";
        QTest::newRow("9") << 9.0 << "0:09";
        QTest::newRow("59") << 59.0 << "0:59";
        // Seconds are cut, not rounded; rounding 59.9 would give 1:00 too early.
        QTest::newRow("59.9 has not reached a minute") << 59.9 << "0:59";
        QTest::newRow("60") << 60.0 << "1:00";
        QTest::newRow("65") << 65.0 << "1:05";
        QTest::newRow("600") << 600.0 << "10:00";
        QTest::newRow("3599") << 3599.0 << "59:59";
        // There is no hours field, so the minutes run on past 59.
        QTest::newRow("3600") << 3600.0 << "60:00";
        // The largest time shown: 5999 × 60 + 59 = 359,999 seconds. Anything longer, infinity
        // included, stays at this text.
        QTest::newRow("359999") << 359'999.0 << "5999:59";
        QTest::newRow("400000") << 400'000.0 << "5999:59";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "5999:59";
        QTest::newRow("negative") << -5.0 << "0:00";
        // NaN compares false with every number, so range checks alone may not catch it; it must
        // still read 0:00.
        QTest::newRow("not a number") << std::nan("") << "0:00";
    }

    void formatTrackTime()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(TextFormats::formatTrackTime(seconds), text);
    }

    void avatarInitialTakesTheFirstGrapheme_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");

        QTest::newRow("letter") << "ada" << "A";
        QTest::newRow("leading spaces") << "   ben" << "B";
        // With nothing left after the blanks, a musical note stands in for the initial.
        QTest::newRow("only spaces") << "    " << QStringLiteral("\u266A");
        QTest::newRow("empty") << "" << QStringLiteral("\u266A");
        // The letter and its combining accent are one grapheme: the letter is upper-cased and the
        // accent stays with it.
        QTest::newRow("combining mark") << QStringLiteral("e\u0301lodie") << QStringLiteral("E\u0301");
        // This character takes two UTF-16 units, so taking the first QChar would leave half a
        // surrogate pair.
        QTest::newRow("emoji outside the BMP") << QStringLiteral("\U0001F3B8 band") << QStringLiteral("\U0001F3B8");
        // A flag is a pair of regional indicators, so even taking one whole code point would cut
        // it in two.
        QTest::newRow("flag of two code points") << QStringLiteral("\U0001F1EB\U0001F1F7 fan")
                                                 << QStringLiteral("\U0001F1EB\U0001F1F7");
    }

    void avatarInitialTakesTheFirstGrapheme()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(TextFormats::avatarInitial(name), initial);
    }

    void artistLinkRule_data()
    {
        QTest::addColumn<QString>("artistId");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("spotifyConnected");
        QTest::addColumn<bool>("link");

        // An id is always needed. For the "spotify" source the account must be connected as well;
        // the other two sources link without it.
        QTest::newRow("audius with id") << "a1" << "audius" << false << true;
        QTest::newRow("catalogue with id") << "c1" << "catalog" << false << true;
        QTest::newRow("spotify, linked") << "s1" << "spotify" << true << true;
        QTest::newRow("spotify, not linked") << "s1" << "spotify" << false << false;
        QTest::newRow("no id") << "" << "audius" << true << false;
        QTest::newRow("spotify without id") << "" << "spotify" << true << false;
    }

    void artistLinkRule()
    {
        QFETCH(QString, artistId);
        QFETCH(QString, source);
        QFETCH(bool, spotifyConnected);
        QFETCH(bool, link);
        QCOMPARE(Kit().isArtistLink(artistId, source, spotifyConnected), link);
    }

    void hashesGiveStableNonNegativeChoices()
    {
        Kit kit;
        // Has to match the colours Kit picks from, and the count of 6 at the end goes with it.
        const QList<QColor> placeholders{QColor(0xE2AB56), QColor(0xC77D91), QColor(0x7CA5BF),
                                         QColor(0xD28C5C), QColor(0x72A08B), QColor(0x8E7FC6)};
        QSet<QRgb> seen;
        // The texts are fixed, not random. With 500 of them each of the six colours should turn
        // up, which shows that the choice spreads over the whole list.
        for (int i = 0; i < 500; ++i) {
            const QString text = QStringLiteral("track-%1").arg(i);
            const QColor colour = kit.placeholderColorFor(text);
            QVERIFY(placeholders.contains(colour));
            QCOMPARE(kit.placeholderColorFor(text), colour);
            seen.insert(colour.rgb());
            // A negative seed would be a hazard for code that takes a remainder of it as an index,
            // since % keeps the sign in C++.
            QVERIFY(kit.artSeed(text) >= 0);
            QCOMPARE(kit.artSeed(text), kit.artSeed(text));
        }
        QCOMPARE(seen.size(), 6);
    }

    void imageSourcesPassTheAllowList_data()
    {
        QTest::addColumn<QUrl>("source");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("https") << QUrl("https://img.example.com/a.jpg") << true;
        QTest::newRow("http") << QUrl("http://img.example.com/a.jpg") << true;
        // The image scheme alone is not enough: the provider name has to match too, as the next
        // row shows.
        QTest::newRow("own provider") << QUrl("image://tallowen/profile") << true;
        QTest::newRow("other provider") << QUrl("image://other/x") << false;
        QTest::newRow("local file") << QUrl("file:///etc/passwd") << false;
        QTest::newRow("resource") << QUrl("qrc:/Tallowen/Kit/Gallery.qml") << false;
        QTest::newRow("data") << QUrl("data:image/png;base64,AAAA") << false;
        QTest::newRow("relative") << QUrl("a.jpg") << false;
        // The scheme is allowed, but three slashes leave the host empty, so it is refused.
        QTest::newRow("https without host") << QUrl("https:///a.jpg") << false;
        QTest::newRow("empty") << QUrl() << false;
    }

    void imageSourcesPassTheAllowList()
    {
        QFETCH(QUrl, source);
        QFETCH(bool, allowed);
        // An allowed address comes back unchanged and a refused one becomes an empty QUrl. For the
        // empty row both outcomes are the same value.
        QCOMPARE(Kit().safeImageSource(source), allowed ? source : QUrl());
    }
};

// Runs without a GUI application: the helpers need no window, and QColor is a plain value type.
QTEST_GUILESS_MAIN(TextFormatsTest)
#include "text_formats_test.moc"
