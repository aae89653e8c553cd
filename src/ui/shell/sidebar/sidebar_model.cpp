#include "sidebar_model.h"

#include "app/store/app_store.h"
#include "player/player_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "sidebar_entry_list.h"
#include "spotify/auth/spotify_account_interface.h"

SidebarModel::SidebarModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

AppStore *SidebarModel::store() const
{
    return m_store.data();
}

void SidebarModel::setStore(AppStore *appStore)
{
    if (appStore == m_store)
        return;
    disconnect(m_storeConnection);
    disconnect(m_accountConnection);
    disconnect(m_clientConnection);
    m_store = appStore;
    if (m_store) {
        m_storeConnection = connect(m_store, &AppStore::changed, this, &SidebarModel::rebuild);
        if (SpotifyAccountInterface *account = m_store->spotifyAccount())
            m_accountConnection = connect(account, &SpotifyAccountInterface::changed, this, &SidebarModel::rebuild);
    }
    rebuild();
    Q_EMIT storeChanged();
}

void SidebarModel::followSpotifyClient()
{
    if (m_clientConnection || !m_store)
        return;
    if (SpotifyClientInterface *client = m_store->spotifyClient())
        m_clientConnection = connect(client, &SpotifyClientInterface::changed, this, &SidebarModel::rebuild);
}

void SidebarModel::rebuild()
{
    if (!m_store) {
        apply({});
        return;
    }
    const SidebarEntryList::Input input = SidebarEntryList::inputFrom(*m_store);
    if (input.connected)
        followSpotifyClient();
    apply(SidebarEntryList::build(input));
}

void SidebarModel::apply(const QList<SidebarEntry> &entries)
{
    const int before = count();
    QSet<QString> keys;
    for (const SidebarEntry &entry : entries)
        keys.insert(entry.key);

    // Rows whose key has gone, from the end.
    for (int row = int(m_entries.size()) - 1; row >= 0; --row) {
        if (keys.contains(m_entries.at(row).key))
            continue;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
    }
    // Then row by row: keep, move up from further down, or insert.
    for (int row = 0; row < entries.size(); ++row) {
        const SidebarEntry &wanted = entries.at(row);
        if (row < m_entries.size() && m_entries.at(row).key == wanted.key) {
            if (!(m_entries.at(row) == wanted)) {
                m_entries[row] = wanted;
                Q_EMIT dataChanged(index(row), index(row));
            }
            continue;
        }
        int from = -1;
        for (int later = row + 1; later < m_entries.size(); ++later) {
            if (m_entries.at(later).key == wanted.key) {
                from = later;
                break;
            }
        }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, row);
            m_entries.move(from, row);
            endMoveRows();
            if (!(m_entries.at(row) == wanted)) {
                m_entries[row] = wanted;
                Q_EMIT dataChanged(index(row), index(row));
            }
        } else {
            beginInsertRows({}, row, row);
            m_entries.insert(row, wanted);
            endInsertRows();
        }
    }
    if (count() != before)
        Q_EMIT countChanged();
}

std::optional<SidebarEntry> SidebarModel::entry(const QString &key) const
{
    for (const SidebarEntry &entry : m_entries) {
        if (entry.key == key)
            return entry;
    }
    return std::nullopt;
}

int SidebarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const SidebarEntry &entry = m_entries.at(index.row());
    switch (role) {
    case KindRole:
        return sidebarEntryKindName(entry.kind);
    case KeyRole:
        return entry.key;
    case TitleRole:
        return entry.title;
    case SubtitleRole:
        return entry.subtitle;
    case AccentRole:
        return entry.accent;
    case SelectedRole:
        return entry.selected;
    case CollectionRole:
        return QVariant::fromValue(entry.collection.value_or(Collection()));
    case CollectionIdRole:
        return entry.collection ? entry.collection->id : QString();
    case ArtworkRole:
        return entry.collection ? entry.collection->artwork : QString();
    case HasMenuRole:
        return entry.collection.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {KeyRole, "entryKey"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {AccentRole, "accent"},
        {SelectedRole, "selected"},
        {CollectionRole, "collection"},
        {CollectionIdRole, "collectionId"},
        {ArtworkRole, "artwork"},
        {HasMenuRole, "hasMenu"},
    };
}

void SidebarModel::tap(const QString &key, const QVariant &origin)
{
    const std::optional<SidebarEntry> found = entry(key);
    if (!found || !m_store)
        return;
    // The store may rebuild this model while it handles the tap: work from the copy.
    const QPointer<AppStore> store = m_store;
    switch (found->kind) {
    case SidebarEntry::Kind::Liked:
        store->showPage(AppNav::AppPage::Liked, origin);
        break;
    case SidebarEntry::Kind::Recent:
        store->showPage(AppNav::AppPage::Recent, origin);
        break;
    case SidebarEntry::Kind::Library:
        // Your Library as a whole, not the folder that was open last.
        store->setOpenFolder(std::nullopt);
        store->showPage(AppNav::AppPage::Library, origin);
        break;
    case SidebarEntry::Kind::NewPlaylist:
        Q_EMIT newPlaylistRequested();
        break;
    case SidebarEntry::Kind::Connect:
        store->showPage(AppNav::AppPage::Settings, origin);
        break;
    case SidebarEntry::Kind::Folder:
        // Setting the folder notifies on its own, so switching folders while Your Library is
        // already shown takes effect even though the page stays the same.
        store->setOpenFolder(found->folderName);
        store->showPage(AppNav::AppPage::Library, origin);
        break;
    case SidebarEntry::Kind::Playlist:
    case SidebarEntry::Kind::Album:
        store->openRelease(*found->collection, origin);
        break;
    case SidebarEntry::Kind::Placeholder:
        break;
    }
}

QCoro::Task<void> SidebarModel::playEntry(AppStore *store, SidebarEntry entry)
{
    QList<Track> tracks;
    SpotifyClientInterface *client = nullptr;
    switch (entry.kind) {
    case SidebarEntry::Kind::Liked:
        tracks = store->allLikedTracks();
        break;
    case SidebarEntry::Kind::Recent:
        tracks = store->recentUniqueTracks();
        break;
    case SidebarEntry::Kind::Folder:
        client = store->spotifyClient();
        if (!client)
            co_return;
        // The first playlist with songs; the rest are not fetched. A failure counts as empty.
        for (const QString &id : std::as_const(entry.folderIds)) {
            QList<Track> songs;
            try {
                QCoro::Task<QList<Track>> request = client->playlistTracks(id);
                songs = co_await request;
            } catch (...) {
                songs.clear();
            }
            if (!songs.isEmpty()) {
                tracks = songs;
                break;
            }
        }
        break;
    case SidebarEntry::Kind::Playlist:
    case SidebarEntry::Kind::Album: {
        client = store->spotifyClient();
        if (!client || !entry.collection)
            co_return;
        QCoro::Task<QList<Track>> request = entry.kind == SidebarEntry::Kind::Album
            ? client->albumTracks(entry.collection->id)
            : client->playlistTracks(entry.collection->id);
        tracks = co_await request;
        break;
    }
    default:
        co_return;
    }
    PlayerInterface *player = store->player();
    if (tracks.isEmpty() || !player)
        co_return;
    QCoro::Task<void> playing = player->play(tracks.first(), tracks, 0);
    co_await playing;
}
