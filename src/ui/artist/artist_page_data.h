#pragma once

#include "core/records/artist.h"
#include "core/records/collection.h"
#include "core/records/track.h"
#include "services/audius/similar_artist.h"
#include "services/metadata/artist_summary.h"

#include <QList>

#include <optional>

// What the artist page cannot show its body without: the artist, its top songs and its releases
// (either list may be empty).
struct ArtistPageData {
    Artist artist;
    QList<Track> topTracks;
    QList<Collection> releases;
};

// What the artist page adds once its body shows: the "Fans also like" suggestions and, for an
// artist without a bio of its own, the encyclopedia's summary.
struct ArtistExtras {
    QList<SimilarArtist> related;
    std::optional<ArtistSummary> summary;
};
