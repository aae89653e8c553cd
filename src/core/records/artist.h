#pragma once

#include <QString>

// An artist as a source describes it, for the artist page and search.
struct Artist
{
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
