#include "ui/artist/artist_page_loader.h"

#include "app/store/app_store.h"
#include "core/net/quoted_query_term.h"
#include "services/audius/audius_client.h"
#include "services/metadata/metadata_service.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/core/app_context.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// One of a page's requests that start together: its value, or none with its failure kept aside,
// so every request runs to its end before anything is decided.
template<typename T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::exception_ptr &failure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return std::nullopt;
}

// The page cannot show without its artist; songs or releases that would not load only leave their
// sections out.
ArtistPageData pageOf(std::optional<Artist> artist, const std::exception_ptr &artistFailure,
                      std::optional<QList<Track>> tracks, std::optional<QList<Collection>> releases)
{
    if (!artist) {
        if (artistFailure)
            std::rethrow_exception(artistFailure);
        throw std::runtime_error("The artist did not load.");
    }
    return ArtistPageData{std::move(*artist), tracks.value_or(QList<Track>{}), releases.value_or(QList<Collection>{})};
}

// The "Fans also like" suggestions: Audius's own for an Audius artist, Deezer's otherwise; none on
// any failure.
QCoro::Task<QList<SimilarArtist>> relatedArtistsOf(QPointer<AppStore> store, ArtistNavEntry entry, Artist artist)
{
    try {
        if (!store)
            co_return QList<SimilarArtist>{};
        if (entry.source == QLatin1String("spotify") || artist.source != QLatin1String("audius"))
            co_return co_await store->metadataService().deezerRelatedArtists(artist.name);
        if (!store->audiusClient())
            co_return QList<SimilarArtist>{};
        co_return co_await store->audiusClient()->fetchAudiusRelatedArtists(entry.id);
    } catch (...) {
    }
    co_return QList<SimilarArtist>{};
}

