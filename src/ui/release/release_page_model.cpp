/*
 * Holds the state of one album or playlist page, loads its songs and carries out its changes.
 * componentComplete, setStore and setCollection may come in any order: each calls startLoad, which
 * holds back until all three have supplied their part. Reads go through shown and songs, which
 * prefer the library's copy to what the page loaded, and refresh announces the result. Changes run
 * as coroutines that first await permittedLibrary, then the library call, and report a failure
 * through the message queue. After a wait they check a QPointer to the page before touching its
 * members again.
 */
#include "release_page_model.h"

#include "library_follow.h"
#include "release_dialogs.h"
#include "release_track_cache.h"
#include "release_track_loader.h"

#include "app/store/app_store.h"
#include "core/net/open_in_browser.h"
#include "player/player_interface.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/api/spotify_private_playlist_error.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QHash>
#include <QQmlEngine>

#include <cmath>
#include <exception>

namespace {

const QString Quote = QStringLiteral("\u201C");
const QString Unquote = QStringLiteral("\u201D");
const QString TryAgain = QStringLiteral("Try again.");

// The sentence of a Spotify failure behind the lead-in, else the lead-in with "Try again.".
QString failureText(const QString &leadIn, const std::exception_ptr &failure)
{
    // Rethrowing is how the type behind an exception_ptr is learned. The sentence is joined on
    // directly, so a lead-in has to end with a space.
    try {
        std::rethrow_exception(failure);
    } catch (const SpotifyApiError &error) {
        return leadIn + error.message();
    } catch (...) {
        return leadIn + TryAgain;
    }
}

} // namespace

ReleasePageModel::ReleasePageModel(QObject *parent)
    : QObject(parent)
    , m_messages(this)
{
    connect(&m_messages, &ReleaseMessageQueue::currentChanged, this, &ReleasePageModel::messageChanged);
}

void ReleasePageModel::refresh()
{
    Q_EMIT changed();
    const QList<Track> now = songs();
    if (now == m_announcedSongs)
        return;
    // Stored before the signal, so a refresh set off by a handler compares with the new list and
    // does not announce it twice.
    m_announcedSongs = now;
    Q_EMIT songsChanged();
}

ReleasePageModel::~ReleasePageModel() = default;

void ReleasePageModel::componentComplete()
{
    m_completed = true;
    // A cache given through setCache beforehand is kept; otherwise the engine's shared one is
    // used.
    if (!m_cache) {
        if (QQmlEngine *engine = qmlEngine(this))
            m_cache = &ReleaseTrackCache::of(*engine);
    }
    startLoad();
}

AppStore *ReleasePageModel::store() const
{
    return m_store.data();
}

void ReleasePageModel::setCache(ReleaseTrackCache *cache)
{
    m_cache = cache;
}

Clock &ReleasePageModel::clock()
{
    if (!m_clock)
        m_clock = &KitContext::clockOf(this);
    return *m_clock;
}

void ReleasePageModel::setClock(Clock *clock)
{
    m_clock = clock;
    // The queue keeps its own clock pointer, so both are set for the messages and the removal's
    // pause to run on the same clock.
    m_messages.setClock(clock);
}

void ReleasePageModel::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // Has to come while m_store still holds the old store, or the page would go on following it.
    LibraryFollow::unfollow(m_store, this);
    m_store = store;
    LibraryFollow::follow(m_store, this, [this] { refresh(); });
    Q_EMIT storeChanged();
    refresh();
    startLoad();
}

void ReleasePageModel::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    // `view` has no signal of its own; it shares the one of `store`.
    Q_EMIT storeChanged();
}

void ReleasePageModel::setCollection(const Collection &collection)
{
    // An equal collection is skipped only once a load has started; before that, setting it again
    // still announces it and tries startLoad.
    if (m_collection == collection && m_started)
        return;
    m_collection = collection;
    Q_EMIT collectionChanged();
    refresh();
    startLoad();
}

void ReleasePageModel::startLoad()
{
    // The first build starts the one request of the page; only "Try again" starts another.
    if (m_started || !m_completed || !m_store || m_collection.id.isEmpty())
        return;
    // Set before load runs, because load emits signals as it begins: a handler that sets a
    // property again would otherwise start a second load.
    m_started = true;
    UiTaskGuard::start(load(), QStringLiteral("Loading the songs of a release"));
}

void ReleasePageModel::retry()
{
    if (!m_store)
        return;
    // Passes by the checks of startLoad, so it loads even while another load is under way; the
    // generation in load decides which of them counts.
    m_started = true;
    UiTaskGuard::start(load(), QStringLiteral("Loading the songs of a release"));
}

