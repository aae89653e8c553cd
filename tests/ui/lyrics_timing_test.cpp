// The karaoke stage's timing: the current line 150 ms ahead of the position, when lines end, how
// the words share a line, which lines stand around the current one, where the wheel goes and how
// often, the countdown through a break and the line meter. As tables over small sets of lines,
// then the stage's model following a Player on a manual clock.

#include "support/manual_clock.h"
#include "support/store_fixture.h"
#include "ui/nowplaying/lyrics_timing.h"
#include "ui/nowplaying/synced_lyrics_model.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// "0:Intro|12000:First words|..." as timed lines.
LyricLines lines(const QString &written)
{
    LyricLines made;
    // An empty text must give no lines at all. Splitting an empty QString yields one empty part,
    // which the loop would turn into a blank line at 0 ms.
    if (written.isEmpty())
        return made;
    for (const QString &part : written.split(QLatin1Char('|'))) {
        // The first colon separates the time from the words, so the words may hold further colons,
        // though not a bar. A part such as "2000:" is kept as a line with empty text, which the
        // tests use as a break.
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        made.append(LyricLine{part.left(colon).toLongLong(), part.mid(colon + 1)});
    }
    return made;
}

// Sets the synced flag as well as the times, because times alone do not make lyrics follow the
// song.
Lyrics timed(const QString &written)
{
    Lyrics lyrics;
    lyrics.lines = lines(written);
    lyrics.synced = true;
    return lyrics;
}

// Skipping empty parts makes "" an empty list. Otherwise its single empty part would read as 0,
// and the rows without words would be compared with {0}.
QList<qint64> numbers(const QString &written)
{
    QList<qint64> list;
    for (const QString &part : written.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.append(part.toLongLong());
    return list;
}

// Stands in the seconds column for a countdown without a value. -1 cannot do that job, since it is
// a real result once the position is a second past the words.
constexpr qint64 NoSeconds = std::numeric_limits<qint64>::min();

const QString Song = QStringLiteral("1000:One two three|2000:|5000:Four five|5000:Six seven|9000:Eight");

} // namespace

