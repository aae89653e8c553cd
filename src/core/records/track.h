#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <boost/json/value.hpp>

#include <optional>

// The one song record of the whole app, whatever the source. Two tracks are the same song when
// their ids match (`sameSong`); == compares every field, so a screen holding a track sees a
// change of any of them. QML reads the fields as the properties of a `track` value.
struct Track
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString artist MEMBER artist CONSTANT)
    Q_PROPERTY(QString artistId MEMBER artistId CONSTANT)
    Q_PROPERTY(QString artwork MEMBER artwork CONSTANT)
    Q_PROPERTY(QString artworkLarge MEMBER artworkLarge CONSTANT)
    Q_PROPERTY(qint64 duration MEMBER duration CONSTANT)
    Q_PROPERTY(qint64 plays MEMBER plays CONSTANT)
    Q_PROPERTY(QString genre MEMBER genre CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(QString uri MEMBER uri CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    // Places up (positive) or down since the last chart; null when the chart gives none.
    Q_PROPERTY(QVariant rankChange READ rankChangeValue CONSTANT)
    Q_PROPERTY(bool isNew MEMBER isNew CONSTANT)
    Q_PROPERTY(bool isChart READ isChart CONSTANT)

public:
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
    bool sameSong(const Track &other) const { return id == other.id; }
    QVariant rankChangeValue() const { return rankChange ? QVariant(*rankChange) : QVariant(); }

    boost::json::value toJson() const;
    static Track fromJson(const boost::json::value &json);

    friend bool operator==(const Track &a, const Track &b) = default;
};

inline size_t qHash(const Track &track, size_t seed = 0) noexcept
{
    return qHash(track.id, seed);
}
