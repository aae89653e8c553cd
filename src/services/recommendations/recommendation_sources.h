#pragma once

#include "core/records/track.h"
#include "services/audius/audius_client.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>

// The lookups the recommendation code asks, handed in by the store (tests hand in fakes). Each
// gives its list later; a lookup that fails throws, and the callers turn that into "nothing".
struct RecommendationSources {
    template<typename... Args>
    using Lookup = std::function<QCoro::Task<QList<Track>>(Args...)>;

    // Artist name -> up to 16 similar names.
    std::function<QCoro::Task<QStringList>(QString)> similarArtists;
    // Artist name -> the artist's radio.
    Lookup<QString> artistRadio;
    // Artist name -> songs by that artist: Spotify search while Spotify is usable, else iTunes.
    Lookup<QString> songsByArtist;
    // Audius user id -> related users.
    std::function<QCoro::Task<QList<AudiusRelatedUser>>(QString)> relatedUsers;
    // Audius user id -> the user's 8 most played songs.
    Lookup<QString> userTracks;
    // Genre -> the month's 30 Audius trending songs of that genre.
    Lookup<QString> genreTrending;
    // Genre (may be empty), offset -> 40 of the month's Audius trending songs.
    Lookup<QString, int> trendingPage;

    // For the genre feed pages:
    // Genre, page -> the songs of the genre's page-th editorial radio.
    Lookup<QString, int> genreRadioTracks;
    // Genre (may be empty), offset, time ("week" or "month") -> 60 Audius trending songs.
    Lookup<QString, int, QString> feedTrending;
};
