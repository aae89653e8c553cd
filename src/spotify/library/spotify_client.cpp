/*
 * Holds the user's Spotify library in memory and keeps it in step with the account. A new
 * connection starts loadLibrary, which reads saved tracks, playlists and albums side by side
 * through readPages; a lost connection clears the lists. Both raise m_generation, and reads that
 * began under an older number drop their results. Coroutines may outlive the client, so they hold
 * a QPointer and test it after waiting, before touching members. Playlist tracks are read on
 * demand and cached, and catalogue questions are handed on to m_catalogue.
 */
#include "spotify/library/spotify_client.h"

#include "core/net/query_builder.h"
#include "core/net/reply_json.h"
#include "core/time/clock.h"
#include "spotify/api/spotify_json_readers.h"
#include "spotify/api/spotify_limit_error.h"
#include "spotify/auth/spotify_account.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

const QString PlaylistItemsKind = QStringLiteral("playlist_items");
constexpr int PageSizes[] = {50, 20, 10, 5};

std::optional<int> smallerPageSize(int size)
{
    // Works because PageSizes falls from large to small: the first entry below `size` is the
    // nearest one, so 50 gives 20, and 5 gives none.
    for (int candidate : PageSizes) {
        if (candidate < size)
            return candidate;
    }
    return std::nullopt;
}

// The saved-track and playlist-item listings wrap each track in "track" (older answers: "item").
// Calls `take` with every object of a listing page's "items"; anything else is skipped.
template<typename Take>
void forEachItem(const boost::json::object &page, Take take)
{
    const boost::json::value *items = page.if_contains("items");
    if (!items || !items->is_array())
        return;
    for (const boost::json::value &element : items->get_array()) {
        if (element.is_object())
            take(element.get_object());
    }
}

void appendWrappedTracks(QList<Track> &list, const boost::json::object &page)
{
    forEachItem(page, [&list](const boost::json::object &item) {
        // "track" is preferred; "item" is looked at when "track" is missing or is no object, for
        // instance null. An entry with neither is skipped.
        const boost::json::value *track = item.if_contains("track");
        if (!track || !track->is_object())
            track = item.if_contains("item");
        if (!track || !track->is_object())
            return;
        if (std::optional<Track> parsed = parseSpotifyTrack(track->get_object()))
            list.append(std::move(*parsed));
    });
}

} // namespace

SpotifyClient::SpotifyClient(SpotifyAccount &account, Clock &clock, QObject *parent)
    : SpotifyClientInterface(parent)
    , m_account(account)
    , m_api(account, clock)
{
    connect(&m_account, &SpotifyAccount::changed, this, &SpotifyClient::onAccountChanged);
    // Called once by hand, since an account that is already connected may send no further signal;
    // this starts the first load.
    onAccountChanged();
}

SpotifyClient::SpotifyClient(SpotifyAccount &account, QObject *parent)
    : SpotifyClient(account, Clock::system(), parent)
{
}

