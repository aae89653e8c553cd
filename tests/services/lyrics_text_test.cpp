#include "services/lyrics/indic_romanizer.h"
#include "services/lyrics/lrc_parser.h"

#include <QTest>

namespace {

QString fromCodePoints(std::initializer_list<char32_t> codePoints)
{
    QString text;
    for (const char32_t codePoint : codePoints)
        text.append(QChar(char16_t(codePoint)));
    return text;
}

} // namespace

class LyricsTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseLrc_data()
    {
        QTest::addColumn<QString>("lrc");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("two tags on a line") << "[00:12.50][01:05.00]Hello" << QList<qint64>{12500, 65000}
                                           << QStringList{"Hello", "Hello"};
        QTest::newRow("colon before the fraction") << "[00:07:5] x" << QList<qint64>{7500} << QStringList{"x"};
        QTest::newRow("centiseconds and milliseconds") << "[01:02.34]a\n[01:02.345]b" << QList<qint64>{62340, 62345}
                                                      << QStringList{"a", "b"};
        QTest::newRow("whole seconds, one minute digit") << "[3:09]c" << QList<qint64>{189000} << QStringList{"c"};
        QTest::newRow("three minute digits") << "[100:00.00]late" << QList<qint64>{6000000} << QStringList{"late"};
        QTest::newRow("four minute digits is no tag") << "[1000:00.00]never" << QList<qint64>{} << QStringList{};
        QTest::newRow("metadata tags") << "[ar:Someone]\n[ti:Song]\n[offset:+500]\n[00:01.00]one"
                                       << QList<qint64>{1000} << QStringList{"one"};
        QTest::newRow("sorted, carriage returns trimmed") << "[00:20.00]second\r\n[00:10.00]  first  \r\n"
                                                         << QList<qint64>{10000, 20000} << QStringList{"first", "second"};
        QTest::newRow("tag in the middle keeps what follows the last") << "intro [00:05.00] a [00:06.00] b"
                                                                        << QList<qint64>{5000, 6000} << QStringList{"b", "b"};
        QTest::newRow("word-time marks stay") << "[00:01.00]<00:01.20>word" << QList<qint64>{1000}
                                             << QStringList{"<00:01.20>word"};
        QTest::newRow("empty text") << "" << QList<qint64>{} << QStringList{};
        QTest::newRow("plain lyrics without tags") << "just words\nmore words" << QList<qint64>{} << QStringList{};
        QTest::newRow("junk") << "[xx:yy]\n[00:]\n[:12]\n]]][[" << QList<qint64>{} << QStringList{};
        QTest::newRow("empty line text") << "[00:03.00]" << QList<qint64>{3000} << QStringList{""};
    }

    void parseLrc()
    {
        QFETCH(QString, lrc);
        QFETCH(QList<qint64>, times);
        QFETCH(QStringList, texts);
        const LyricLines lines = ::parseLrc(lrc);
        QList<qint64> gotTimes;
        QStringList gotTexts;
        for (const LyricLine &line : lines) {
            gotTimes << line.timeMs;
            gotTexts << line.text;
        }
        QCOMPARE(gotTimes, times);
        QCOMPARE(gotTexts, texts);
    }

    void romanizeLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("latin");
        QTest::newRow("namaste") << fromCodePoints({0x0928, 0x092E, 0x0938, 0x094D, 0x0924, 0x0947}) << "Namaste";
        QTest::newRow("samajhna") << fromCodePoints({0x0938, 0x092E, 0x091D, 0x0928, 0x093E}) << "Samajhna";
        QTest::newRow("zindagi") << fromCodePoints({0x091C, 0x093C, 0x093F, 0x0902, 0x0926, 0x0917, 0x0940}) << "Zindagi";
        QTest::newRow("panjaabi") << fromCodePoints({0x092A, 0x0902, 0x091C, 0x093E, 0x092C, 0x0940}) << "Panjaabi";
        QTest::newRow("gyaan") << fromCodePoints({0x091C, 0x094D, 0x091E, 0x093E, 0x0928}) << "Gyaan";
        QTest::newRow("kya") << fromCodePoints({0x0915, 0x094D, 0x092F, 0x093E}) << "Kya";
        QTest::newRow("gaye") << fromCodePoints({0x0917, 0x090F}) << "Gaye";
        QTest::newRow("liye") << fromCodePoints({0x0932, 0x093F, 0x090F}) << "Liye";
        QTest::newRow("diye") << fromCodePoints({0x0926, 0x0940, 0x090F}) << "Diye";
        QTest::newRow("aai") << fromCodePoints({0x0906, 0x0908}) << "Aai";
        QTest::newRow("hoon") << fromCodePoints({0x0939, 0x0942, 0x0901}) << "Hoon";
        QTest::newRow("baaten") << fromCodePoints({0x092C, 0x093E, 0x0924, 0x0947, 0x0902}) << "Baaten";
        QTest::newRow("main") << fromCodePoints({0x092E, 0x0948, 0x0902}) << "Main";
        QTest::newRow("danda") << fromCodePoints({0x0926, 0x093F, 0x0932, 0x0020, 0x0939, 0x0948, 0x0964}) << "Dil hai.";
        QTest::newRow("om namah shivaay")
            << fromCodePoints({0x0950, 0x0020, 0x0928, 0x092E, 0x0903, 0x0020, 0x0936, 0x093F, 0x0935, 0x093E, 0x092F})
            << "Om namah shivaay";
        QTest::newRow("digits and a whole word")
            << fromCodePoints({0x0968, 0x0966, 0x0968, 0x096A, 0x0020, 0x092E, 0x0947, 0x0902}) << "2024 Mein";
        QTest::newRow("lone consonant") << fromCodePoints({0x0928}) << "Na";
        QTest::newRow("after an apostrophe") << fromCodePoints({0x0027, 0x0928}) << "'n";
        QTest::newRow("after a typographic apostrophe") << fromCodePoints({0x2019, 0x0928}) << QString(QChar(0x2019)) + "n";
        QTest::newRow("sacch") << fromCodePoints({0x0A38, 0x0A71, 0x0A1A}) << "Sacch";
        QTest::newRow("gurmukhi panjaabi") << fromCodePoints({0x0A2A, 0x0A70, 0x0A1C, 0x0A3E, 0x0A2C, 0x0A40}) << "Panjaabi";
        QTest::newRow("dil da maamla")
            << fromCodePoints({0x0A26, 0x0A3F, 0x0A32, 0x0020, 0x0A26, 0x0A3E, 0x0020, 0x0A2E, 0x0A3E, 0x0A2E, 0x0A32, 0x0A3E})
            << "Dil da maamla";
        QTest::newRow("ik onkar")
            << fromCodePoints({0x0A74, 0x0020, 0x0A38, 0x0A24, 0x0A3F, 0x0020, 0x0A28, 0x0A3E, 0x0A2E, 0x0A41})
            << "Ik Onkar sati naamu";
        QTest::newRow("whole-word table wins") << fromCodePoints({0x0939, 0x0948, 0x0902}) << "Hain";
        QTest::newRow("whole words of every length")
            << fromCodePoints({0x0939, 0x092E, 0x093E, 0x0930, 0x0947, 0x0020, 0x0915, 0x0941, 0x091B, 0x0020, 0x0924, 0x0941,
                               0x092E, 0x094D, 0x0939, 0x0947, 0x0902})
            << "Humare kuch tumhein";
        QTest::newRow("latin only") << "Hello, world" << "Hello, world";
        QTest::newRow("dandas only") << fromCodePoints({0x0964, 0x0020, 0x0965}) << fromCodePoints({0x0964, 0x0020, 0x0965});
        QTest::newRow("latin first is not capitalised")
            << "oh " + fromCodePoints({0x0926, 0x093F, 0x0932}) << "oh dil";
        QTest::newRow("leading blanks still capitalise") << "  " + fromCodePoints({0x0928}) << "  Na";
        QTest::newRow("zero-width joiner splits a word")
            << fromCodePoints({0x0926, 0x093F, 0x0932, 0x200D, 0x0926, 0x093E}) << "Dil" + QString(QChar(0x200D)) + "da";
        QTest::newRow("two scripts without a space")
            << fromCodePoints({0x0926, 0x093F, 0x0932, 0x0A26, 0x0A3E}) << "Dilda";
        QTest::newRow("stray signs are dropped") << fromCodePoints({0x093E, 0x094D, 0x0928}) << "Na";
    }

    void romanizeLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, latin);
        QCOMPARE(romanizeIndicLine(line), latin);
    }

    void scriptDetection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("indic");
        QTest::addColumn<bool>("gurmukhi");
        QTest::newRow("latin") << "abc" << false << false;
        QTest::newRow("danda only") << fromCodePoints({0x0964}) << false << false;
        QTest::newRow("devanagari") << "x" + fromCodePoints({0x0928}) << true << false;
        QTest::newRow("devanagari digit") << fromCodePoints({0x0966}) << true << false;
        QTest::newRow("gurmukhi") << fromCodePoints({0x0A28}) << true << true;
        QTest::newRow("bengali is neither") << fromCodePoints({0x0995}) << false << false;
    }

    void scriptDetection()
    {
        QFETCH(QString, text);
        QFETCH(bool, indic);
        QFETCH(bool, gurmukhi);
        QCOMPARE(containsIndicScript(text), indic);
        QCOMPARE(containsGurmukhi(text), gurmukhi);
    }

    void scriptTables()
    {
        QCOMPARE(scriptTableFor(0x0900), &devanagariTable());
        QCOMPARE(scriptTableFor(0x0963), &devanagariTable());
        QCOMPARE(scriptTableFor(0x0964), nullptr);
        QCOMPARE(scriptTableFor(0x0965), nullptr);
        QCOMPARE(scriptTableFor(0x097F), &devanagariTable());
        QCOMPARE(scriptTableFor(0x0A00), &gurmukhiTable());
        QCOMPARE(scriptTableFor(0x0A80), nullptr);
        QCOMPARE(scriptTableFor(U'a'), nullptr);
    }
};

QTEST_GUILESS_MAIN(LyricsTextTest)
#include "lyrics_text_test.moc"
