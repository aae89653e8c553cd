/*
 * Plain value records for songs, collections and artists, which parsers fill in and hand on; the
 * fields have defaults, so a parser sets only what its input offers.
 */
#pragma once

// Stand-in for the shared music records until they land; same names and fields. Goes away then.

#include <QString>

#include <optional>

struct Track {
    QString id;
    QString title;
    QString artist;
    QString artistId;
    QString artwork;
    QString artworkLarge;
    qint64 duration = 0;
    qint64 plays = 0;
    QString genre;
    // Preset for Audius, so parsers for other services must overwrite it.
    QString source = QStringLiteral("audius");
    QString uri;
    QString label;
    // Places climbed, negative for a fall; unset means no comparison, while 0 means the rank held.
    std::optional<qint64> rankChange;
    bool isNew = false;
};

struct Collection {
    QString id;
    QString name;
    QString artist;
    QString artistId;
    QString artwork;
    QString artworkLarge;
    qint64 trackCount = 0;
    bool isAlbum = false;
    QString description;
    QString source = QStringLiteral("audius");
    QString year;
    QString ownerId;
    bool collaborative = false;
    QString albumType;
    QString date;
};

struct Artist {
    QString id;
    QString name;
    QString picture;
    QString pictureLarge;
    QString cover;
    qint64 followers = 0;
    qint64 trackCount = 0;
    QString location;
    QString bio;
    bool verified = false;
    QString source = QStringLiteral("audius");
};
