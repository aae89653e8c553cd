/*
 * Holds the rules for typed passwords, Gmail addresses and user names, plus the short number text
 * used in the leak warning. Each check runs its tests in a fixed order and returns at the first
 * failure, so the order decides which sentence the user sees, and later tests may rely on what
 * earlier ones ruled out. The functions keep no state between calls apart from constant tables and
 * compiled patterns.
 */
#include "account/security/input_rules.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

// Matched as parts of the lower-cased password. "tallowen" is the product's name, "quorvex" the
// name it had before.
constexpr std::array<const char *, 33> commonWords = {
    "password", "passw0rd", "12345678", "123456789", "87654321", "qwerty",   "asdfgh",   "zxcvbn",   "abcd1234",
    "abc12345", "iloveyou", "tallowen", "quorvex",   "spotify",  "11111111", "00000000", "12341234", "letmein",
    "welcome1", "admin123", "monkey12", "dragon12",  "football", "baseball", "sunshine", "princess", "starwars",
    "trustno1", "superman", "whatever", "qazwsx",    "1q2w3e4r", "q1w2e3r4",
};

// Plain ranges instead of QChar::isLetter(), so accented and non-Latin letters do not meet the
// password's letter requirement.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One sentence shared by the plus sign, dot and letter-case tests, so the user is not told which
// of them matched.
const QString temporaryAddress = QStringLiteral("That looks like a temporary address. Please use your own Gmail.");

// Letters whose case differs from both neighbours: "aBcDeFgH" flips at every inner letter.
int isolatedCaseFlips(const QString &localPartAsTyped)
{
    QString letters;
    for (const QChar c : localPartAsTyped) {
        if (isAsciiLetter(c))
            letters.append(c);
    }
    const auto isUpper = [&letters](qsizetype i) { return letters.at(i) != letters.at(i).toLower(); };
    int flips = 0;
    // The first and last letters have only one neighbour and are never counted. "aBcDeF" gives 4
    // flips, whereas "JohnSmith" gives 1, for its inner S.
    for (qsizetype i = 1; i + 1 < letters.size(); ++i) {
        if (isUpper(i) != isUpper(i - 1) && isUpper(i) != isUpper(i + 1))
            ++flips;
    }
    return flips;
}

} // namespace

std::optional<QString> passwordRuleMessage(const QString &password)
{
    if (password.size() < 8)
        return QStringLiteral("At least 8 characters.");
    if (password.size() > 64)
        return QStringLiteral("At most 64 characters.");
    if (std::none_of(password.begin(), password.end(), isAsciiLetter)
        || std::none_of(password.begin(), password.end(), isAsciiDigit))
        return QStringLiteral("Use letters and at least one number.");
    const QString lower = password.toLower();
    // A word anywhere inside is enough: "Football2024" passes the length, letter and digit tests
    // but is refused for containing "football".
    for (const char *word : commonWords) {
        if (lower.contains(QLatin1String(word)))
            return QStringLiteral("Too easy to guess. Try something less common.");
    }
    return std::nullopt;
}

std::optional<QString> gmailAddressProblem(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    const QString address = trimmed.toLower();
    if (address.isEmpty())
        return QStringLiteral("Enter your Gmail address.");
    // Splits at the first @, so with a second one the remainder is no longer exactly "gmail.com"
    // and is refused below.
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return QStringLiteral("That doesn't look like an email address.");
    const QString domain = address.mid(at + 1);
    if (domain == QLatin1String("googlemail.com"))
        return QStringLiteral("Please type it as @gmail.com (it's the same inbox).");
    if (domain != QLatin1String("gmail.com"))
        return QStringLiteral("Please use a Gmail address (ending in @gmail.com).");
    const QString local = address.left(at);
    if (local.contains(u'+'))
        return temporaryAddress;
    // Anchored as a whole: a plain "$" would also match before a final line break.
    static const QRegularExpression localPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9][a-z0-9.]*[a-z0-9]")));
    // The pattern wants a letter or digit at both ends, hence at least two characters. It allows
    // dots in between, even adjacent ones, so ".." needs its own test.
    if (!localPattern.match(local).hasMatch() || local.contains(QLatin1String("..")))
        return QStringLiteral("Gmail addresses use only letters, numbers and dots before the @.");
    // Dots do not count towards the minimum of 6 but do count towards the maximum of 30: "a.b.cde"
    // has only 5 and is too short.
    if (QString(local).remove(u'.').size() < 6 || local.size() > 30)
        return QStringLiteral("The part before @gmail.com is 6 to 30 characters long.");
    // Three dots make four parts and are refused, as are two parts of one character: "j.r.smith"
    // is refused, "j.smith" passes.
    const QStringList parts = local.split(u'.');
    const auto singleLetterParts = std::count_if(parts.begin(), parts.end(), [](const QString &part) { return part.size() == 1; });
    if (parts.size() >= 4 || singleLetterParts >= 2)
        return temporaryAddress;
    // Works on the trimmed input because `address` is already lower-cased and has lost the
    // capitals being counted.
    if (isolatedCaseFlips(trimmed.left(trimmed.indexOf(u'@'))) >= 4)
        return temporaryAddress;
    return std::nullopt;
}

std::optional<QString> usernameProblem(const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.size() < 2)
        return QStringLiteral("At least 2 letters.");
    if (name.size() > 20)
        return QStringLiteral("At most 20 characters.");
    // \p{L} and \p{N} admit letters and digits of any script. The hyphen stands last in the
    // brackets so that it is a literal and not a range.
    static const QRegularExpression namePattern(QRegularExpression::anchoredPattern(QStringLiteral("[\\p{L}\\p{N} _.'-]+")),
                                                QRegularExpression::UseUnicodePropertiesOption);
    if (!namePattern.match(name).hasMatch())
        return QStringLiteral("Letters, numbers, spaces, - _ . only.");
    return std::nullopt;
}

// Integer division rounds down: 1999 gives "1 thousand" and 999999 gives "999 thousand".
QString compactCount(qint64 count)
{
    if (count >= 1'000'000)
        return QString::number(count / 1'000'000) + QStringLiteral(" million");
    if (count < 1000)
        return QString::number(count);
    return QString::number(count / 1000) + QStringLiteral(" thousand");
}
