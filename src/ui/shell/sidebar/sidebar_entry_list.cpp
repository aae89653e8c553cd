#include "sidebar_entry_list.h"

#include "core/records/nav_entry.h"
#include "app/store/app_store.h"
#include "services/stats/listen_history.h"
#include "spotify/library/spotify_client_interface.h"
#include "spotify/auth/spotify_account_interface.h"
#include "ui/kit/env/kit.h"

#include <QHash>

#include <variant>

namespace {

// Keys stay unique even when the library lists one id twice.
class KeyMaker
{
public:
    QString make(const QString &base)
    {
        const int seen = m_seen[base]++;
        return seen == 0 ? base : base + QLatin1Char('#') + QString::number(seen);
    }

private:
    QHash<QString, int> m_seen;
};

SidebarEntry collectionEntry(const Collection &collection, const QString &group, const SidebarEntryList::Input &input,
                             KeyMaker &keys)
{
    SidebarEntry entry;
    entry.kind = collection.isAlbum ? SidebarEntry::Kind::Album : SidebarEntry::Kind::Playlist;
    entry.key = keys.make(group + QLatin1Char('/') + (collection.isAlbum ? QStringLiteral("album/") : QStringLiteral("playlist/"))
                          + collection.id);
    entry.title = collection.name;
    entry.subtitle = collection.isAlbum ? SidebarEntryList::albumSubtitle(collection.artist)
                                        : SidebarEntryList::songCountText(collection.trackCount);
    entry.accent = Kit().placeholderColorFor(collection.id);
    entry.selected = input.topReleaseId && *input.topReleaseId == collection.id;
    entry.collection = collection;
    return entry;
}

} // namespace

SidebarEntryList::Input SidebarEntryList::inputFrom(AppStore &store)
{
    Input input;
    SpotifyAccountInterface *account = store.spotifyAccount();
    input.connected = account && account->isConnected();
    if (input.connected) {
        if (SpotifyClientInterface *client = store.spotifyClient()) {
            input.libraryLoading = client->libraryLoading();
            input.playlists = client->playlists();
            input.savedAlbums = client->savedAlbums();
        }
    }
    input.pinned = store.pinned();
    input.folders = store.library().folders();
    input.openFolder = store.openFolder();
    input.page = store.page();
    input.navStackEmpty = store.navStack().isEmpty();
    if (!store.navStack().isEmpty()) {
        if (const auto *release = std::get_if<ReleaseNavEntry>(&store.navStack().last()))
            input.topReleaseId = release->collection.id;
    }
    input.likedCount = store.allLikedTracks().size();
    input.listenCount = store.listenHistory().events().size();
    input.privateSession = store.privateSession();
    return input;
}

QList<SidebarEntry> SidebarEntryList::build(const Input &input)
{
    QList<SidebarEntry> entries;
    KeyMaker keys;

    SidebarEntry liked;
    liked.kind = SidebarEntry::Kind::Liked;
    liked.key = QStringLiteral("liked");
    liked.title = QStringLiteral("Liked songs");
    liked.subtitle = songCountText(input.likedCount);
    liked.accent = likedAccent();
    liked.selected = input.page == AppPage::Liked && input.navStackEmpty;
    entries.append(liked);

    SidebarEntry recent;
    recent.kind = SidebarEntry::Kind::Recent;
    recent.key = QStringLiteral("recent");
    recent.title = QStringLiteral("Recently played");
    recent.subtitle = input.privateSession ? QStringLiteral("Private session on") : playCountText(input.listenCount);
    recent.accent = recentAccent();
    recent.selected = input.page == AppPage::Recent && input.navStackEmpty;
    entries.append(recent);

    if (!input.connected) {
        SidebarEntry connect;
        connect.kind = SidebarEntry::Kind::Connect;
        connect.key = QStringLiteral("connect");
        connect.title = QStringLiteral("Connect your account to see your playlists here");
        entries.append(connect);
        return entries;
    }

    SidebarEntry library;
    library.kind = SidebarEntry::Kind::Library;
    library.key = QStringLiteral("library");
    library.title = QStringLiteral("Your Library");
    library.selected = input.page == AppPage::Library && !input.openFolder;
    entries.append(library);

    SidebarEntry newPlaylist;
    newPlaylist.kind = SidebarEntry::Kind::NewPlaylist;
    newPlaylist.key = QStringLiteral("newPlaylist");
    newPlaylist.title = QStringLiteral("New playlist");
    entries.append(newPlaylist);

    // Only the first load shows placeholders; a reload keeps the playlists it already has.
    if (input.playlists.isEmpty() && input.libraryLoading) {
        for (int i = 0; i < PlaceholderCount; ++i) {
            SidebarEntry placeholder;
            placeholder.kind = SidebarEntry::Kind::Placeholder;
            placeholder.key = QStringLiteral("placeholder/") + QString::number(i);
            entries.append(placeholder);
        }
        return entries;
    }

    for (const QString &id : input.pinned) {
        for (const Collection &playlist : input.playlists) {
            if (playlist.id == id)
                entries.append(collectionEntry(playlist, QStringLiteral("pinned"), input, keys));
        }
        for (const Collection &album : input.savedAlbums) {
            if (album.id == id)
                entries.append(collectionEntry(album, QStringLiteral("pinned"), input, keys));
        }
    }

    for (const LibraryFolders::Folder &folder : input.folders.folders()) {
        SidebarEntry entry;
        entry.kind = SidebarEntry::Kind::Folder;
        entry.key = keys.make(QStringLiteral("folder/") + folder.first);
        entry.title = folder.first;
        entry.subtitle = folderSubtitle(folder.second.size());
        entry.accent = folderAccent();
        entry.selected = input.page == AppPage::Library && input.openFolder == folder.first && input.navStackEmpty;
        entry.folderName = folder.first;
        entry.folderIds = folder.second;
        entries.append(entry);
    }

    for (const Collection &playlist : input.playlists) {
        if (input.pinned.contains(playlist.id) || input.folders.folderOf(playlist.id))
            continue;
        entries.append(collectionEntry(playlist, QStringLiteral("list"), input, keys));
    }
    return entries;
}

QString SidebarEntryList::songCountText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 song") : QString::number(count) + QStringLiteral(" songs");
}

QString SidebarEntryList::playCountText(qint64 count)
{
    return QString::number(count) + QStringLiteral(" plays");
}

QString SidebarEntryList::folderSubtitle(qsizetype playlistCount)
{
    return QString::number(playlistCount) + (playlistCount == 1 ? QStringLiteral(" playlist") : QStringLiteral(" playlists"))
        + QStringLiteral(" · folder");
}

QString SidebarEntryList::albumSubtitle(const QString &artist)
{
    return QStringLiteral("Album · ") + artist;
}

QColor SidebarEntryList::likedAccent()
{
    return QColor(0xEC, 0x5F, 0x9B);
}

QColor SidebarEntryList::recentAccent()
{
    return QColor(0x5B, 0x8D, 0xEF);
}

QColor SidebarEntryList::folderAccent()
{
    return QColor(0xF2, 0xA9, 0x3B);
}