// None means that no listing of this kind has succeeded yet, and the caller picks its own starting
// size.
std::optional<int> SpotifyClient::learnedPageSize(const QString &kind) const
{
    const auto found = m_learnedPageSizes.constFind(kind);
    if (found == m_learnedPageSizes.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<boost::json::object> SpotifyClient::getJson(QString address, bool retried)
{
    return m_api.getJson(std::move(address), retried);
}

QCoro::Task<std::optional<boost::json::object>> SpotifyClient::sendWrite(QByteArray method, QString path,
                                                                         std::optional<boost::json::value> body,
                                                                         bool retried, std::optional<QString> picture)
{
    return m_api.sendWrite(std::move(method), std::move(path), std::move(body), retried, std::move(picture));
}

void SpotifyClient::onAccountChanged()
{
    const bool now = m_account.isConnected();
    // Stores the new state and yields the old one, so that only a switch between connected and not
    // connected acts. `changed` also follows other properties, which must not reload the library.
    const bool was = std::exchange(m_wasConnected, now);
    if (now && !was) {
        auto load = loadLibrary(); // runs on by itself
        Q_UNUSED(load);
    } else if (!now && was) {
        clearLibrary();
    }
}

void SpotifyClient::clearLibrary()
{
    // Makes a running load out of date, so that it cannot put the old account's lists back after
    // they are cleared. Cover overrides and learned page sizes are kept.
    ++m_generation;
    m_likedTracks.clear();
    m_playlists.clear();
    m_savedAlbums.clear();
    m_trackCache.clear();
    m_likedTotal = 0;
    // Back to idle even if a load is still winding down; loadLibrary refuses to start while the
    // status is loading.
    m_status = LibraryStatus::idle;
    Q_EMIT changed();
}

// Follows a paged listing from `firstPage`, or from `address` when no page is given. `held`
// reports how many entries the caller has collected, `read` adds those of one page, and
// `overtaken` tells when to stop. Request errors go through to the caller.
QCoro::Task<void> SpotifyClient::readPages(QString address, std::optional<boost::json::object> firstPage, qsizetype limit,
                                           std::function<qsizetype()> held, PageReader read, PageDone pageDone,
                                           std::function<bool()> overtaken)
{
    QSet<QString> visited;
    std::optional<boost::json::object> page = std::move(firstPage);
    for (;;) {
        if (overtaken())
            co_return;
        if (!page) {
            // The limit is tested before a request, not within a page, so the list can end above
            // it: with a limit of 120 and pages of 50, the third page is still read and 150 are
            // held. A given first page is read whatever the limit.
            if (address.isEmpty() || held() >= limit)
                co_return;
            visited.insert(address);
            auto fetch = getJson(address);
            page = co_await std::move(fetch);
            // Asked again because the client may have been destroyed or the load replaced during
            // the wait; `read` may write to the client's members.
            if (overtaken())
                co_return;
        }
        const qsizetype before = held();
        read(*page);
        // The next address is copied out before the page is released, and the empty page then
        // makes the following round fetch.
        QString next = ReplyJson::text(*page, "next").value_or(QString());
        page.reset();
        // A listing that goes round in circles, or pages that bring nothing, would never end.
        if (held() == before || visited.contains(next))
            next.clear();
        address = next;
        // Receives true when a next address remains, even if the limit then stops the reading.
        if (pageDone)
            pageDone(!address.isEmpty());
    }
}

QCoro::Task<void> SpotifyClient::loadLibrary()
{
    // A call during a running load is dropped, not queued.
    if (!m_account.isConnected() || m_status == LibraryStatus::loading)
        co_return;
    // This load's own number; the three readers and the check after them compare it with
    // m_generation.
    const quint64 generation = ++m_generation;
    m_status = LibraryStatus::loading;
    Q_EMIT changed();

    QPointer<SpotifyClient> self(this);
    // All three start now and run side by side.
    QCoro::Task<QList<Track>> tracksRead = readSavedTracks(generation);
    QCoro::Task<QList<Collection>> playlistsRead = readPlaylists(generation);
    QCoro::Task<QList<Collection>> albumsRead = readSavedAlbums(generation);

    // Saved tracks and playlists are required, and a failure of either fails the load. The three
    // tasks are awaited in separate try blocks, so one failure does not skip waiting for the
    // others.
    bool failed = false;
    QList<Track> tracks;
    QList<Collection> playlists;
    // Stays empty when the albums cannot be read, which is different from an account with no saved
    // albums: an empty list replaces the held one.
    std::optional<QList<Collection>> albums;
    try {
        tracks = co_await std::move(tracksRead);
    } catch (const std::exception &) {
        failed = true;
    }
    try {
        playlists = co_await std::move(playlistsRead);
    } catch (const std::exception &) {
        failed = true;
    }
    try {
        albums = co_await std::move(albumsRead);
    } catch (const std::exception &) {
        albums.reset(); // the albums already held stay
    }
    // `self` must be tested first, as m_generation belongs to the client. If the number has moved
    // on, the status belongs to a later load or a sign-out and is left alone.
    if (!self || m_generation != generation)
        co_return;
    if (failed) {
        // The playlists and albums from before stay in place; the liked tracks may already have
        // been replaced by readSavedTracks.
        m_status = LibraryStatus::error;
        Q_EMIT changed();
        co_return;
    }
    m_likedTracks = tracks;
    // Overrides are laid over the fresh listing on each load, otherwise the artwork from the
    // answer would replace a cover set through setCoverOverride.
    for (Collection &playlist : playlists) {
        const auto cover = m_coverOverrides.constFind(playlist.id);
        if (cover != m_coverOverrides.constEnd()) {
            playlist.artwork = *cover;
            playlist.artworkLarge = *cover;
        }
    }
    m_playlists = playlists;
    if (albums)
        m_savedAlbums = *albums;
    // Set after the lists and before the signal, so that a listener that sees ready also finds the
    // new content.
    m_status = LibraryStatus::ready;
    Q_EMIT changed();
}

QCoro::Task<QList<Track>> SpotifyClient::readSavedTracks(quint64 generation)
{
    QPointer<SpotifyClient> self(this);
    QList<Track> list;
    // Captures the QPointer by value, so the test works even when the client is gone; `self` is
    // checked before its member is read.
    const auto current = [self, generation] { return self && self->m_generation == generation; };
    // The lambdas refer to `list` in this coroutine's frame, which stays alive because the reading
    // is awaited below.
    auto reading = readPages(
        QStringLiteral("/v1/me/tracks?limit=50"), std::nullopt, LikedLimit, [&list] { return list.size(); },
        [this, &list, current](const boost::json::object &page) {
            // Only the current load may show its total; a signed-out library stays at 0.
            if (const boost::json::value *total = page.if_contains("total"); total && total->is_number() && current())
                m_likedTotal = ReplyJson::integer(*total).value_or(m_likedTotal);
            appendWrappedTracks(list, page);
        },
        [this, &list, current](bool hasNext) {
            // The first 50 appear at once; the rest when the whole load is in.
            if (current() && (list.size() == 50 || !hasNext)) {
                // With 120 readable songs this runs at 50 and at 120, but not at 100. If the first
                // page yields 49, nothing is shown before the last page.
                m_likedTracks = list;
                Q_EMIT changed();
            }
        },
        [current] { return !current(); });
    co_await std::move(reading);
    co_return list;
}

QCoro::Task<QList<Collection>> SpotifyClient::readPlaylists(quint64 generation)
{
    QPointer<SpotifyClient> self(this);
    QList<Collection> list;
    // Without a page callback nothing is published on the way; loadLibrary puts the whole list in
    // place.
    auto reading = readPages(
        QStringLiteral("/v1/me/playlists?limit=50"), std::nullopt, PlaylistLimit, [&list] { return list.size(); },
        [&list](const boost::json::object &page) {
            forEachItem(page, [&list](const boost::json::object &playlist) {
                // An entry without an id is skipped, since playlists are looked up by id
                // throughout this class.
                if (ReplyJson::has(playlist, "id"))
                    list.append(parseSpotifyCollection(playlist, false));
            });
        },
        nullptr, [self, generation] { return !self || self->m_generation != generation; });
    co_await std::move(reading);
    co_return list;
}

QCoro::Task<QList<Collection>> SpotifyClient::readSavedAlbums(quint64 generation)
{
    QPointer<SpotifyClient> self(this);
    QList<Collection> list;
    auto reading = readPages(
        QStringLiteral("/v1/me/albums?limit=50"), std::nullopt, SavedAlbumLimit, [&list] { return list.size(); },
        [&list](const boost::json::object &page) {
            forEachItem(page, [&list](const boost::json::object &item) {
                const boost::json::object &album = ReplyJson::object(item, "album");
                // The album is wrapped in the saved entry, and one without an id is skipped
                // because isAlbumSaved compares ids.
                if (ReplyJson::has(album, "id"))
                    list.append(parseSpotifyCollection(album, true));
            });
        },
        nullptr, [self, generation] { return !self || self->m_generation != generation; });
    co_await std::move(reading);
    co_return list;
}

QCoro::Task<QList<Track>> SpotifyClient::playlistTracks(QString playlistId, bool force)
{
    if (!force) {
        // A cached list is returned without a request, even when it is empty; `force` goes past it
        // and replaces it once the read succeeds.
        const auto cached = m_trackCache.constFind(playlistId);
        if (cached != m_trackCache.constEnd())
            co_return *cached;
    }
    QPointer<SpotifyClient> self(this);
    // Taken before the first wait, so that a sign-out at a later point shows as a different number
    // when the list is about to be cached.
    const quint64 generation = m_generation;
    const QString path = QStringLiteral("/v1/playlists/") + QString::fromLatin1(QueryBuilder::encodePathSegment(playlistId))
        + QStringLiteral("/items");
    int size = learnedPageSize(PlaylistItemsKind).value_or(50);
    boost::json::object first;
    for (;;) {
        // Keeps the refusal beyond the handler, so that the client's existence is checked first
        // and the same exception can be thrown again when no smaller size is left.
        std::exception_ptr refusal;
        try {
            auto fetch = getJson(path + QStringLiteral("?limit=") + QString::number(size));
            first = co_await std::move(fetch);
        } catch (const SpotifyLimitError &) {
            refusal = std::current_exception();
        }
        if (!self)
            co_return QList<Track>();
        if (!refusal)
            break;
        const std::optional<int> smaller = smallerPageSize(size);
        if (!smaller)
            std::rethrow_exception(refusal);
        size = *smaller;
    }
    // If 50 is refused and 20 accepted, 20 is stored and the next playlist starts there, which
    // saves the refused request. Nothing here raises the size again.
    m_learnedPageSizes.insert(PlaylistItemsKind, size);

    QList<Track> list;
    // The first page is already in hand, so the address is empty and later pages come from the
    // "next" links. A sign-out does not stop this read, only the client's destruction does.
    auto reading = readPages(
        QString(), std::move(first), PlaylistTrackLimit, [&list] { return list.size(); },
        [&list](const boost::json::object &page) { appendWrappedTracks(list, page); }, nullptr,
        [self] { return !self; });
    co_await std::move(reading);
    // A read that outlived a sign-out must not leave the old account's tracks behind.
    if (self && m_generation == generation)
        m_trackCache.insert(playlistId, list);
    co_return list;
}

QCoro::Task<QList<Track>> SpotifyClient::albumTracks(QString albumId)
{
    QPointer<SpotifyClient> self(this);
    auto fetch = getJson(QStringLiteral("/v1/albums/") + QString::fromLatin1(QueryBuilder::encodePathSegment(albumId)));
    const boost::json::object album = co_await std::move(fetch);
    QList<Track> list;
    // The album answer carries its first page of tracks inside it, so reading goes on from there
    // without another request.
    auto reading = readPages(
        QString(), ReplyJson::object(album, "tracks"), AlbumTrackLimit, [&list] { return list.size(); },
        [&list, &album](const boost::json::object &page) {
            const boost::json::value *items = page.if_contains("items");
            if (!items || !items->is_array())
                return;
            for (const boost::json::value &element : items->get_array()) {
                if (!element.is_object())
                    continue;
                // The album is passed along with the track. It must stay alive until readPages has
                // finished, as later pages use it too.
                if (std::optional<Track> track = parseSpotifyTrack(element.get_object(), &album))
                    list.append(std::move(*track));
            }
        },
        nullptr, [self] { return !self; });
    co_await std::move(reading);
    co_return list;
}

std::optional<QList<Track>> SpotifyClient::cachedTracks(const QString &playlistId) const
{
    // Asks the cache alone and sends no request. None means not read yet; an empty list means a
    // playlist read and found without tracks.
    const auto cached = m_trackCache.constFind(playlistId);
    if (cached == m_trackCache.constEnd())
        return std::nullopt;
    return *cached;
}

bool SpotifyClient::isAlbumSaved(const Collection &collection) const
{
    return std::any_of(m_savedAlbums.cbegin(), m_savedAlbums.cend(),
                       [&collection](const Collection &album) { return album.id == collection.id; });
}

bool SpotifyClient::isEditablePlaylist(const Collection &collection) const
{
    if (collection.source != QLatin1String("spotify") || collection.isAlbum)
        return false;
    // A playlist with no known owner counts as editable, so the decision is left to the write
    // itself.
    if (collection.collaborative || collection.ownerId.isEmpty())
        return true;
    const std::optional<SpotifyProfile> profile = m_account.profile();
    // Before the profile has been read, or when it has no id, ownership cannot be shown and the
    // answer is no.
    return profile && !profile->id.isEmpty() && profile->id == collection.ownerId;
}

Collection SpotifyClient::libraryCopyOf(const Collection &collection) const
{
    for (const Collection &playlist : m_playlists) {
        // The source is compared as well, because an id from another source could be the same
        // text. Without a match the caller gets its own collection back.
        if (playlist.id == collection.id && playlist.source == collection.source)
            return playlist;
    }
    return collection;
}

void SpotifyClient::replacePlaylistCount(const QString &playlistId, const std::function<qint64(qint64)> &count)
{
    // Works on a copy and assigns it in one go. The signal follows even when no playlist has this
    // id.
    QList<Collection> playlists = m_playlists;
    for (Collection &playlist : playlists) {
        if (playlist.id == playlistId)
            playlist.trackCount = count(playlist.trackCount);
    }
    m_playlists = playlists;
    Q_EMIT changed();
}

void SpotifyClient::setPlaylistCount(const QString &playlistId, qint64 count)
{
    replacePlaylistCount(playlistId, [count](qint64) { return count; });
}

void SpotifyClient::adjustPlaylistCount(const QString &playlistId, qint64 delta)
{
    replacePlaylistCount(playlistId, [delta](qint64 old) {
        // Clamped before adding, so no delta can overflow.
        const qint64 clampedDelta = std::clamp(delta, -MaxTrackCount, MaxTrackCount);
        // The sum is clamped again, so a count cannot fall below zero: 2 with a delta of -5 gives
        // 0.
        return std::clamp(std::clamp(old, qint64(0), MaxTrackCount) + clampedDelta, qint64(0), MaxTrackCount);
    });
}

void SpotifyClient::refreshPlaylistCount(const QString &playlistId)
{
    // One refresh per playlist at a time; a request made while one runs is dropped, and the id is
    // released when runCountRefresh ends.
    if (m_refreshing.contains(playlistId))
        return;
    m_refreshing.insert(playlistId);
    auto refresh = runCountRefresh(playlistId); // runs on by itself
    Q_UNUSED(refresh);
}

QCoro::Task<void> SpotifyClient::runCountRefresh(QString playlistId)
{
    QPointer<SpotifyClient> self(this);
    std::optional<qsizetype> count;
    try {
        // Forced, since a cached list would give back the old count; the read also renews the
        // cache entry. The count is the number of tracks read, without entries that could not be
        // parsed.
        auto read = playlistTracks(playlistId, true);
        const QList<Track> tracks = co_await std::move(read);
        count = tracks.size();
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    // A failed read leaves the shown count as it was, and the id is still released below so that a
    // later refresh can run.
    if (count)
        setPlaylistCount(playlistId, *count);
    m_refreshing.remove(playlistId);
}

void SpotifyClient::setCoverOverride(const QString &playlistId, const QString &coverKey)
{
    // Sends no signal and leaves m_playlists untouched; the cover reaches the playlist at the next
    // successful loadLibrary.
    m_coverOverrides.insert(playlistId, coverKey);
}

QCoro::Task<QList<Track>> SpotifyClient::searchTracks(QString query)
{
    // Hands back the catalogue's own task, so its results and exceptions reach the caller
    // unchanged.
    return m_catalogue.searchTracks(std::move(query));
}

QCoro::Task<std::optional<Track>> SpotifyClient::findBestMatch(QString title, QString artist)
{
    return m_catalogue.findBestMatch(std::move(title), std::move(artist));
}

QCoro::Task<std::optional<Artist>> SpotifyClient::findArtist(QString name)
{
    return m_catalogue.findArtist(std::move(name));
}

bool SpotifyClient::isLinked() const
{
    return m_account.isConnected();
}

QCoro::Task<QList<Collection>> SpotifyClient::artistReleases(QString artistId, QString includeGroups)
{
    return m_catalogue.artistReleases(std::move(artistId), std::move(includeGroups));
}

QCoro::Task<QList<Track>> SpotifyClient::artistTopTracks(QString artistId)
{
    return m_catalogue.artistTopTracks(std::move(artistId));
}

QCoro::Task<Artist> SpotifyClient::fetchArtist(QString artistId)
{
    return m_catalogue.fetchArtist(std::move(artistId));
}

QCoro::Task<std::optional<Track>> SpotifyClient::spotifyMatchFor(Track track)
{
    // A Spotify track is its own match and needs no search.
    if (track.source == QLatin1String("spotify"))
        co_return track;
    try {
        auto match = findBestMatch(track.title, track.artist);
        // Awaited inside the try on purpose: an exception surfaces at the co_await, and handing
        // the task on would carry it past the handler. Callers therefore see a failure as no
        // match.
        co_return co_await std::move(match);
    } catch (...) {
        co_return std::nullopt;
    }
}
