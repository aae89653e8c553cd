/*
 * Setting the loader or the entry ends in `start()`, which waits until both are there, clears the
 * page's data and awaits the loader's shared load. `awaitPage` hands the outcome to `setData` or
 * `setFailed`, and the first data also sets off `awaitExtras`. The about section is rebuilt by
 * `updateAbout` whenever the data, the extras or the listening history change. Both coroutines
 * hold the page through a `QPointer` and check it after their wait, because the page can be
 * destroyed while a load runs on.
 */
#include "ui/artist/artist_page_state.h"

#include "app/store/app_store.h"
#include "core/net/open_in_browser.h"
#include "player/player_interface.h"
#include "services/stats/listen_history.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QRandomGenerator>
#include <QVariantMap>

#include <random>

ArtistPageState::ArtistPageState(QObject *parent)
    : QObject(parent)
{
}

ArtistPageState::~ArtistPageState() = default;

void ArtistPageState::setLoader(ArtistPageLoader *loader)
{
    // Setting the same loader again must not throw away the page and load it anew.
    if (loader == m_loader)
        return;
    m_loader = loader;
    Q_EMIT loaderChanged();
    // The store is reached through the loader, so a new loader can mean another store to listen
    // to.
    watchStore();
    start();
}

void ArtistPageState::setEntry(const NavEntryRecord &entry)
{
    if (entry == m_entryRecord)
        return;
    m_entryRecord = entry;
    Q_EMIT entryChanged();
    // The name shows the entry's until the artist is there.
    Q_EMIT loadChanged();
    Q_EMIT followingChanged();
    start();
}

AppStore *ArtistPageState::store() const
{
    return m_loader ? m_loader->store() : nullptr;
}

const ArtistNavEntry *ArtistPageState::artistEntry() const
{
    const auto &entry = m_entryRecord.entry();
    // Null for an empty record as well as for an entry of another kind, so callers need one check.
    return entry ? std::get_if<ArtistNavEntry>(&*entry) : nullptr;
}

QString ArtistPageState::errorText() const
{
    return QStringLiteral("Couldn’t load ") + m_entryRecord.name() + QStringLiteral(". Check your connection.");
}

QColor ArtistPageState::colour() const
{
    const ArtistNavEntry *entry = artistEntry();
    return entry && entry->colour && entry->colour->isValid() ? *entry->colour : QColor(0xE2, 0xAB, 0x56);
}

QString ArtistPageState::name() const
{
    // A loaded artist without a name keeps the entry's name, so the header doesn't go blank.
    if (m_data && !m_data->artist.name.isEmpty())
        return m_data->artist.name;
    return m_entryRecord.name();
}

QVariantList ArtistPageState::topTracks() const
{
    return m_data ? asVariants(m_data->topTracks) : QVariantList();
}

QVariantList ArtistPageState::related() const
{
    QVariantList list;
    for (const SimilarArtist &artist : m_related) {
        list.append(QVariantMap{{QStringLiteral("name"), artist.name},
                                {QStringLiteral("picture"), artist.picture},
                                {QStringLiteral("id"), artist.id},
                                {QStringLiteral("source"), artist.source}});
    }
    return list;
}

QVariantList ArtistPageState::shelfList() const
{
    QVariantList shelves;
    const auto add = [&](const QString &title, const QList<Collection> &releases, int gap) {
        // An empty shelf is left out altogether, so the view gets no title without releases. The
        // gap goes with the shelf and not with its position: without albums, the singles come
        // first with 30.
        if (releases.isEmpty())
            return;
        shelves.append(QVariantMap{{QStringLiteral("title"), title},
                                   {QStringLiteral("releases"), asVariants(releases)},
                                   {QStringLiteral("gap"), gap}});
    };
    add(QStringLiteral("Albums"), m_shelves.albums, 34);
    add(QStringLiteral("Singles & EPs"), m_shelves.singles, 30);
    add(QStringLiteral("Playlists"), m_shelves.playlists, 30);
    return shelves;
}

bool ArtistPageState::following() const
{
    const ArtistNavEntry *entry = artistEntry();
    AppStore *appStore = store();
    if (!entry || !appStore || !appStore->followingStorePointer())
        return false;
    // Every source but "spotify" is looked up as "audius". `toggleFollow` maps the source the same
    // way, and the two must stay alike or a followed artist would not be found here.
    const QString source = entry->source == QLatin1String("spotify") ? QStringLiteral("spotify") : QStringLiteral("audius");
    return appStore->followingStore().isFollowing(source, entry->id);
}

void ArtistPageState::watchStore()
{
    // The old connections go first; otherwise the former store would still update this page, and a
    // repeated call would connect the same signal twice.
    for (const auto &connection : std::as_const(m_storeConnections))
        disconnect(connection);
    m_storeConnections.clear();
    AppStore *appStore = store();
    if (!appStore)
        return;
    if (appStore->followingStorePointer()) {
        m_storeConnections.append(connect(appStore->followingStorePointer(), &FollowingStore::changed, this,
                                          &ArtistPageState::followingChanged));
    }
    m_storeConnections.append(connect(appStore, &AppStore::historyChanged, this, &ArtistPageState::updateAbout));
    Q_EMIT followingChanged();
}

void ArtistPageState::start()
{
    const ArtistNavEntry *entry = artistEntry();
    if (!m_loader || !entry)
        return;
    // Each start gets its own number, which `awaitPage` compares after its wait. If entry A
    // started as 1 and entry B as 2, A's late answer finds 2 and is dropped.
    const int generation = ++m_generation;
    // Also true after a failure, so "Try again" tells the view to go back to loading. A start
    // during a load changes no status and needs no signal here.
    const bool wasReady = m_status != Status::Loading;
    m_status = Status::Loading;
    m_data.reset();
    m_shelves = {};
    if (wasReady)
        Q_EMIT loadChanged();
    // Comes last because a QCoro task runs at once up to its first suspension, so the reset above
    // has to be done by then.
    UiTaskGuard::start(awaitPage(this, m_loader->loadArtistPage(*entry), generation), QStringLiteral("Loading an artist page"));
}

