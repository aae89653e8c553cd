/*
 * Keeps the page's choices and derives what it shows from them and from the store. Setters and the
 * signals of the store, account and client lead to rebuild(), which gathers the inputs, runs them
 * through LibraryItemFilter, hands the result to the tile model and emits changed(). The title,
 * count line and empty-state texts aren't cached: their getters compute them on each read, so QML
 * reads them again when changed() arrives.
 */
#include "ui/library/library_page_state.h"

#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/library/library_item_filter.h"

#include <QSet>

LibraryPageState::LibraryPageState(QObject *parent)
    : QObject(parent)
    , m_tiles(new LibraryTileList(this))
{
}

void LibraryPageState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // Without this, an earlier store would go on triggering rebuilds of a page that no longer
    // shows it.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        m_connections << connect(m_store, &AppStore::pinnedChanged, this, &LibraryPageState::rebuild)
                      << connect(m_store, &AppStore::foldersChanged, this, &LibraryPageState::rebuild);
        // The account and client are looked up just once per store, here; either may be null, and
        // is then not followed.
        if (SpotifyAccountInterface *account = m_store->spotifyAccount())
            m_connections << connect(account, &SpotifyAccountInterface::changed, this, &LibraryPageState::rebuild);
        if (SpotifyClientInterface *client = m_store->spotifyClient())
            m_connections << connect(client, &SpotifyClientInterface::changed, this, &LibraryPageState::rebuild);
    }
    // Runs for a null store too, which empties the tiles.
    rebuild();
    Q_EMIT storeChanged();
}

void LibraryPageState::setSortOrder(LibrarySort sort)
{
    if (m_sort == sort)
        return;
    // The new value is stored before the signal and the rebuild, since both lead to reads of it.
    m_sort = sort;
    Q_EMIT sortOrderChanged();
    rebuild();
}

void LibraryPageState::setKindFilter(LibraryKind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    Q_EMIT kindFilterChanged();
    rebuild();
}

void LibraryPageState::setSearchText(const QString &text)
{
    if (m_search == text)
        return;
    m_search = text;
    Q_EMIT searchTextChanged();
    rebuild();
}

QVariantList LibraryPageState::kindChips() const
{
    QVariantList chips;
    // The enum goes out as an int, and the order of this list is the order of the chips.
    for (LibraryKind kind : {LibraryKind::All, LibraryKind::Playlists, LibraryKind::Albums, LibraryKind::Mine})
        chips.append(QVariantMap{{QStringLiteral("kind"), int(kind)}, {QStringLiteral("label"), LibraryView::kindLabel(kind)}});
    return chips;
}

QVariantList LibraryPageState::sortMenuEntries() const
{
    QVariantList entries;
    for (LibrarySort sort : {LibrarySort::Recent, LibrarySort::Name, LibrarySort::Creator}) {
        entries.append(QVariantMap{{QStringLiteral("value"), int(sort)},
                                   {QStringLiteral("label"), LibraryView::sortMenuLabel(sort)},
                                   {QStringLiteral("current"), sort == m_sort}});
    }
    return entries;
}

bool LibraryPageState::spotifyConnected() const
{
    // The account is checked for null here, so code that runs after a true result may use it
    // directly.
    return m_store && m_store->spotifyAccount() && m_store->spotifyAccount()->isConnected();
}

QStringList LibraryPageState::folders() const
{
    return m_store ? m_store->folderNames() : QStringList();
}

QString LibraryPageState::openFolder() const
{
    return m_store ? m_store->openFolderName() : QString();
}

QString LibraryPageState::title() const
{
    return folderOpen() ? openFolder() : QStringLiteral("Your Library");
}

QString LibraryPageState::countLine() const
{
    if (!m_store)
        return QString();
    if (folderOpen()) {
        // Counts the folder's playlists as the store gives them, so the search text and the kind
        // don't change the number.
        const qsizetype inFolder = m_store->folderPlaylists(openFolder()).size();
        return QString::number(inFolder) + QStringLiteral(" in this folder");
    }
    const SpotifyClientInterface *client = m_store->spotifyClient();
    // Totals of the whole library, not of the tiles shown: 12 playlists and 3 albums read "12
    // playlists · 3 albums" even while a search hides most of them. No client counts as zero.
    const qsizetype playlists = client ? client->playlists().size() : 0;
    const qsizetype albums = client ? client->savedAlbums().size() : 0;
    return QString::number(playlists) + QStringLiteral(" playlists \u00B7 ") + QString::number(albums)
        + QStringLiteral(" albums");
}

QString LibraryPageState::content() const
{
    // Checked before the tile count, so a missing link shows as "connect" and not as an empty
    // library.
    if (!spotifyConnected())
        return QStringLiteral("connect");
    return m_tiles->count() > 0 ? QStringLiteral("tiles") : QStringLiteral("empty");
}

QString LibraryPageState::emptyMessage() const
{
    if (!spotifyConnected())
        return ConnectMessage;
    if (folderOpen())
        return EmptyFolderMessage;
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    // Tells an empty library from one whose items were all filtered out, which gets a different
    // message.
    const bool nothingAtAll = !client || (client->playlists().isEmpty() && client->savedAlbums().isEmpty());
    return nothingAtAll ? FirstUseMessage : NothingMatchesMessage;
}

QString LibraryPageState::emptyIcon() const
{
    if (!spotifyConnected())
        return QStringLiteral("library");
    return folderOpen() ? QStringLiteral("folder-open") : QStringLiteral("search-off");
}

void LibraryPageState::chooseKind(LibraryView::Kind kind)
{
    // When `kind` is already the chosen one, setKindFilter returns early, and closing the folder
    // reaches the tiles through the store's signals alone.
    if (m_store)
        m_store->setOpenFolder(std::nullopt);
    setKindFilter(kind);
}

void LibraryPageState::toggleFolder(const QString &name)
{
    if (!m_store)
        return;
    if (openFolder() == name)
        m_store->setOpenFolder(std::nullopt);
    else
        m_store->setOpenFolder(name);
}

void LibraryPageState::closeFolder()
{
    if (m_store)
        m_store->setOpenFolder(std::nullopt);
}

void LibraryPageState::deleteOpenFolder()
{
    // With no folder open the name is empty, and the guard keeps that from reaching deleteFolder.
    if (m_store && folderOpen())
        m_store->deleteFolder(openFolder());
}

void LibraryPageState::rebuild()
{
    LibraryItemFilter::Library library;
    // While Spotify isn't linked the library stays empty, so no tiles show even if the client
    // still holds lists.
    if (m_store && spotifyConnected()) {
        if (const SpotifyClientInterface *client = m_store->spotifyClient()) {
            library.playlists = client->playlists();
            library.albums = client->savedAlbums();
        }
        library.pinned = m_store->pinned();
        library.folders = m_store->library().folders();
        library.openFolder = m_store->openFolder();
        // Without a profile the user id stays unset, and the Mine filter then keeps just playlists
        // without an owner.
        if (const std::optional<SpotifyProfile> profile = m_store->spotifyAccount()->profile())
            library.userId = profile->id;
    }
    const QList<Collection> items = LibraryItemFilter::filterLibraryItems(library, m_kind, m_search, m_sort);
    const QStringList &pinned = library.pinned;
    // The tiles must be set before changed() goes out, because content() reads their count. The
    // signal is sent even when the tiles stay the same, as the title or count line may still
    // differ.
    m_tiles->setItems(items, QSet<QString>(pinned.cbegin(), pinned.cend()));
    Q_EMIT changed();
}
