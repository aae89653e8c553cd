#pragma once

#include <QHashFunctions>
#include <QString>

#include <boost/json/value.hpp>

#include <optional>

// The one song record of the whole app, whatever the source. Two tracks are the same song when
// their ids match; every other field is ignored by ==.
struct Track
{
    QString id;
    QString title;
    // Display text; may name several artists ("A, B", "A feat. B").
    QString artist;
    QString artistId;
    QString artwork;
    QString artworkLarge;
    qint64 duration = 0; // whole seconds
    qint64 plays = 0;
    QString genre;
    // "audius" (streamable), "spotify", or "chart" (catalogue-only, resolved at play time).
    QString source = QStringLiteral("audius");
    QString uri;

    // In memory only, never stored.
    QString label;
    std::optional<qint64> rankChange;
    bool isNew = false;

    bool isChart() const { return source == QLatin1String("chart"); }

    boost::json::value toJson() const;
    static Track fromJson(const boost::json::value &json);

    friend bool operator==(const Track &a, const Track &b) { return a.id == b.id; }
};

inline size_t qHash(const Track &track, size_t seed = 0) noexcept
{
    return qHash(track.id, seed);
}
