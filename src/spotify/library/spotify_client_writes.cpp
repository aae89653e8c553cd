// The playlist and library writes of SpotifyClient.
#include "spotify/library/spotify_client.h"

#include "core/net/query_builder.h"
#include "core/net/reply_json.h"
#include "spotify/api/spotify_bad_request_error.h"
#include "spotify/api/spotify_gone_error.h"
#include "spotify/api/spotify_json_readers.h"
#include "spotify/api/spotify_permission_error.h"
#include "spotify/api/spotify_too_large_error.h"
#include "spotify/auth/form_encoding.h"
#include "spotify/auth/spotify_account.h"

#include <QPointer>

#include <boost/json/array.hpp>

#include <algorithm>
#include <exception>

namespace {

const QString AllowEdits = QStringLiteral("Allow Tallowen to edit your playlists.");
const QString CouldNotMake = QStringLiteral("Couldn\u2019t make the playlist. Try again.");
const QString TooBig = QStringLiteral("That picture is too big for Spotify.");
const QString NotAvailable = QStringLiteral("This song isn\u2019t available.");
const QString CoverKeyPrefix = QStringLiteral("tallowen-cover:");

void requireScope(bool granted)
{
    if (!granted)
        throw SpotifyPermissionError(AllowEdits);
}

QString playlistPath(const QString &playlistId, const char *tail = "")
{
    return QStringLiteral("/v1/playlists/") + QString::fromLatin1(QueryBuilder::encodePathSegment(playlistId))
        + QLatin1String(tail);
}

QString libraryAddress(const char *kind, const QString &id)
{
    return QStringLiteral("/v1/me/library?")
        + QString::fromLatin1(encodeForm({{QStringLiteral("uris"), QLatin1String(kind) + id}}));
}

boost::json::string jsonText(const QString &text)
{
    return boost::json::string(text.toStdString());
}

QList<Collection> withoutId(const QList<Collection> &list, const QString &id)
{
    QList<Collection> kept;
    for (const Collection &entry : list) {
        if (entry.id != id)
            kept.append(entry);
    }
    return kept;
}

} // namespace

void SpotifyClient::replacePlaylist(const Collection &playlist)
{
    QList<Collection> playlists = m_playlists;
    for (Collection &entry : playlists) {
        if (entry.id == playlist.id)
            entry = playlist;
    }
    m_playlists = playlists;
    Q_EMIT changed();
}

QString SpotifyClient::registerCover(const QString &playlistId, const QByteArray &bytes)
{
    if (m_coverRegistrar)
        return m_coverRegistrar(playlistId, bytes);
    // Without a cover store the key still names a fresh upload, so covers never mix up.
    return CoverKeyPrefix + playlistId + QLatin1Char('/') + QString::number(++m_coverCounter);
}

QCoro::Task<Collection> SpotifyClient::createPlaylist(QString name, QString description, bool isPublic)
{
    requireScope(m_account.canEditPlaylists());
    QPointer<SpotifyClient> self(this);
    boost::json::object body;
    body["name"] = jsonText(name.trimmed());
    body["description"] = jsonText(description.trimmed());
    body["public"] = isPublic;

    std::optional<boost::json::object> answer;
    QString userId; // set when the old endpoint is to be tried
    try {
        auto write = sendWrite("POST", QStringLiteral("/v1/me/playlists"), boost::json::value(body));
        answer = co_await std::move(write);
    } catch (const SpotifyGoneError &) {
        const std::optional<SpotifyProfile> profile = self ? m_account.profile() : std::nullopt;
        if (!profile || profile->id.isEmpty())
            throw;
        userId = profile->id;
    }
    if (!userId.isEmpty()) {
        auto write = sendWrite("POST",
                               QStringLiteral("/v1/users/") + QString::fromLatin1(QueryBuilder::encodePathSegment(userId))
                                   + QStringLiteral("/playlists"),
                               boost::json::value(body));
        answer = co_await std::move(write);
    }
    if (!answer || !ReplyJson::has(*answer, "id"))
        throw SpotifyApiError(CouldNotMake);
    const Collection playlist = parseSpotifyCollection(*answer, false);
    if (!self)
        co_return playlist;
    m_trackCache.insert(playlist.id, QList<Track>());
    QList<Collection> playlists = withoutId(m_playlists, playlist.id);
    playlists.prepend(playlist);
    m_playlists = playlists;
    Q_EMIT changed();
    co_return playlist;
}

