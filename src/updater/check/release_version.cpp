#include "updater/check/release_version.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Compares two runs of ASCII digits by value, whatever their length.
int compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

bool ReleaseVersion::isValid(const QString &text)
{
    // Anchored on the whole text: "$" alone would let a trailing line feed through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,4}\\.[0-9]{1,4}\\.[0-9]{1,4}")));
    return pattern.match(text).hasMatch();
}

int ReleaseVersion::compare(const QString &version, const QString &current)
{
    const QStringList ours = version.split(QLatin1Char('.'));
    const QStringList theirs = current.split(QLatin1Char('.'));
    for (int i = 0; i < 3; ++i) {
        const int order = compareNumbers(i < ours.size() ? QStringView(ours[i]) : QStringView(u"0"),
                                         i < theirs.size() ? QStringView(theirs[i]) : QStringView(u"0"));
        if (order != 0)
            return order;
    }
    return 0;
}
