/*
 * Checks the pure text and input rules of the security forms through tables: password strength,
 * e-mail masking, wait texts, code entry and the Enter key. Qt Test runs a slot once for each row
 * that its _data twin adds, and QFETCH picks the row's values by column name, so names and types
 * must match in both. No lock or store is involved; a row is just an input and the exact result
 * expected for it, which makes the rows the place to look up an edge case.
 */
#include "code_digits_validator.h"
#include "password_strength_meter_state.h"
#include "security_forms.h"

#include <QTest>

class SecurityFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strengthScoresAndTheMeterLines_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");

        // Shown for an empty field, where nothing has gone wrong yet; the other hints name the
        // first thing to put right or say that all is fine.
        const QString grey = QStringLiteral("At least 8 characters, with letters and a number.");
        const QString fine = QStringLiteral("Looks good.");
        // The scores below fit one point each for 8 characters, 12 characters, both cases and a
        // symbol. A password that breaks a rule is held at 1 whatever its points: Ab1!xyz has both
        // cases and a symbol, yet scores 1 for being too short.
        QTest::newRow("empty") << QString() << 0 << QString() << grey;
        QTest::newRow("7 characters, both cases and a symbol: capped")
            << QStringLiteral("Ab1!xyz") << 1 << QStringLiteral("Weak") << QStringLiteral("At least 8 characters.");
        // 13 characters, both cases and a symbol would make 4 points, but the common word inside
        // holds it at 1.
        QTest::newRow("a common word caps a raw 4")
            << QStringLiteral("MyPassword12!") << 1 << QStringLiteral("Weak")
            << QStringLiteral("Too easy to guess. Try something less common.");
        QTest::newRow("12 letters and symbols, no digit")
            << QStringLiteral("Abcdefgh!jkl") << 1 << QStringLiteral("Weak")
            << QStringLiteral("Use letters and at least one number.");
        // Score and hint are judged apart: one point makes this Weak, yet it breaks no rule, so
        // the hint still says it looks good.
        QTest::newRow("8 lower-case and a digit: weak but fine")
            << QStringLiteral("grapevi9") << 1 << QStringLiteral("Weak") << fine;
        // 14 characters earn the two length points; the eight digits are needed for the rule about
        // numbers but add nothing to the score.
        QTest::newRow("digits never add") << QStringLiteral("grapes24681357") << 2 << QStringLiteral("Okay") << fine;
        QTest::newRow("both cases") << QStringLiteral("GrapeVine9") << 2 << QStringLiteral("Okay") << fine;
        QTest::newRow("both cases and 12") << QStringLiteral("GrapeVineRow9") << 3 << QStringLiteral("Good") << fine;
        QTest::newRow("a blank counts as a symbol") << QStringLiteral("Grape vine row 9") << 4 << QStringLiteral("Strong")
                                                    << fine;
        // Exactly 12 characters, so both length points count, and the accented letter brings the
        // third.
        QTest::newRow("non-ASCII counts as a symbol") << QStringLiteral("grapevineé9x") << 3 << QStringLiteral("Good")
                                                      << fine;
        // 64 letters and a digit make 65 characters, one over the limit. Length alone would have
        // earned 2.
        QTest::newRow("65 characters") << QString(64, u'a') + QStringLiteral("9") << 1 << QStringLiteral("Weak")
                                       << QStringLiteral("At most 64 characters.");
    }
    void strengthScoresAndTheMeterLines()
    {
        QFETCH(QString, password);
        QFETCH(int, score);
        QFETCH(QString, label);
        QFETCH(QString, hint);
        // The same score is asked of the free function and then of the meter, so the two can't
        // drift apart unnoticed.
        QCOMPARE(SecurityForms::passwordStrength(password), score);

        PasswordStrengthMeterState meter;
        meter.setPassword(password);
        QCOMPARE(meter.score(), score);
        QCOMPARE(meter.label(), label);
        QCOMPARE(meter.hint(), hint);
        QCOMPARE(meter.scoreColour(), meter.colourOf(score));
        // The hint's colour follows the hint and not the score: grey for an empty field, green
        // when nothing is wrong, red otherwise. QColor ignores the alpha part of such a number, so
        // these are opaque.
        const QColor hintColour = password.isEmpty() ? QColor(0x7E7A70)
            : hint == QStringLiteral("Looks good.")  ? QColor(0x72A08B)
                                                     : QColor(0xC0504D);
        QCOMPARE(meter.hintColour(), hintColour);
    }

    void scoreColoursInOrder()
    {
        PasswordStrengthMeterState meter;
        // The position in the list is the score, from 0 for an empty password to 4 for Strong.
        const QList<QColor> colours = {QColor(0xE0E0E0), QColor(0xD9534F), QColor(0xF0A23C), QColor(0x9BC45A),
                                       QColor(0x4FA36C)};
        for (int score = 0; score < colours.size(); ++score)
            QCOMPARE(meter.colourOf(score), colours[score]);
    }

    void maskEmail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("masked");
        // With no name before an at sign there is nothing to mask, so the text comes back as it
        // was.
        QTest::newRow("no at sign") << QStringLiteral("mira") << QStringLiteral("mira");
        QTest::newRow("starts with the at sign") << QStringLiteral("@gmail.com") << QStringLiteral("@gmail.com");
        QTest::newRow("one character") << QStringLiteral("m@gmail.com") << QStringLiteral("m@gmail.com");
        // The first and last character stay, with a dot for each one between, but never fewer than
        // one dot. Two and three characters therefore look alike.
        QTest::newRow("two characters") << QStringLiteral("mi@gmail.com") << QStringLiteral("m•i@gmail.com");
        QTest::newRow("three") << QStringLiteral("mia@gmail.com") << QStringLiteral("m•a@gmail.com");
        QTest::newRow("ten") << QStringLiteral("miravalesa@gmail.com") << QStringLiteral("m••••••••a@gmail.com");
        // Ten characters are hidden here but the dots stop at eight, so a mask of eight dots
        // doesn't tell the real length.
        QTest::newRow("twelve: eight dots") << QStringLiteral("miravale1234@gmail.com")
                                            << QStringLiteral("m••••••••4@gmail.com");
        // The name ends at the first at sign; everything from there on is left untouched.
        QTest::newRow("the first at sign") << QStringLiteral("ab@c@d") << QStringLiteral("a•b@c@d");
    }
    void maskEmail()
    {
        QFETCH(QString, address);
        QFETCH(QString, masked);
        QCOMPARE(SecurityForms::maskEmail(address), masked);
    }

    void waitTexts_data()
    {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<QString>("text");
        // The rows fit rounding up twice: to whole seconds, at least 1, and from 60 seconds on to
        // whole minutes. So 29,500 ms is 30 s, and a wait never reads as 0.
        QTest::newRow("a fresh 30 s wait") << qint64(30'000) << QStringLiteral("30 s");
        QTest::newRow("29.5 s") << qint64(29'500) << QStringLiteral("30 s");
        QTest::newRow("29 s") << qint64(29'000) << QStringLiteral("29 s");
        QTest::newRow("the last second") << qint64(400) << QStringLiteral("1 s");
        QTest::newRow("its very end") << qint64(0) << QStringLiteral("1 s");
        QTest::newRow("a fresh 5 minutes") << qint64(300'000) << QStringLiteral("5 min");
        QTest::newRow("240 whole seconds") << qint64(240'500) << QStringLiteral("5 min");
        QTest::newRow("239 whole seconds") << qint64(239'500) << QStringLiteral("4 min");
        QTest::newRow("180") << qint64(180'500) << QStringLiteral("4 min");
        QTest::newRow("179") << qint64(179'500) << QStringLiteral("3 min");
        // 60,500 ms rounds up to 61 seconds, and 61 seconds round up to 2 minutes.
        QTest::newRow("60") << qint64(60'500) << QStringLiteral("2 min");
        // The row names count completed seconds: 59,500 ms rounds up to 60, which is already shown
        // as a minute, while 58,500 ms gives 59 s.
        QTest::newRow("exactly 59 whole seconds") << qint64(59'500) << QStringLiteral("1 min");
        QTest::newRow("58 whole seconds") << qint64(58'500) << QStringLiteral("59 s");
        QTest::newRow("15 minutes") << qint64(900'000) << QStringLiteral("15 min");
    }
    void waitTexts()
    {
        QFETCH(qint64, remainingMs);
        QFETCH(QString, text);
        QCOMPARE(SecurityForms::waitText(remainingMs), text);
    }

    // What typing or pasting leaves in the code boxes, through the field's own validator.
    void codeInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("kept");
        const int invalid = QValidator::Invalid;
        QTest::newRow("digits so far") << QStringLiteral("123") << int(QValidator::Intermediate) << QStringLiteral("123");
        QTest::newRow("six digits") << QStringLiteral("123456") << int(QValidator::Acceptable) << QStringLiteral("123456");
        // Blanks, hyphens and line breaks are dropped before the digits are counted, so a code
        // pasted in groups is still complete.
        QTest::newRow("pairs with blanks") << QStringLiteral("12 34 56") << int(QValidator::Acceptable)
                                           << QStringLiteral("123456");
        QTest::newRow("halves with a hyphen") << QStringLiteral("123-456") << int(QValidator::Acceptable)
                                              << QStringLiteral("123456");
        QTest::newRow("pasted with a line break") << QStringLiteral(" 123456\n") << int(QValidator::Acceptable)
                                                  << QStringLiteral("123456");
        QTest::newRow("a letter") << QStringLiteral("12a") << invalid << QString();
        QTest::newRow("a seventh digit") << QStringLiteral("1234567") << invalid << QString();
        // Digits aren't picked out of other text; one foreign character refuses the whole input.
        QTest::newRow("a sentence") << QStringLiteral("Your code is 123456") << invalid << QString();
        // QChar::isDigit would accept these, so the validator has to test for 0 to 9 itself.
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣٤٥٦") << invalid << QString();
        // Intermediate and not Invalid, or the last digit could not be deleted.
        QTest::newRow("empty") << QString() << int(QValidator::Intermediate) << QString();
    }
    void codeInput()
    {
        QFETCH(QString, typed);
        QFETCH(int, state);
        QFETCH(QString, kept);
        CodeDigitsValidator validator;
        QString input = typed;
        int position = int(typed.size());
        // validate() takes both arguments by reference and rewrites them in place.
        QCOMPARE(int(validator.validate(input, position)), state);
        if (state != QValidator::Invalid) {
            QCOMPARE(input, kept);
            // The cursor has to move with the removed characters: in "12 34 56" it starts at 8 and
            // must end at 6, behind the last digit. For refused input neither text nor cursor is
            // compared.
            QCOMPARE(position, int(kept.size()));
        }
    }

    void plainEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("plain");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << false << true;
        // Qt sets the keypad modifier for this key by itself, so it must not count as a held
        // modifier.
        QTest::newRow("the keypad's Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true;
        // A repeat is refused so that holding the key down doesn't submit again and again.
        QTest::newRow("a held key's repeat") << int(Qt::Key_Return) << 0 << true << false;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << false;
        // Ignoring the keypad flag must not hide the Ctrl beside it.
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier)
                                           << false << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << false << false;
    }
    void plainEnter()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(bool, plain);
        QCOMPARE(SecurityForms::isPlainEnter(key, modifiers, autoRepeat), plain);
    }
};

QTEST_GUILESS_MAIN(SecurityFormsTest)
#include "security_forms_test.moc"
