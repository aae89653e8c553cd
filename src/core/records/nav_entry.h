#pragma once

#include "core/records/collection.h"

#include <QColor>
#include <QString>

#include <optional>
#include <variant>

// An artist page on the navigation stack. Key: "artist:" + source + ":" + id.
struct ArtistNavEntry
{
    QString id;
    QString name;
    // The colour the page transition uses; none when the opener had none.
    std::optional<QColor> colour;
    QString source = QStringLiteral("audius");

    QString key() const { return QStringLiteral("artist:") + source + QLatin1Char(':') + id; }
};

// An album or playlist page on the navigation stack. Key: "release:" + source + ":" + id.
struct ReleaseNavEntry
{
    Collection collection;

    QString key() const { return QStringLiteral("release:") + collection.source + QLatin1Char(':') + collection.id; }
};

using NavEntry = std::variant<ArtistNavEntry, ReleaseNavEntry>;

inline QString navEntryKey(const NavEntry &entry)
{
    return std::visit([](const auto &e) { return e.key(); }, entry);
}
