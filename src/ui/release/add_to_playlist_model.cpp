/*
 * Keeps the dialog's rows in step with the store, the song, the filter and the outcome of each
 * add. Whatever alters one of these emits changed(), and rebuild() then makes all rows afresh;
 * m_states and m_errors, keyed by playlist id, carry what a row must remember across that.
 * runAdd() is a coroutine that marks its row, waits for the Spotify client, records success or
 * failure, and after a success starts the timer that ends in closeRequested().
 */
#include "add_to_playlist_model.h"

#include "library_follow.h"

#include "app/store/app_store.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/api/spotify_permission_error.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

#include <exception>

using State = AddToPlaylistRows::State;

AddToPlaylistModel::AddToPlaylistModel(QObject *parent)
    : QObject(parent)
{
    // Connected first, so it runs before slots connected later: whoever reacts to changed() finds
    // the rows already rebuilt.
    connect(this, &AddToPlaylistModel::changed, this, &AddToPlaylistModel::rebuild);
}

AddToPlaylistModel::~AddToPlaylistModel()
{
    // The timer's callback captures this model, so a pending one must not outlive it. Zero means
    // none is pending.
    if (m_closeTimer && m_clock)
        m_clock->cancel(m_closeTimer);
}

Clock &AddToPlaylistModel::clock()
{
    // Looked up on first use only, so a clock given through setClock() before that is the one
    // used.
    if (!m_clock)
        m_clock = &KitContext::clockOf(this);
    return *m_clock;
}

AppStore *AddToPlaylistModel::store() const
{
    return m_store.data();
}

void AddToPlaylistModel::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // Has to run while m_store still names the old store, or its changes would go on reaching this
    // model.
    LibraryFollow::unfollow(m_store, this);
    m_store = store;
    LibraryFollow::follow(m_store, this, [this] { Q_EMIT changed(); });
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

void AddToPlaylistModel::setTrack(const Track &track)
{
    m_track = track;
    Q_EMIT trackChanged();
    Q_EMIT changed();
}

void AddToPlaylistModel::setFilter(const QString &text)
{
    // Normalised before the comparison, so typing a trailing space neither rebuilds the rows nor
    // notifies.
    const QString filter = text.trimmed().toLower();
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT changed();
}

bool AddToPlaylistModel::canEdit() const
{
    const SpotifyAccountInterface *account = m_store ? m_store->spotifyAccount() : nullptr;
    return account && account->canEditPlaylists();
}

namespace {

QList<Collection> editableOf(const SpotifyClientInterface *client)
{
    QList<Collection> editable;
    if (!client)
        return editable;
    for (const Collection &playlist : client->playlists()) {
        if (client->isEditablePlaylist(playlist))
            editable.append(playlist);
    }
    return editable;
}

} // namespace

bool AddToPlaylistModel::showsSearch() const
{
    // Counts the playlists before filtering, so the search field does not vanish as typing narrows
    // the list. It appears from the seventh on.
    return editableOf(m_store ? m_store->spotifyClient() : nullptr).size() > SearchAbove;
}

QString AddToPlaylistModel::emptyLine() const
{
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    if (client && client->status() == LibraryStatus::loading)
        return QStringLiteral("Loading your playlists\u2026");
    // Asks the unfiltered list, to tell a filter without matches from having no playlist to offer.
    if (!editableOf(client).isEmpty())
        return QStringLiteral("No playlist called that.");
    return QStringLiteral("No playlists yet.");
}

QString AddToPlaylistModel::firstArtistOf(const QString &artist)
{
    // "Alpha, Beta" gives "alpha"; a text without a comma is kept whole.
    return artist.section(QLatin1Char(','), 0, 0).trimmed().toLower();
}

bool AddToPlaylistModel::holdsSong(const QList<Track> &songs, const Track &track)
{
    const QString title = track.title.toLower();
    const QString artist = firstArtistOf(track.artist);
    return std::any_of(songs.cbegin(), songs.cend(), [&](const Track &song) {
        return song.id == track.id || (song.title.toLower() == title && firstArtistOf(song.artist) == artist);
    });
}

void AddToPlaylistModel::rebuild()
{
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    QList<AddToPlaylistRows::Row> rows;
    // Without the permission the list is emptied. A null client is harmless in the loop, as
    // editableOf() then returns nothing to visit.
    if (canEdit()) {
        for (const Collection &playlist : editableOf(client)) {
            if (!m_filter.isEmpty() && !playlist.name.toLower().contains(m_filter))
                continue;
            AddToPlaylistRows::Row row;
            row.playlist = playlist;
            row.state = m_states.value(playlist.id, State::Idle);
            row.error = m_errors.value(playlist.id);
            const std::optional<QList<Track>> cached = client->cachedTracks(playlist.id);
            // False also stands for "not known" when the songs are not cached.
            row.alreadyIn = cached && holdsSong(*cached, m_track);
            rows.append(row);
        }
    }
    m_rows.apply(rows);
}

void AddToPlaylistModel::add(const QString &playlistId)
{
    UiTaskGuard::start(runAdd(playlistId), QStringLiteral("Adding a song to a playlist"));
}

// The id is taken by value because the coroutine outlives the call: a reference could dangle after
// the first wait.
QCoro::Task<void> AddToPlaylistModel::runAdd(QString playlistId)
{
    QPointer<AddToPlaylistModel> self(this);
    SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    if (!client)
        co_return;
    // One add at a time; an added row stays added.
    for (const State state : std::as_const(m_states)) {
        if (state == State::Adding)
            co_return;
    }
    // A failed row passes both tests and can be tried again.
    if (m_states.value(playlistId) == State::Added)
        co_return;
    const QList<Collection> &playlists = client->playlists();
    const auto found = std::find_if(playlists.cbegin(), playlists.cend(),
                                    [&playlistId](const Collection &playlist) { return playlist.id == playlistId; });
    if (found == playlists.cend())
        co_return;
    // A copy, since the client's list may change during the wait and leave the iterator dangling.
    const Collection playlist = *found;
    // Set before the wait, so that a second tap meanwhile finds Adding and is turned away.
    m_states.insert(playlistId, State::Adding);
    m_errors.remove(playlistId);
    Q_EMIT changed();

    QString failure;
    bool failed = false;
    try {
        auto adding = client->addToPlaylist(playlist, m_track);
        co_await std::move(adding);
    } catch (const SpotifyPermissionError &) {
        // The prompt takes the list's place: the permission test fails now.
        failed = true;
    } catch (const SpotifyApiError &error) {
        failed = true;
        failure = error.message();
    } catch (const std::exception &) {
        failed = true;
        failure = QStringLiteral("Couldn\u2019t add the song. Try again.");
    }
    // The model may have been destroyed during the wait. The handlers above touch only locals;
    // members may be used only after this test.
    if (!self)
        co_return;
    m_states.insert(playlistId, failed ? State::Failed : State::Added);
    if (!failure.isEmpty())
        m_errors.insert(playlistId, failure);
    Q_EMIT changed();
    if (failed)
        co_return;
    m_closeTimer = clock().singleShot(CloseAfterMs, this, [this] {
        // Cleared first, so that a receiver destroying the model does not make the destructor
        // cancel a timer that has already fired.
        m_closeTimer = 0;
        Q_EMIT closeRequested();
    });
}
