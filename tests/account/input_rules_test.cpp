/*
 * Runs tables of passwords, addresses, names and counts through the rule functions and compares
 * the exact text each one gives. A rule gives no value when the input is fine; a null QString
 * stands for that in the tables, and both sides become "(none)" before they are compared. Where an
 * input breaks several rules, the expected sentence also fixes which rule is tested first, so
 * reordering the checks can fail rows here. The rows share no state.
 */
#include "account/security/input_rules.h"

#include <QTest>

namespace {

// These are compared character for character, so a change of wording in the rules has to be made
// here too.
const QString tooShort = QStringLiteral("At least 8 characters.");
const QString tooLong = QStringLiteral("At most 64 characters.");
const QString needsMix = QStringLiteral("Use letters and at least one number.");
const QString tooEasy = QStringLiteral("Too easy to guess. Try something less common.");

const QString enterGmail = QStringLiteral("Enter your Gmail address.");
const QString notAnAddress = QStringLiteral("That doesn't look like an email address.");
const QString typeGmail = QStringLiteral("Please type it as @gmail.com (it's the same inbox).");
const QString useGmail = QStringLiteral("Please use a Gmail address (ending in @gmail.com).");
const QString temporary = QStringLiteral("That looks like a temporary address. Please use your own Gmail.");
const QString badCharacters = QStringLiteral("Gmail addresses use only letters, numbers and dots before the @.");
const QString badLength = QStringLiteral("The part before @gmail.com is 6 to 30 characters long.");

// Gives a missing problem a visible text, so that a failed comparison prints something readable.
QString orNone(const std::optional<QString> &problem)
{
    return problem.value_or(QStringLiteral("(none)"));
}

} // namespace

class InputRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passwordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        QTest::newRow("letters and digits") << QStringLiteral("blue7horse") << QString();
        QTest::newRow("eight exactly") << QStringLiteral("mk3vbn9z") << QString();
        QTest::newRow("seven") << QStringLiteral("mk3vbn9") << tooShort;
        // An empty password has no sentence of its own; it is simply too short.
        QTest::newRow("empty") << QString() << tooShort;
        // 4 characters times 16 is 64, the longest allowed; the next row adds one more.
        QTest::newRow("64") << QStringLiteral("xk7m").repeated(16) << QString();
        QTest::newRow("65") << QStringLiteral("xk7m").repeated(16) + u'q' << tooLong;
        // Seven characters and a leading blank make eight. If the blank were trimmed, the password
        // would be too short.
        QTest::newRow("blanks are not trimmed") << QStringLiteral(" blu7hor") << QString();
        QTest::newRow("letters only") << QStringLiteral("abcdefgh") << needsMix;
        QTest::newRow("digits only") << QStringLiteral("12345670") << needsMix;
        QTest::newRow("blanks only") << QStringLiteral("        ") << needsMix;
        // Eight letters and a digit, yet refused: only ASCII letters count towards the mix.
        QTest::newRow("letters beyond ASCII") << QStringLiteral("\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f61") << needsMix;
        // Common words are found anywhere in the password and in any case, not just when they are
        // the whole of it.
        QTest::newRow("password inside") << QStringLiteral("myPassWord9") << tooEasy;
        QTest::newRow("product name") << QStringLiteral("TaLLoWeN42x") << tooEasy;
        QTest::newRow("earlier name") << QStringLiteral("QUORVEX-2024") << tooEasy;
        QTest::newRow("keyboard row") << QStringLiteral("zz1qazwsx") << tooEasy;
        // The one letter satisfies the mix rule, so it is the run of digits that gets this
        // password refused.
        QTest::newRow("long digits") << QStringLiteral("a123456789") << tooEasy;
    }

    void passwordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, problem);
        // The test is for null, not empty, so only rows written with QString() mean that there is
        // no problem.
        QCOMPARE(orNone(passwordRuleMessage(password)), problem.isNull() ? QStringLiteral("(none)") : problem);
    }

    void gmailRules_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("problem");
        QTest::newRow("plain") << QStringLiteral("john.smith@gmail.com") << QString();
        QTest::newRow("blanks and capitals") << QStringLiteral("  John.Smith@GMAIL.com \t") << QString();
        QTest::newRow("two capitalised words") << QStringLiteral("JohnSmith@gmail.com") << QString();
        QTest::newRow("empty") << QString() << enterGmail;
        QTest::newRow("blanks") << QStringLiteral("   ") << enterGmail;
        QTest::newRow("no at") << QStringLiteral("john.smith") << notAnAddress;
        // This domain gets its own sentence, ahead of the general one for other domains, and is
        // recognised in any case.
        QTest::newRow("googlemail") << QStringLiteral("john.smith@GoogleMail.com") << typeGmail;
        QTest::newRow("other domain") << QStringLiteral("john.smith@yahoo.com") << useGmail;
        QTest::newRow("second at") << QStringLiteral("john@smith@gmail.com") << useGmail;
        // A plus is not an allowed character either, but the sentence about temporary addresses
        // comes first.
        QTest::newRow("plus") << QStringLiteral("john.smith+news@gmail.com") << temporary;
        QTest::newRow("leading dot") << QStringLiteral(".johnsmith@gmail.com") << badCharacters;
        QTest::newRow("trailing dot") << QStringLiteral("johnsmith.@gmail.com") << badCharacters;
        QTest::newRow("two dots") << QStringLiteral("john..smith@gmail.com") << badCharacters;
        QTest::newRow("underscore") << QStringLiteral("john_smith@gmail.com") << badCharacters;
        // In many pattern dialects $ also matches just before a final line break, so a check
        // written that way would let this one through.
        QTest::newRow("line break before the at") << QStringLiteral("johnsmith\n@gmail.com") << badCharacters;
        // The part before the @ is shorter than 6 as well, but the character rule answers before
        // the length rule.
        QTest::newRow("empty local part") << QStringLiteral("@gmail.com") << badCharacters;
        QTest::newRow("five characters") << QStringLiteral("johns@gmail.com") << badLength;
        // Dots do not count towards the length: "jo.hns" has six characters but only five without
        // its dot.
        QTest::newRow("five without dots") << QStringLiteral("jo.hns@gmail.com") << badLength;
        QTest::newRow("six") << QStringLiteral("johnsm@gmail.com") << QString();
        // 29 times "a" and one "b" make 30, the longest allowed; the next row has 31.
        QTest::newRow("thirty") << QStringLiteral("a").repeated(29) + QStringLiteral("b@gmail.com") << QString();
        QTest::newRow("thirty-one") << QStringLiteral("a").repeated(30) + QStringLiteral("b@gmail.com") << badLength;
        // Each part has two letters, so it is the number of parts that is refused here, not their
        // length.
        QTest::newRow("four parts") << QStringLiteral("ab.cd.ef.gh@gmail.com") << temporary;
        // Three parts alone would not be the reason; two of them being a single letter is. The
        // next row shows that one such part is accepted.
        QTest::newRow("two one-letter parts") << QStringLiteral("a.b.cdefgh@gmail.com") << temporary;
        QTest::newRow("one one-letter part") << QStringLiteral("j.smithson@gmail.com") << QString();
        // The case changes six times between neighbouring letters here and four times in the next
        // row, which is accepted. "JohnSmith" above has three changes.
        QTest::newRow("alternating case") << QStringLiteral("aBcDeFgh@gmail.com") << temporary;
        QTest::newRow("three flips") << QStringLiteral("aBcDefgh@gmail.com") << QString();
    }

    void gmailRules()
    {
        QFETCH(QString, address);
        QFETCH(QString, problem);
        QCOMPARE(orNone(gmailAddressProblem(address)), problem.isNull() ? QStringLiteral("(none)") : problem);
    }

    void usernameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        const QString tooShortName = QStringLiteral("At least 2 letters.");
        const QString tooLongName = QStringLiteral("At most 20 characters.");
        const QString badName = QStringLiteral("Letters, numbers, spaces, - _ . only.");
        // Letters of other scripts count here, unlike in the password mix.
        QTest::newRow("letters beyond ASCII, blank, apostrophe") << QStringLiteral("Zo\u00eb O'Neil") << QString();
        QTest::newRow("dash, underscore, dot, digit") << QStringLiteral("Jos\u00e9-Luis_2.0") << QString();
        QTest::newRow("two CJK letters") << QStringLiteral("\u540d\u524d") << QString();
        QTest::newRow("one") << QStringLiteral("a") << tooShortName;
        // Blanks at the ends are trimmed before counting, so these five characters are one letter.
        QTest::newRow("one inside blanks") << QStringLiteral("  a  ") << tooShortName;
        QTest::newRow("twenty") << QStringLiteral("b").repeated(20) << QString();
        QTest::newRow("twenty-one") << QStringLiteral("b").repeated(21) << tooLongName;
        QTest::newRow("exclamation") << QStringLiteral("hi!") << badName;
        // Of the white space, only the plain space is allowed inside a name. A check for white
        // space in general would accept this row and the next.
        QTest::newRow("tab inside") << QStringLiteral("ab\tcd") << badName;
        QTest::newRow("line break inside") << QStringLiteral("ab\ncd") << badName;
    }

    void usernameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QCOMPARE(orNone(usernameProblem(name)), problem.isNull() ? QStringLiteral("(none)") : problem);
    }

    void compactCounts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // The cast is needed because the type of a value must match its column exactly; a plain 0
        // is an int and would stop the test run.
        QTest::newRow("0") << qint64(0) << QStringLiteral("0");
        QTest::newRow("999") << qint64(999) << QStringLiteral("999");
        QTest::newRow("1000") << qint64(1000) << QStringLiteral("1 thousand");
        // Counts are cut off, not rounded: 999,999 / 1000 gives 999, where rounding would give
        // "1000 thousand". For the same reason 1,500,000 stays "1 million".
        QTest::newRow("999999") << qint64(999999) << QStringLiteral("999 thousand");
        QTest::newRow("1000000") << qint64(1000000) << QStringLiteral("1 million");
        QTest::newRow("1500000") << qint64(1500000) << QStringLiteral("1 million");
        // There is no unit above the million. The count is also beyond 2,147,483,647, the largest
        // 32-bit int, so it has to stay 64 bits wide all the way through.
        QTest::newRow("2500000000") << qint64(2500000000) << QStringLiteral("2500 million");
    }

    void compactCounts()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(compactCount(count), text);
    }
};

QTEST_GUILESS_MAIN(InputRulesTest)
#include "input_rules_test.moc"