void ArtistPageState::retry()
{
    if (m_status == Status::Failed)
        start();
}

// Static, with the page as a `QPointer` parameter: parameters are kept in the coroutine's frame,
// whereas `this` could dangle after the wait.
QCoro::Task<void> ArtistPageState::awaitPage(QPointer<ArtistPageState> self, std::shared_ptr<ArtistPageLoader::PageLoad> load,
                                             int generation)
{
    std::optional<ArtistPageData> data;
    try {
        data = co_await load->wait();
    } catch (...) {
        data.reset();
    }
    // A page that went, or a newer load, takes no notice.
    if (!self || self->m_generation != generation)
        co_return;
    if (data)
        self->setData(std::move(*data));
    else
        self->setFailed();
}

void ArtistPageState::setData(ArtistPageData data)
{
    m_data = std::move(data);
    // Reads from `m_data`, since `data` has been moved from. The sorted shelves are kept so that
    // the getters don't sort again on each read.
    m_shelves = ArtistRules::sortReleases(m_data->releases);
    m_status = Status::Ready;
    // The about section is built before `loadChanged`, so whoever reads it on that signal finds it
    // matching the artist.
    updateAbout();
    Q_EMIT loadChanged();
    // The extras once per page, when the artist is first known.
    if (!m_extrasAsked && m_loader) {
        if (const ArtistNavEntry *entry = artistEntry()) {
            // Set before the task starts, so later data on this page does not ask again. A failed
            // page load never gets here and leaves the extras to be asked after a retry that
            // works.
            m_extrasAsked = true;
            UiTaskGuard::start(awaitExtras(this, m_loader->loadArtistExtras(*entry, m_data->artist)),
                               QStringLiteral("Loading an artist's suggestions"));
        }
    }
}

void ArtistPageState::setFailed()
{
    m_status = Status::Failed;
    Q_EMIT loadChanged();
}

QCoro::Task<void> ArtistPageState::awaitExtras(QPointer<ArtistPageState> self, std::shared_ptr<ArtistPageLoader::ExtrasLoad> load)
{
    ArtistExtras extras;
    try {
        extras = co_await load->wait();
    } catch (...) {
        // A failure counts as empty extras: `extrasReady` still turns true, with no suggestions
        // and nothing for the view to wait for.
        extras = ArtistExtras{};
    }
    if (!self)
        co_return;
    // The suggestions are taken out before `extras` is moved away in the next step.
    self->m_related = ArtistRules::distinctSuggestions(extras.related);
    self->m_extras = std::move(extras);
    self->updateAbout();
    Q_EMIT self->extrasChanged();
}

void ArtistPageState::updateAbout()
{
    if (!m_data)
        return;
    AppStore *appStore = store();
    const QList<ListenEvent> history = appStore ? appStore->listenHistory().events() : QList<ListenEvent>();
    // Until the extras arrive the summary is passed as absent, and `awaitExtras` calls this again
    // to add it.
    m_about = ArtistAbout::build(m_data->artist, m_extras ? m_extras->summary : std::nullopt, history);
    Q_EMIT aboutChanged();
}

void ArtistPageState::play(const QList<Track> &queue, int index)
{
    AppStore *appStore = store();
    // An empty queue is turned away here too: with index 0 and size 0, `index >= queue.size()`
    // holds.
    if (!appStore || !appStore->player() || index < 0 || index >= queue.size())
        return;
    UiTaskGuard::start(appStore->player()->play(queue.at(index), queue, index), QStringLiteral("Playing an artist's songs"));
}

void ArtistPageState::playTopTracks(bool shuffle)
{
    QList<Track> songs = topTrackList();
    if (songs.isEmpty())
        return;
    if (shuffle) {
        QRandomGenerator random(std::random_device{}());
        // Shuffles a copy, so the page's own list keeps its order and the indexes given to
        // `playTopTrack` stay right.
        songs = ArtistRules::shuffled(std::move(songs), random);
    }
    play(songs, 0);
}

void ArtistPageState::playTopTrack(int index)
{
    play(topTrackList(), index);
}

void ArtistPageState::toggleFollow()
{
    const ArtistNavEntry *entry = artistEntry();
    AppStore *appStore = store();
    if (!entry || !appStore || !appStore->followingStorePointer())
        return;
    FollowingStore &followed = appStore->followingStore();
    const QString source = entry->source == QLatin1String("spotify") ? QStringLiteral("spotify") : QStringLiteral("audius");
    if (followed.isFollowing(source, entry->id)) {
        // No signal is emitted here: the store's `changed` reaches `followingChanged` through the
        // connection made in `watchStore`.
        followed.unfollow(source, entry->id);
        return;
    }
    FollowedArtist artist;
    artist.id = entry->id;
    // Following works before the page has loaded; the artist is then saved with the entry's name
    // and no picture.
    artist.name = m_data && !m_data->artist.name.isEmpty() ? m_data->artist.name : entry->name;
    artist.picture = m_data ? m_data->artist.picture : QString();
    artist.source = source;
    followed.follow(artist);
}

void ArtistPageState::openWikipedia() const
{
    if (m_about.wikiAddress.isEmpty())
        return;
    try {
        // QML calls this method, and Qt does not support exceptions passing through its own calls,
        // so none may leave it.
        openInBrowser(m_about.wikiAddress);
    } catch (...) {
        // Nothing is reported back when the desktop cannot open it.
    }
}
