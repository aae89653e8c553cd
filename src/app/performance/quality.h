#pragma once

#include <QString>

#include <optional>

// The performance mode: how much of the moving background, blur and animation the app spends.
enum class Quality { Full, Balanced, Lite };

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
