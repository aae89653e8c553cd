#pragma once

#include <QMetaType>
#include <QString>

#include <boost/json/value.hpp>

#include <optional>

// An album or a playlist, from any source. QML reads the fields as the properties of a
// `collection` value.
struct Collection
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString artist MEMBER artist CONSTANT)
    Q_PROPERTY(QString artistId MEMBER artistId CONSTANT)
    Q_PROPERTY(QString artwork MEMBER artwork CONSTANT)
    Q_PROPERTY(QString artworkLarge MEMBER artworkLarge CONSTANT)
    Q_PROPERTY(qint64 trackCount MEMBER trackCount CONSTANT)
    Q_PROPERTY(bool isAlbum MEMBER isAlbum CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(QString year MEMBER year CONSTANT)
    Q_PROPERTY(QString albumType MEMBER albumType CONSTANT)
    Q_PROPERTY(QString date MEMBER date CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString ownerId MEMBER ownerId CONSTANT)
    Q_PROPERTY(bool collaborative MEMBER collaborative CONSTANT)

public:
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

    // Every field: a screen holding a collection sees a change of any of them.
    friend bool operator==(const Collection &a, const Collection &b) = default;
};