QCoro::Task<Collection> SpotifyClient::editPlaylistDetails(Collection playlist, QString name, QString description)
{
    requireScope(m_account.canEditPlaylists());
    QPointer<SpotifyClient> self(this);
    const QString newName = name.trimmed();
    const QString newDescription = description.trimmed();
    boost::json::object body;
    body["name"] = jsonText(newName);
    body["description"] = jsonText(newDescription);
    auto write = sendWrite("PUT", playlistPath(playlist.id), boost::json::value(body));
    co_await std::move(write);
    const Collection updated = playlist.copyWith(newName, std::nullopt, newDescription);
    if (self)
        replacePlaylist(updated);
    co_return updated;
}

QCoro::Task<Collection> SpotifyClient::setPlaylistCover(Collection playlist, QByteArray jpeg)
{
    requireScope(m_account.canUploadCovers());
    if (jpeg.size() > MaxCoverBytes)
        throw SpotifyApiError(TooBig);
    QPointer<SpotifyClient> self(this);
    bool refused = false;
    try {
        auto write = sendWrite("PUT", playlistPath(playlist.id, "/images"), std::nullopt, false,
                               QString::fromLatin1(jpeg.toBase64()));
        co_await std::move(write);
    } catch (const SpotifyTooLargeError &) {
        refused = true;
    } catch (const SpotifyBadRequestError &) {
        // The images endpoint answers a picture it will not take with a plain 400.
        refused = true;
    }
    if (refused)
        throw SpotifyApiError(TooBig);
    if (!self)
        co_return playlist;
    const QString key = registerCover(playlist.id, jpeg);
    setCoverOverride(playlist.id, key);
    const Collection updated = libraryCopyOf(playlist).copyWith(std::nullopt, key);
    replacePlaylist(updated);
    co_return updated;
}

QCoro::Task<Track> SpotifyClient::addToPlaylist(Collection playlist, Track track)
{
    requireScope(m_account.canEditPlaylists());
    QPointer<SpotifyClient> self(this);
    if (track.source != QLatin1String("spotify") || track.uri.isEmpty()) {
        auto lookup = findBestMatch(track.title, track.artist);
        const std::optional<Track> match = co_await std::move(lookup);
        if (!match || match->uri.isEmpty())
            throw SpotifyApiError(NotAvailable);
        track = *match;
        if (!self)
            throw SpotifyApiError(NotAvailable);
    }
    boost::json::object body;
    body["uris"] = boost::json::array{jsonText(track.uri)};
    auto write = sendWrite("POST", playlistPath(playlist.id, "/items"), boost::json::value(body));
    co_await std::move(write);
    if (!self)
        co_return track;
    const auto cached = m_trackCache.constFind(playlist.id);
    if (cached != m_trackCache.constEnd()) {
        QList<Track> tracks = *cached;
        tracks.append(track);
        m_trackCache.insert(playlist.id, tracks);
    }
    adjustPlaylistCount(playlist.id, 1);
    co_return track;
}

