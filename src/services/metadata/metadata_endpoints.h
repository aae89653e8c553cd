#pragma once

#include <QUrl>

// Base addresses of the artist-metadata services, each overridable with TALLOWEN_<SERVICE>_URL
// like every other service.
class MetadataEndpoints
{
public:
    static QUrl deezer();       // TALLOWEN_DEEZER_URL
    static QUrl musicBrainz();  // TALLOWEN_MUSICBRAINZ_URL
    static QUrl listenBrainz(); // TALLOWEN_LISTENBRAINZ_URL
    static QUrl itunes();       // TALLOWEN_ITUNES_URL
    static QUrl wikipedia();    // TALLOWEN_WIKIPEDIA_URL
};