QCoro::Task<void> ReleasePageModel::load()
{
    QPointer<ReleasePageModel> self(this);
    // Each load takes the next number. If a retry makes it 2 while load 1 still waits, load 1
    // finds 1 != 2 and drops its outcome, so a slow old answer cannot replace the newer one.
    const int generation = ++m_generation;
    m_status = Status::Loading;
    m_errorText.clear();
    refresh();
    // The outcome gathers in locals, since the page may be gone or a newer load started by the
    // time the wait ends.
    Status status = Status::Finished;
    QString error;
    QList<Track> tracks;
    try {
        auto loading = ReleaseTrackLoader::load(m_store, m_cache, m_collection);
        tracks = co_await std::move(loading);
    } catch (const SpotifyPrivatePlaylistError &) {
        // Leaves the error text empty; privateNotice has the sentence for this case.
        status = Status::Private;
    } catch (const SpotifyApiError &failure) {
        status = Status::Failed;
        error = failure.message();
    } catch (const std::exception &) {
        status = Status::Failed;
        error = QStringLiteral("Couldn\u2019t load the songs. Check your connection.");
    }
    if (!self || generation != m_generation)
        co_return;
    m_status = status;
    m_errorText = error;
    // After a failure `tracks` is empty, so this also clears the songs of an earlier load.
    m_loaded = tracks;
    refresh();
}

Collection ReleasePageModel::shown() const
{
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    return client ? client->libraryCopyOf(m_collection) : m_collection;
}

QString ReleasePageModel::kindLabel() const
{
    return m_collection.isAlbum ? QStringLiteral("A L B U M") : QStringLiteral("P L A Y L I S T");
}

bool ReleasePageModel::editable() const
{
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    return client && client->isEditablePlaylist(shown());
}

bool ReleasePageModel::inLibrary() const
{
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    const Collection collection = shown();
    if (!client || !ReleaseTrackLoader::isSpotifyPlaylist(collection))
        return false;
    const QList<Collection> &playlists = client->playlists();
    // Compared by id alone, so a playlist renamed meanwhile still matches.
    return std::any_of(playlists.cbegin(), playlists.cend(),
                       [&collection](const Collection &playlist) { return playlist.id == collection.id; });
}

QList<Track> ReleasePageModel::songs() const
{
    // Three sources in order: the list held during removals, the library's cache of a Spotify
    // playlist, then the page's own load. The cache counts whatever the status is, so songs can
    // show while a load still runs or after it failed.
    if (m_heldSongs)
        return *m_heldSongs;
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    if (client && ReleaseTrackLoader::isSpotifyPlaylist(m_collection)) {
        if (std::optional<QList<Track>> cached = client->cachedTracks(m_collection.id))
            return *cached;
    }
    return m_status == Status::Finished ? m_loaded : QList<Track>();
}

QVariantList ReleasePageModel::songValues() const
{
    QVariantList values;
    for (const Track &track : songs())
        values.append(QVariant::fromValue(track));
    return values;
}

QStringList ReleasePageModel::songKeys() const
{
    QStringList keys;
    // Counts the copies met so far. Ids a, b, a give the keys a#0, b#0, a#1: an unseen id starts
    // at 0, and the count goes up after it is read.
    QHash<QString, int> seen;
    for (const Track &track : songs())
        keys.append(track.id + QLatin1Char('#') + QString::number(seen[track.id]++));
    return keys;
}

QString ReleasePageModel::statsFor(const QList<Track> &songs)
{
    if (songs.isEmpty())
        return QString();
    // Rounded once, at the end: three songs of 40 s make 120 s and so 2 min, where rounding each
    // song would give 3.
    qint64 seconds = 0;
    for (const Track &track : songs)
        seconds += track.duration;
    // Halves go away from zero: 90 s is 2 min.
    const long minutes = std::lround(double(seconds) / 60.0);
    return QStringLiteral("  \u00B7  ") + QString::number(songs.size()) + QStringLiteral(" songs  \u00B7  ")
        + QString::number(minutes) + QStringLiteral(" min");
}

QString ReleasePageModel::statsText() const
{
    return statsFor(songs());
}

int ReleasePageModel::positionForGap(int from, int gap)
{
    // Taking the row out moves everything below it up by one. Row 1 dropped into gap 4 ends at
    // position 3, while row 3 dropped into gap 1 ends at 1. Gaps 1 and 2 both leave row 1 where it
    // is.
    return gap > from ? gap - 1 : gap;
}

bool ReleasePageModel::showsSaveToggle() const
{
    const SpotifyAccountInterface *account = m_store ? m_store->spotifyAccount() : nullptr;
    const Collection collection = shown();
    return collection.isAlbum && collection.source == QLatin1String("spotify") && account && account->isConnected();
}

bool ReleasePageModel::albumSaved() const
{
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    return client && client->isAlbumSaved(shown());
}

QString ReleasePageModel::privateNotice() const
{
    const QString owner = shown().artist;
    return QStringLiteral("Ask ") + (owner.isEmpty() ? QStringLiteral("its owner") : owner)
        + QStringLiteral(" to add you as a collaborator to play it here.");
}

