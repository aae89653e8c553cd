#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace Qualities {
Q_NAMESPACE

// The performance mode: how much of the moving background, blur and animation the app spends.
enum class Quality { Full, Balanced, Lite };
Q_ENUM_NS(Quality)

} // namespace Qualities

using Quality = Qualities::Quality;

// The name settings.json keeps: "full", "balanced" or "lite".
inline QString qualityName(Quality quality)
{
    switch (quality) {
    case Quality::Full:
        return QStringLiteral("full");
    case Quality::Balanced:
        return QStringLiteral("balanced");
    case Quality::Lite:
        return QStringLiteral("lite");
    }
    return QStringLiteral("full");
}

// The mode of a stored name, compared exactly; none for anything else.
inline std::optional<Quality> qualityNamed(const QString &name)
{
    for (Quality quality : {Quality::Full, Quality::Balanced, Quality::Lite}) {
        if (name == qualityName(quality))
            return quality;
    }
    return std::nullopt;
}

// The mode's name on the Settings page: "Full", "Balanced", "Lite".
inline QString qualityLabel(Quality quality)
{
    switch (quality) {
    case Quality::Full:
        return QStringLiteral("Full");
    case Quality::Balanced:
        return QStringLiteral("Balanced");
    case Quality::Lite:
        return QStringLiteral("Lite");
    }
    return QStringLiteral("Full");
}

// The line under the mode's name on the Settings page.
inline QString qualityDescription(Quality quality)
{
    switch (quality) {
    case Quality::Full:
        return QStringLiteral("Moving background, frosted glass, rich animations.");
    case Quality::Balanced:
        return QStringLiteral("Still background, lighter glass, simpler animations.");
    case Quality::Lite:
        return QStringLiteral("No blur or background motion, quick fades. Best for older devices.");
    }
    return QString();
}