// Qt Test pairs a slot with its _data slot by name and runs it once per row. The table tests call
// the LyricsTiming functions directly. The last two slots drive SyncedLyricsModel through a
// Player, so a changed rule can fail in both places.
class LyricsTimingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theCurrentLineRunsAheadOfThePosition_data()
    {
        // Column types must match the values streamed into the rows and the QFETCH calls, which
        // find columns by name. Hence the qint64(...) casts: a plain int in a qint64 column aborts
        // the test.
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<int>("line");
        QTest::newRow("before the first line") << "12000:First" << true << qint64(0) << -1;
        QTest::newRow("just before the lead") << "10000:First" << true << qint64(9849) << -1;
        // 9850 + 150 = 10000, so a line is current from its exact start. One millisecond less
        // leads to 9999 and still finds no line.
        QTest::newRow("the lead reaches it") << "10000:First" << true << qint64(9850) << 0;
        // 3000 leads to 3150, past the empty line at 2000 and before 5000: an empty line becomes
        // current like one with words.
        QTest::newRow("between lines") << Song << true << qint64(3000) << 1;
        QTest::newRow("two lines at one time: the later") << Song << true << qint64(5000) << 3;
        QTest::newRow("after the last") << Song << true << qint64(60000) << 4;
        QTest::newRow("untimed lyrics never follow") << "0:Plain|0:Words" << false << qint64(60000) << -1;
        QTest::newRow("no lines") << "" << true << qint64(1000) << -1;
    }

    void theCurrentLineRunsAheadOfThePosition()
    {
        QFETCH(QString, lines);
        QFETCH(bool, synced);
        QFETCH(qint64, positionMs);
        QFETCH(int, line);
        // The :: is needed because the fetched variable "lines" hides the helper of that name. The
        // lead is added by leadPosition; currentLine compares the time it is given as it stands.
        QCOMPARE(LyricsTiming::currentLine(::lines(lines), synced, LyricsTiming::leadPosition(positionMs)), line);
    }

    void wordsShareTheirLine_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("lineEnd");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<qint64>("wordsEnd");
        // Weights 3, 4 and 5 of 12 over 880 ms.
        QTest::newRow("three words in a second") << "1000:a bb ccc|2000:next" << 0 << qint64(2000) << "1000,1220,1513" << qint64(1880);
        // Without a later line the end is 1000 + 4000. The words get 88 percent of that span, 3520
        // ms, and a word weighs its length plus two, so the starts are 1000 + 3520 * 3 / 12 = 1880
        // and 1000 + 3520 * 7 / 12 = 3053.
        QTest::newRow("the last line lasts 4 s") << "1000:a bb ccc" << 0 << qint64(5000) << "1000,1880,3053" << qint64(4520);
        // 88 percent of 500 ms is 440, below the floor, so the words end at 1600, which is 100 ms
        // after the line itself ends.
        QTest::newRow("a short line gets 600 ms") << "1000:a bb ccc|1500:next" << 0 << qint64(1500) << "1000,1150,1350" << qint64(1600);
        // 88 percent of 20000 ms would be 17600; the cap keeps slow gaps from stretching the words
        // that far.
        QTest::newRow("a long line gets 9 s") << "0:a bb ccc|20000:next" << 0 << qint64(20000) << "0,2250,5250" << qint64(9000);
        // Blanks at either end add no empty word. Both words weigh the same, so the second starts
        // at half of 3520.
        QTest::newRow("runs of blanks split once") << "0:  one   two  |4000:x" << 0 << qint64(4000) << "0,1760" << qint64(3520);
        // The neighbour at 5000 would leave a span of 0, so the end is taken from 9000 and the
        // words share 3520 ms.
        QTest::newRow("same time: to the next later one") << "5000:Four five|5000:Six|9000:Eight" << 0 << qint64(9000) << "5000,6760" << qint64(8520);
        // The line still has an end, but its word list is empty and the words' end is 0. An index
        // outside the list gives 0 and an empty list too.
        QTest::newRow("an empty line has no words") << "1000:|2000:x" << 0 << qint64(2000) << "" << qint64(0);
        QTest::newRow("outside the lines") << "1000:x" << 3 << qint64(0) << "" << qint64(0);
    }

    void wordsShareTheirLine()
    {
        QFETCH(QString, lines);
        QFETCH(int, index);
        QFETCH(qint64, lineEnd);
        QFETCH(QString, starts);
        QFETCH(qint64, wordsEnd);
        const LyricLines parsed = ::lines(lines);
        QCOMPARE(LyricsTiming::lineEnd(parsed, index), lineEnd);
        const LyricsTiming::WordTimes times = LyricsTiming::wordTimes(parsed, index);
        QCOMPARE(times.starts, numbers(starts));
        QCOMPARE(times.end, wordsEnd);
    }

    void theWordBeingSung_data()
    {
        QTest::addColumn<qint64>("leadMs");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("states");
        QTest::newRow("at the line's start") << qint64(1000) << 0 << "_WordState.now _WordState.coming _WordState.coming";
        QTest::newRow("the second word") << qint64(1220) << 1 << "_WordState.sung _WordState.now _WordState.coming";
        // The third word starts at 1513, so 1512 still belongs to the second.
        QTest::newRow("just before the third") << qint64(1512) << 1 << "_WordState.sung _WordState.now _WordState.coming";
        // After the words end the last word stays the one being sung until the line changes.
        QTest::newRow("after the words end") << qint64(1950) << 2 << "_WordState.sung _WordState.sung _WordState.now";
    }

    void theWordBeingSung()
    {
        QFETCH(qint64, leadMs);
        QFETCH(int, word);
        QFETCH(QString, states);
        const LyricsTiming::WordTimes times = LyricsTiming::wordTimes(::lines(QStringLiteral("1000:a bb ccc|2000:next")), 0);
        QCOMPARE(LyricsTiming::currentWord(times, leadMs), word);
        QStringList texts;
        for (int k = 0; k < 3; ++k)
            texts << LyricsTiming::wordStateText(LyricsTiming::wordState(k, word));
        QCOMPARE(texts.join(QLatin1Char(' ')), states);
        // Each word is sung until the next starts; the fill runs at least 120 ms and at most 4 s.
        QCOMPARE(LyricsTiming::wordDurationMs(times, 0), 220);
        // The last word has no successor, so it runs to the end of the words: 1880 - 1513 = 367.
        QCOMPARE(LyricsTiming::wordDurationMs(times, 2), 367);
        QCOMPARE(LyricsTiming::wordFillMs(50), 120);
        QCOMPARE(LyricsTiming::wordFillMs(9000), 4000);
    }

    void theLinesAroundTheCurrentOne_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("isBreak");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("nextNext");
        QTest::newRow("before the first line") << Song << -1 << true << -1 << 0 << 2;
        QTest::newRow("the first line") << Song << 0 << false << -1 << 2 << 3;
        QTest::newRow("an empty line is a break") << Song << 1 << true << 0 << 2 << 3;
        QTest::newRow("the empty line is passed over") << Song << 2 << false << 0 << 3 << 4;
        QTest::newRow("the last line") << Song << 4 << false << 3 << -1 << -1;
        QTest::newRow("ending on a break") << "1000:Words|5000:" << 1 << true << 0 << -1 << -1;
        QTest::newRow("only empty lines ahead") << "1000:|2000:|3000:Last" << -1 << true << -1 << 2 << -1;
    }

    void theLinesAroundTheCurrentOne()
    {
        QFETCH(QString, lines);
        QFETCH(int, current);
        QFETCH(bool, isBreak);
        QFETCH(int, previous);
        QFETCH(int, next);
        QFETCH(int, nextNext);
        // Indices count the empty lines even though the neighbours skip them, and -1 means there
        // is no such line.
        const LyricsTiming::Neighbours around = LyricsTiming::neighbours(::lines(lines), current);
        QCOMPARE(around.isBreak, isBreak);
        QCOMPARE(around.previous, previous);
        QCOMPARE(around.next, next);
        QCOMPARE(around.nextNext, nextNext);
    }

    void theWheelMovesOneLine_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("angleDelta");
        QTest::addColumn<int>("target");
        // Qt's delta is positive away from the user: that goes back.
        QTest::newRow("down to the next") << Song << 0 << -120 << 2;
        QTest::newRow("up to the previous") << Song << 3 << 120 << 2;
        QTest::newRow("up over an empty line") << Song << 2 << 120 << 0;
        QTest::newRow("up on line 0 stays at 0") << Song << 0 << 120 << 0;
        QTest::newRow("before the first, down is line 0") << Song << -1 << -120 << 0;
        QTest::newRow("before the first, up is line 0") << Song << -1 << 120 << 0;
        QTest::newRow("down on the last line stays") << Song << 4 << -120 << 4;
        QTest::newRow("down past the last words is the last line") << "1000:Words|5000:|6000:" << 0 << -120 << 2;
        // A delta of 0 is not negative, so it takes the same direction as a wheel turned away from
        // the user.
        QTest::newRow("a sideways wheel goes back") << Song << 3 << 0 << 2;
        QTest::newRow("no lines") << "" << -1 << -120 << -1;
    }

    void theWheelMovesOneLine()
    {
        QFETCH(QString, lines);
        QFETCH(int, current);
        QFETCH(int, angleDelta);
        QFETCH(int, target);
        QCOMPARE(LyricsTiming::wheelTarget(::lines(lines), current, LyricsTiming::wheelDirection(angleDelta)), target);
    }

    void theCountdownAndTheMeter_data()
    {
        QTest::addColumn<qint64>("gapStartMs");
        QTest::addColumn<qint64>("nextLineMs"); // -1: none
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("seconds"); // NoSeconds: none
        QTest::addColumn<double>("progress");
        QTest::newRow("twelve seconds to the first words") << qint64(0) << qint64(12000) << qint64(0) << qint64(12) << 0.0;
        QTest::newRow("rounded up") << qint64(0) << qint64(12000) << qint64(500) << qint64(12) << 500.0 / 12000;
        QTest::newRow("halfway") << qint64(2000) << qint64(12000) << qint64(7000) << qint64(5) << 0.5;
        QTest::newRow("words now") << qint64(0) << qint64(12000) << qint64(12000) << qint64(0) << 1.0;
        QTest::newRow("no words ahead") << qint64(0) << qint64(-1) << qint64(3000) << NoSeconds << 0.0;
        // 12000 - 13000 is -1000 ms, so the countdown goes below 0 to -1. The gap would have a
        // negative length, and progress is then 0.
        QTest::newRow("the gap began after the words") << qint64(13000) << qint64(12000) << qint64(13000) << qint64(-1) << 0.0;
    }

    void theCountdownAndTheMeter()
    {
        QFETCH(qint64, gapStartMs);
        QFETCH(qint64, nextLineMs);
        QFETCH(qint64, positionMs);
        QFETCH(qint64, seconds);
        QFETCH(double, progress);
        // Turns the table's -1 into an empty optional, the form in which the timing functions take
        // "no words ahead".
        const std::optional<qint64> next = nextLineMs >= 0 ? std::optional<qint64>(nextLineMs) : std::nullopt;
        QCOMPARE(LyricsTiming::countdownSeconds(next, positionMs).value_or(NoSeconds), seconds);
        QCOMPARE(LyricsTiming::countdownProgress(gapStartMs, next, positionMs), progress);

        // The meter stands where the line has got to and fills over the rest, 1 ms to 20 s.
        QCOMPARE(LyricsTiming::meterProgress(1000, 3000, 500), 0.0);
        QCOMPARE(LyricsTiming::meterProgress(1000, 3000, 2000), 0.5);
        QCOMPARE(LyricsTiming::meterProgress(1000, 3000, 9000), 1.0);
        QCOMPARE(LyricsTiming::meterRemainingMs(3000, 2000), 1000);
        // The line ended 1000 ms ago, yet the remaining time stays at 1 instead of becoming zero
        // or negative.
        QCOMPARE(LyricsTiming::meterRemainingMs(3000, 4000), 1);
        QCOMPARE(LyricsTiming::meterRemainingMs(60000, 0), 20000);
    }

    void theTypeFollowsTheWindow()
    {
        // 0.056 * 400 is 22.4 and is raised to 32; 0.056 * 2000 is 112 and is cut to 58.
        QCOMPARE(LyricsTiming::currentFontSize(400), 32.0);
        QCOMPARE(LyricsTiming::currentFontSize(800), 0.056 * 800);
        QCOMPARE(LyricsTiming::currentFontSize(2000), 58.0);
        QCOMPARE(LyricsTiming::neighbourFontSize(32), 16.0);
        QCOMPARE(LyricsTiming::neighbourFontSize(50), 22.0);
        QCOMPARE(LyricsTiming::neighbourFontSize(58), 24.0);
        QCOMPARE(LyricsTiming::plainFontSize(500), 18.0);
        QCOMPARE(LyricsTiming::plainFontSize(1200), 26.0);
    }

    void theStageFollowsThePlayerLineByLine()
    {
        // Declared before the stage so that it is destroyed after it: the stage is given the
        // fixture's clock and player.
        StoreFixture fixture;
        SyncedLyricsModel stage(fixture.clock);
        stage.setPlayer(fixture.player);
        stage.setLyrics(timed(Song));
        QCOMPARE(stage.currentLine(), -1);
        QVERIFY(stage.isBreak());
        QCOMPARE(stage.nextText(), QStringLiteral("One two three"));
        QCOMPARE(stage.nextTimeMs(), 1000);

        // The spies start after setLyrics, so the counts below cover changes caused by seeking
        // alone.
        QSignalSpy lines(&stage, &SyncedLyricsModel::lineChanged);
        QSignalSpy words(&stage, &SyncedLyricsModel::wordChanged);
        // Position ticks inside one word announce nothing.
        fixture.player->seek(200);
        fixture.player->seek(400);
        QCOMPARE(lines.size(), 0);
        QCOMPARE(words.size(), 0);
        fixture.player->seek(850);
        QCOMPARE(stage.currentLine(), 0);
        QCOMPARE(stage.currentText(), QStringLiteral("One two three"));
        QCOMPARE(stage.words(), (QStringList{QStringLiteral("One"), QStringLiteral("two"), QStringLiteral("three")}));
        QCOMPARE(stage.currentWord(), 0);
        QCOMPARE(lines.size(), 1);
        fixture.player->seek(1200);
        QCOMPARE(stage.currentWord(), 1);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(words.size(), 2);

        // 4900 leads to 5050, where the later of the two lines at 5000 wins; the earlier one
        // becomes the previous line.
        fixture.player->seek(4900);
        QCOMPARE(stage.currentLine(), 3);
        QCOMPARE(stage.previousText(), QStringLiteral("Four five"));
        QCOMPARE(stage.nextText(), QStringLiteral("Eight"));
        QCOMPARE(stage.nextNextLine(), -1);

        // A click on a neighbour plays from its time.
        stage.seekToLine(0);
        // The seek goes to the line's own time without taking off the lead.
        QCOMPARE(fixture.player->positionMs(), 1000);
        QCOMPARE(stage.currentLine(), 0);
    }

    void theWheelTakesOneStepIn260Ms()
    {
        StoreFixture fixture;
        SyncedLyricsModel stage(fixture.clock);
        stage.setPlayer(fixture.player);
        stage.setLyrics(timed(Song));
        fixture.player->seek(1000);
        QCOMPARE(stage.currentLine(), 0);

        QVERIFY(stage.wheel(-120));
        QCOMPARE(fixture.player->positionMs(), 5000);
        QCOMPARE(stage.currentLine(), 3);
        // A second notch 100 ms later moves nothing; at 259 ms still nothing; at 260 ms it does.
        fixture.clock.advance(100);
        QVERIFY(!stage.wheel(-120));
        fixture.clock.advance(159);
        QVERIFY(!stage.wheel(-120));
        QCOMPARE(fixture.player->positionMs(), 5000);
        fixture.clock.advance(1);
        // Refused notches do not restart the wait: it is counted from the last accepted one, 100 +
        // 159 + 1 = 260 ms ago.
        QVERIFY(stage.wheel(-120));
        QCOMPARE(fixture.player->positionMs(), 9000);
        fixture.clock.advance(260);
        QVERIFY(stage.wheel(120));
        QCOMPARE(fixture.player->positionMs(), 5000);
    }
};

// Runs with a QCoreApplication, so the tests need no display; the model must therefore work
// without GUI classes that require a QGuiApplication.
QTEST_GUILESS_MAIN(LyricsTimingTest)
#include "lyrics_timing_test.moc"