QCoro::Task<void> SpotifyClient::removeFromPlaylist(Collection playlist, Track track)
{
    requireScope(m_account.canEditPlaylists());
    QPointer<SpotifyClient> self(this);
    boost::json::object entry;
    entry["uri"] = jsonText(track.uri);
    const boost::json::array entries{entry};
    const QString path = playlistPath(playlist.id, "/items");
    bool olderShape = false;
    try {
        boost::json::object body;
        body["items"] = entries;
        auto write = sendWrite("DELETE", path, boost::json::value(body));
        co_await std::move(write);
    } catch (const SpotifyBadRequestError &) {
        olderShape = true;
    }
    if (olderShape) {
        boost::json::object body;
        body["tracks"] = entries;
        auto write = sendWrite("DELETE", path, boost::json::value(body));
        co_await std::move(write);
    }
    if (!self)
        co_return;

    const auto cached = m_trackCache.constFind(playlist.id);
    if (cached == m_trackCache.constEnd()) {
        std::optional<qsizetype> count;
        try {
            auto reread = playlistTracks(playlist.id, true);
            count = (co_await std::move(reread)).size();
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        if (count)
            setPlaylistCount(playlist.id, *count);
        else
            adjustPlaylistCount(playlist.id, -1);
        co_return;
    }
    QList<Track> kept;
    qint64 removed = 0;
    for (const Track &cachedTrack : *cached) {
        if (cachedTrack.id == track.id)
            ++removed;
        else
            kept.append(cachedTrack);
    }
    m_trackCache.insert(playlist.id, kept);
    adjustPlaylistCount(playlist.id, -removed);
}

QCoro::Task<void> SpotifyClient::moveInPlaylist(Collection playlist, int from, int to)
{
    requireScope(m_account.canEditPlaylists());
    const auto cached = m_trackCache.constFind(playlist.id);
    if (cached == m_trackCache.constEnd())
        co_return;
    const QList<Track> old = *cached;
    if (from < 0 || from >= old.size())
        co_return;
    // Clamped before the comparison and the request, so an index past either end moves the song
    // to that end, and one that clamps onto `from` sends nothing.
    const int target = int(std::clamp<qsizetype>(to, 0, old.size() - 1));
    if (from == target)
        co_return;

    QList<Track> moved = old;
    moved.move(from, target);
    m_trackCache.insert(playlist.id, moved);
    Q_EMIT changed();

    QPointer<SpotifyClient> self(this);
    boost::json::object body;
    body["range_start"] = from;
    body["insert_before"] = from < target ? target + 1 : target;
    body["range_length"] = 1;
    std::exception_ptr failure;
    try {
        auto write = sendWrite("PUT", playlistPath(playlist.id, "/items"), boost::json::value(body));
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self) {
            m_trackCache.insert(playlist.id, old);
            Q_EMIT changed();
        }
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> SpotifyClient::setAlbumSaved(Collection album, bool saved)
{
    requireScope(m_account.canEditLibrary());
    QPointer<SpotifyClient> self(this);
    const QByteArray method = saved ? QByteArrayLiteral("PUT") : QByteArrayLiteral("DELETE");
    bool gone = false;
    try {
        auto write = sendWrite(method, libraryAddress("spotify:album:", album.id));
        co_await std::move(write);
    } catch (const SpotifyGoneError &) {
        gone = true;
    }
    if (gone) {
        auto write = sendWrite(method, QStringLiteral("/v1/me/albums?ids=") + QString::fromLatin1(QUrl::toPercentEncoding(album.id)));
        co_await std::move(write);
    }
    if (!self)
        co_return;
    QList<Collection> albums = withoutId(m_savedAlbums, album.id);
    if (saved)
        albums.prepend(album);
    m_savedAlbums = albums;
    Q_EMIT changed();
}

QCoro::Task<void> SpotifyClient::removePlaylistFromLibrary(Collection playlist)
{
    requireScope(m_account.canEditLibrary());
    QPointer<SpotifyClient> self(this);
    bool gone = false;
    try {
        auto write = sendWrite("DELETE", libraryAddress("spotify:playlist:", playlist.id));
        co_await std::move(write);
    } catch (const SpotifyGoneError &) {
        gone = true;
    }
    if (gone) {
        auto write = sendWrite("DELETE", playlistPath(playlist.id, "/followers"));
        co_await std::move(write);
    }
    if (!self)
        co_return;
    m_playlists = withoutId(m_playlists, playlist.id);
    m_trackCache.remove(playlist.id);
    Q_EMIT changed();
}
