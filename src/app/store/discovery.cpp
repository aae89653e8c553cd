#include "app/store/discovery.h"

#include "app/store/library_store.h"
#include "core/net/quoted_query_term.h"
#include "player/player_interface.h"
#include "services/metadata/metadata_service.h"
#include "services/recommendations/genre_feed_page.h"
#include "services/recommendations/song_radio.h"
#include "services/stats/listen_history.h"
#include "spotify/library/spotify_client_interface.h"

Discovery::Discovery(RecommendationSources sources, ListenHistory &history, const LibraryStore &library,
                     PlayerInterface *player, Clock &clock)
    : m_sources(std::move(sources))
    , m_history(history)
    , m_library(library)
    , m_player(player)
    , m_clock(clock)
{
}

QDateTime Discovery::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
}

QCoro::Task<QList<Track>> Discovery::generateSongRadio(Track seed, int count)
{
    QSet<QString> excluded = m_history.songsPlayedWithin(2, now());
    excluded.unite(m_library.hiddenSongKeys());
    auto radio = ::generateSongRadio(m_sources, std::move(excluded), std::move(seed), count);
    co_return co_await std::move(radio);
}

QCoro::Task<void> Discovery::startSongRadio(Track seed)
{
    if (!m_player)
        co_return;
    auto playing = m_player->play(seed, QList<Track>{seed});
    co_await std::move(playing);
    // A seed that did not start, or that another song has replaced, gets no radio.
    if (!m_player->isCurrentTrack(seed) || m_player->state() == PlayState::Error)
        co_return;
    auto building = generateSongRadio(seed, SongRadio::DefaultCount);
    const QList<Track> radio = co_await std::move(building);
    if (m_player->isCurrentTrack(seed) && m_radioAppender)
        m_radioAppender(radio);
}

RecommendationSources Discovery::defaultSources(MetadataService &metadata, AudiusClient &audius,
                                                SpotifyClientInterface &spotify, SpotifyUsable spotifyUsable)
{
    // Every lookup runs on services that live as long as the app.
    RecommendationSources sources;
    sources.similarArtists = [&metadata](QString name) { return metadata.similarArtists(std::move(name)); };
    sources.artistRadio = [&metadata](QString name) { return metadata.deezerArtistRadio(std::move(name)); };
    sources.songsByArtist = [&metadata, &spotify, spotifyUsable](QString name) -> QCoro::Task<QList<Track>> {
        if (spotifyUsable())
            return spotify.searchTracks(quotedQueryTerm(QStringLiteral("artist"), name));
        return metadata.searchItunesSongs(std::move(name));
    };
    sources.relatedUsers = [&audius](QString userId) { return audius.fetchAudiusRelatedUsers(std::move(userId)); };
    sources.userTracks = [&audius](QString userId) { return audius.fetchAudiusUserTracks(std::move(userId), 8); };
    sources.genreTrending = [&audius](QString genre) {
        return audius.fetchAudiusTrending(30, QStringLiteral("month"), std::move(genre));
    };
    sources.trendingPage = [&audius](QString genre, int offset) {
        return audius.fetchAudiusTrending(40, QStringLiteral("month"), std::move(genre), offset);
    };
    sources.genreRadioTracks = [&metadata](QString genre, int page) { return metadata.genreRadioTracks(std::move(genre), page); };
    sources.feedTrending = [&audius](QString genre, int offset, QString time) {
        return audius.fetchAudiusTrending(GenreFeed::PageSize, std::move(time), std::move(genre), offset);
    };
    return sources;
}
