#pragma once

#include <QString>

#include <boost/json/value.hpp>

#include <optional>

// An album or a playlist, from any source.
struct Collection
{
    QString id;
    QString name;
    QString artist; // artist or owner text
    QString artistId;
    QString artwork;
    QString artworkLarge;
    qint64 trackCount = 0;
    bool isAlbum = false;
    // "audius", "spotify", or "apple" (a fresh-drops album keyed "<country>:<album id>").
    QString source = QStringLiteral("audius");
    QString year;
    QString albumType;
    QString date; // year, year-month or full date, as the source gives it

    // In memory only, never stored.
    QString description;
    QString ownerId;
    bool collaborative = false;

    // A copy with a new name, cover (both sizes) or description; the rest stays.
    Collection copyWith(const std::optional<QString> &newName, const std::optional<QString> &cover = std::nullopt,
                        const std::optional<QString> &newDescription = std::nullopt) const;

    boost::json::value toJson() const;
    static Collection fromJson(const boost::json::value &json);
};