void ReleasePageModel::openInSpotify() const
{
    const Collection collection = shown();
    openInBrowser((collection.isAlbum ? QStringLiteral("spotify:album:") : QStringLiteral("spotify:playlist:")) + collection.id);
}

void ReleasePageModel::play()
{
    const QList<Track> list = songs();
    PlayerInterface *player = m_store ? m_store->player() : nullptr;
    if (list.isEmpty() || !player)
        return;
    UiTaskGuard::start(player->play(list.first(), list), QStringLiteral("Playing a release"));
}

QCoro::Task<SpotifyClientInterface *> ReleasePageModel::permittedLibrary(bool needsLibrary)
{
    QPointer<ReleasePageModel> self(this);
    // A local copy, because m_store cannot be read once the page is gone. It also ties the answer
    // to the store that was asked, even if the page is given another one during the wait.
    QPointer<AppStore> store = m_store;
    bool allowed = false;
    if (m_gate) {
        auto answer = m_gate(needsLibrary);
        allowed = co_await std::move(answer);
    } else {
        auto permission = ReleaseDialogs::ensurePermission(m_view, store, needsLibrary);
        allowed = co_await std::move(permission);
    }
    if (!allowed || !self || !store)
        co_return nullptr;
    co_return store->spotifyClient();
}

void ReleasePageModel::removeSong(const Track &track)
{
    UiTaskGuard::start(runRemoval(track), QStringLiteral("Removing a song from a playlist"));
}

QCoro::Task<void> ReleasePageModel::runRemoval(Track track)
{
    QPointer<ReleasePageModel> self(this);
    auto permission = permittedLibrary(false);
    SpotifyClientInterface *client = co_await std::move(permission);
    if (!client || !self)
        co_return;
    // Held before the request goes out: songs() would otherwise follow the library's cache and
    // could drop the row before its collapse. A removal that starts while another runs keeps the
    // existing copy.
    if (!m_heldSongs)
        m_heldSongs = songs();
    m_removing.insert(track.id);
    Q_EMIT removingChanged();
    Clock &timer = clock();
    // The row's collapse always ends before the list changes.
    QCoro::Task<void> removal = client->removeFromPlaylist(m_collection, track);
    // The request is already under way, as a QCoro task starts when it is called. A reply after
    // 100 ms still leaves the row its 320 ms, and one after 900 ms gets no further pause.
    co_await timer.sleep(RemovalMinimumMs);
    std::exception_ptr failure;
    try {
        // Uses only a local, so the request is awaited to its end even if the page went away
        // during the pause.
        co_await std::move(removal);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_removing.remove(track.id);
    // With two removals running, the first to finish leaves the held list in place; the last one
    // drops it, and refresh then announces what the library lists.
    if (m_removing.isEmpty())
        m_heldSongs.reset();
    Q_EMIT removingChanged();
    refresh();
    if (failure)
        showMessage(failureText(QStringLiteral("Couldn\u2019t remove ") + Quote + track.title + Unquote + QStringLiteral(". "), failure));
}

// `to` is the row's position after the move, not a gap; dropSong converts a gap first.
void ReleasePageModel::moveSong(int from, int to)
{
    UiTaskGuard::start(runMove(from, to), QStringLiteral("Moving a song in a playlist"));
}

QCoro::Task<void> ReleasePageModel::runMove(int from, int to)
{
    QPointer<ReleasePageModel> self(this);
    auto permission = permittedLibrary(false);
    SpotifyClientInterface *client = co_await std::move(permission);
    if (!client || !self)
        co_return;
    std::exception_ptr failure;
    try {
        // The library shows the new order at once and puts the old one back when the move fails.
        auto moving = client->moveInPlaylist(shown(), from, to);
        co_await std::move(moving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure)
        showMessage(failureText(QStringLiteral("Couldn\u2019t move the song. "), failure));
}

void ReleasePageModel::toggleAlbumSaved()
{
    UiTaskGuard::start(runAlbumToggle(), QStringLiteral("Saving an album"));
}

QCoro::Task<void> ReleasePageModel::runAlbumToggle()
{
    QPointer<ReleasePageModel> self(this);
    auto permission = permittedLibrary(true);
    SpotifyClientInterface *client = co_await std::move(permission);
    if (!client || !self)
        co_return;
    // Copied before the change, so the message can name the album without reading the library
    // again.
    const Collection album = shown();
    // Read after the permission wait, so the toggle flips the state of that moment. The same value
    // later picks the message, because asking the library again would give the changed state.
    const bool saved = !client->isAlbumSaved(album);
    std::exception_ptr failure;
    try {
        auto saving = client->setAlbumSaved(album, saved);
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        showMessage(failureText(QStringLiteral("Couldn\u2019t change your library. "), failure));
    else if (saved)
        showMessage(Quote + album.name + Unquote + QStringLiteral(" saved to your library."));
    else
        showMessage(Quote + album.name + Unquote + QStringLiteral(" removed from your library."));
}
