#pragma once

#include "core/records/track.h"
#include "core/time/clock.h"
#include "services/recommendations/recommendation_sources.h"

#include <QList>

#include <QCoroTask>

#include <functional>

class LibraryStore;
class ListenHistory;
class MetadataService;
class PlayerInterface;
class SpotifyAccount;
class SpotifyClientInterface;

// Song radio on the recommendation sources: it leaves out what the user heard lately and the songs
// marked "Not interested". (The Explore feeds are the RecommendationEngine's.)
class Discovery
{
public:
    // Where a started radio's songs go: the Player's appendRadioTracks (queued as auto-added
    // songs). Without one a radio plays its seed only.
    using RadioAppender = std::function<void(const QList<Track> &)>;
    using SpotifyUsable = std::function<bool()>;

    Discovery(RecommendationSources sources, ListenHistory &history, const LibraryStore &library, PlayerInterface *player,
              Clock &clock);

    const RecommendationSources &sources() const { return m_sources; }

    // Up to `count` songs like `seed`; never fails.
    QCoro::Task<QList<Track>> generateSongRadio(Track seed, int count = 20);
    // The song menu's radio: plays the seed alone, then hands its radio of 20 to the radio
    // appender when the seed is still the current song.
    QCoro::Task<void> startSongRadio(Track seed);
    void setRadioAppender(RadioAppender appender) { m_radioAppender = std::move(appender); }

    // The lookups on the app's own services: the metadata service, Audius, and Spotify's search
    // while Spotify is usable (iTunes otherwise).
    static RecommendationSources defaultSources(MetadataService &metadata, AudiusClient &audius,
                                                SpotifyClientInterface &spotify, SpotifyUsable spotifyUsable);

private:
    QDateTime now() const;

    RecommendationSources m_sources;
    ListenHistory &m_history;
    const LibraryStore &m_library;
    PlayerInterface *m_player;
    Clock &m_clock;
    RadioAppender m_radioAppender;
};
