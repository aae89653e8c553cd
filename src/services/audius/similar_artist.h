#pragma once

#include <QString>

// One artist suggestion of the artist page.
struct SimilarArtist {
    QString name;
    QString picture; // may be empty
    QString id;      // empty for suggestions that do not come from Audius
    QString source;
};