// The encyclopedia's summary, for an artist who tells nothing about themselves; none on any failure.
QCoro::Task<std::optional<ArtistSummary>> summaryOf(QPointer<AppStore> store, Artist artist)
{
    if (!artist.bio.isEmpty() || !store)
        co_return std::nullopt;
    try {
        co_return co_await store->metadataService().artistSummary(artist.name);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<void> settleExtras(QCoro::Task<ArtistExtras> task, std::shared_ptr<PendingResult<ArtistExtras>> pending)
{
    try {
        pending->settle(co_await std::move(task));
    } catch (...) {
        // Each part of the extras already stands in for its own failure; this is the store gone.
        pending->settle(ArtistExtras{});
    }
}

std::runtime_error storeGone()
{
    return std::runtime_error("The artist page's store has gone.");
}

} // namespace

ArtistPageLoader::ArtistPageLoader(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_state(std::make_shared<State>())
{
}

ArtistPageLoader::~ArtistPageLoader() = default;

AppStore *ArtistPageLoader::store() const
{
    return m_store;
}

ArtistPageLoader *ArtistPageLoader::create(QQmlEngine *engine, QJSEngine *)
{
    // Made once per engine and kept by it: every page of the engine shares these loads.
    return new ArtistPageLoader(AppContext::of(*engine).store());
}

std::shared_ptr<ArtistPageLoader::PageLoad> ArtistPageLoader::loadArtistPage(const ArtistNavEntry &entry)
{
    const QString key = entry.key();
    if (const auto found = m_state->pages.constFind(key); found != m_state->pages.constEnd())
        return *found;
    auto load = std::make_shared<PageLoad>();
    // Stored before the requests start: a caller that asks while they run shares them.
    m_state->pages.insert(key, load);
    runPageLoad(m_store, entry, load, m_state);
    return load;
}

std::shared_ptr<ArtistPageLoader::ExtrasLoad> ArtistPageLoader::loadArtistExtras(const ArtistNavEntry &entry,
                                                                                  const Artist &artist)
{
    const QString key = entry.key();
    if (const auto found = m_state->extras.constFind(key); found != m_state->extras.constEnd())
        return *found;
    auto load = std::make_shared<ExtrasLoad>();
    m_state->extras.insert(key, load);
    settleExtras(loadExtras(m_store, entry, artist), load);
    return load;
}

void ArtistPageLoader::prefetch(const QString &id, const QString &source, const QString &name)
{
    if (id.isEmpty())
        return;
    loadArtistPage(ArtistNavEntry{id, name, std::nullopt, source});
}

QCoro::Task<void> ArtistPageLoader::runPageLoad(QPointer<AppStore> store, ArtistNavEntry entry,
                                                std::shared_ptr<PageLoad> load, std::weak_ptr<State> state)
{
    try {
        ArtistPageData data = co_await loadArtistPageData(store, entry);
        load->settle(std::move(data));
    } catch (...) {
        // Forgotten first, so whoever hears of the failure and asks again starts a fresh load.
        if (const auto alive = state.lock()) {
            const auto found = alive->pages.constFind(entry.key());
            if (found != alive->pages.constEnd() && *found == load)
                alive->pages.remove(entry.key());
        }
        load->fail(std::current_exception());
    }
}

QCoro::Task<ArtistPageData> ArtistPageLoader::loadArtistPageData(QPointer<AppStore> store, ArtistNavEntry entry)
{
    if (entry.source == QLatin1String("spotify"))
        co_return co_await loadSpotifyArtist(store, std::move(entry));
    co_return co_await loadAudiusArtist(store, std::move(entry));
}

QCoro::Task<ArtistPageData> ArtistPageLoader::loadSpotifyArtist(QPointer<AppStore> store, ArtistNavEntry entry)
{
    if (!store || !store->spotifyClient())
        throw storeGone();
    SpotifyClientInterface *spotify = store->spotifyClient();
    std::exception_ptr artistFailure;
    std::exception_ptr otherFailure;
    auto artist = settle(spotify->fetchArtist(entry.id), artistFailure);
    auto top = settle(spotify->artistTopTracks(entry.id), otherFailure);
    auto releases = settle(spotify->artistReleases(entry.id, QStringLiteral("album,single")), otherFailure);
    std::optional<Artist> fetchedArtist = co_await std::move(artist);
    std::optional<QList<Track>> topTracks = co_await std::move(top);
    std::optional<QList<Collection>> fetchedReleases = co_await std::move(releases);
    ArtistPageData data = pageOf(std::move(fetchedArtist), artistFailure, std::move(topTracks), std::move(fetchedReleases));
    if (data.topTracks.isEmpty()) {
        // Nothing ranked for the artist: the catalogue's songs credited to the artist stand in.
        QList<Track> found;
        try {
            if (!store || !store->spotifyClient())
                throw storeGone();
            found = co_await store->spotifyClient()->searchTracks(quotedQueryTerm(QStringLiteral("artist"), data.artist.name));
        } catch (...) {
            found.clear();
        }
        const QString name = data.artist.name.toLower();
        for (const Track &track : std::as_const(found)) {
            if (track.artistId == entry.id || track.artist.toLower().contains(name))
                data.topTracks.append(track);
        }
    }
    co_return data;
}

QCoro::Task<ArtistPageData> ArtistPageLoader::loadAudiusArtist(QPointer<AppStore> store, ArtistNavEntry entry)
{
    if (!store || !store->audiusClient())
        throw storeGone();
    AudiusClient *audius = store->audiusClient();
    std::exception_ptr artistFailure;
    std::exception_ptr otherFailure;
    auto artist = settle(audius->fetchAudiusArtist(entry.id), artistFailure);
    auto tracks = settle(audius->fetchAudiusUserTracks(entry.id), otherFailure);
    auto collections = settle(audius->fetchAudiusUserCollections(entry.id), otherFailure);
    std::optional<Artist> fetchedArtist = co_await std::move(artist);
    std::optional<QList<Track>> fetchedTracks = co_await std::move(tracks);
    std::optional<QList<Collection>> fetchedCollections = co_await std::move(collections);
    co_return pageOf(std::move(fetchedArtist), artistFailure, std::move(fetchedTracks), std::move(fetchedCollections));
}

QCoro::Task<ArtistExtras> ArtistPageLoader::loadExtras(QPointer<AppStore> store, ArtistNavEntry entry, Artist artist)
{
    if (!store)
        throw storeGone();
    // Both at once.
    auto related = relatedArtistsOf(store, entry, artist);
    auto summary = summaryOf(store, artist);
    ArtistExtras extras;
    extras.related = co_await std::move(related);
    extras.summary = co_await std::move(summary);
    co_return extras;
}
