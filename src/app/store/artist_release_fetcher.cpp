#include "app/store/artist_release_fetcher.h"

#include "core/async/when_all.h"
#include "app/store/following_store.h"

namespace {

void appendReleases(QList<FeedItem> &entries, const FollowedArtist &artist, const QList<Collection> &releases)
{
    for (const Collection &release : releases) {
        if (const auto date = FollowingStore::parseReleaseDate(release.date))
            entries.append(FeedItem{artist, *date, release, std::nullopt});
    }
}

} // namespace

ArtistReleaseFetcher::NotLinked::NotLinked()
    : std::runtime_error("Spotify isn’t linked")
{
}

ArtistReleaseFetcher::ArtistReleaseFetcher(SpotifySource spotify, AudiusSource audius)
    : m_spotify(std::move(spotify))
    , m_audius(std::move(audius))
{
}

QCoro::Task<QList<FeedItem>> ArtistReleaseFetcher::fetch(FollowedArtist artist) const
{
    if (artist.source == QLatin1String("spotify"))
        co_return co_await fetchSpotify(std::move(artist));
    co_return co_await fetchAudius(std::move(artist));
}

QCoro::Task<QList<FeedItem>> ArtistReleaseFetcher::fetchSpotify(FollowedArtist artist) const
{
    SpotifyReleaseSource *spotify = m_spotify ? m_spotify() : nullptr;
    if (!spotify || !spotify->isLinked())
        throw NotLinked();
    std::vector<QCoro::Task<QList<Collection>>> requests;
    requests.push_back(spotify->artistReleases(artist.id, QStringLiteral("single")));
    requests.push_back(spotify->artistReleases(artist.id, QStringLiteral("album")));
    auto waiting = whenAll(std::move(requests));
    auto outcomes = co_await std::move(waiting);
    QList<FeedItem> entries;
    for (auto &outcome : outcomes) {
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        appendReleases(entries, artist, *outcome.value);
    }
    co_return entries;
}

QCoro::Task<QList<FeedItem>> ArtistReleaseFetcher::fetchAudius(FollowedArtist artist) const
{
    AudiusReleaseSource *audius = m_audius ? m_audius() : nullptr;
    if (!audius)
        throw std::runtime_error("Audius isn’t available");
    // Both requests go out together. A request that failed while the other found nothing leaves
    // nothing to tell "no releases" from "could not ask": the artist's fetch then fails, so the
    // feed keeps what it showed of this artist before, as it does for Spotify.
    auto collections = audius->userCollections(artist.id);
    auto tracks = audius->artistTracks(artist.id);
    QList<Collection> releases;
    QList<AudiusReleaseSource::DatedTrack> songs;
    std::exception_ptr error;
    try {
        releases = co_await std::move(collections);
    } catch (...) {
        error = std::current_exception();
    }
    try {
        songs = co_await std::move(tracks);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && releases.isEmpty() && songs.isEmpty())
        std::rethrow_exception(error);
    QList<FeedItem> entries;
    appendReleases(entries, artist, releases);
    for (const auto &song : std::as_const(songs)) {
        if (const auto date = FollowingStore::parseReleaseDate(song.releaseDate))
            entries.append(FeedItem{artist, *date, std::nullopt, song.track});
    }
    co_return entries;
}
