#pragma once

#include <QString>

#include <boost/json/value.hpp>

#include <optional>

// An artist the user follows; one per key (source + ":" + id).
struct FollowedArtist
{
    QString id;
    QString name;
    QString picture;
    QString source = QStringLiteral("audius"); // or "spotify"

    QString key() const { return source + QLatin1Char(':') + id; }

    boost::json::value toJson() const;
    // None unless the value is an object with a non-null "id".
    static std::optional<FollowedArtist> fromJson(const boost::json::value &json);

    friend bool operator==(const FollowedArtist &, const FollowedArtist &) = default;
};
