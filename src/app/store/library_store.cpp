/*
 * Puts saving and notifying around the library rules. A typical change copies the state, alters
 * it, has commit() write the files and only then lets announce() refresh the list models and emit
 * signals; if writing fails, the copy is put back and nothing is announced. The settings-backed
 * part reaches settings.json through a contributor that copies the current state into the values,
 * so m_state must already hold what is to be written when save() is called. The open folder,
 * Spotify's saved songs and the private session skip commit() and live in memory only.
 */
#include "app/store/library_store.h"

#include "app/store/settings_store.h"
#include "core/errors/error_hooks.h"
#include "core/records/json_fields.h"

#include <stdexcept>

LibraryStore::LibraryStore(const AppDataFolder &folder, SettingsStore &settings, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_settings(settings)
    , m_likedModel(new TrackListModel(this))
    , m_foldersModel(new FolderListModel(this))
{
    m_state.readFrom(settings.values());
    m_state.setOwnLikes(LibraryState::loadLikes(folder));
    // Registered after the state has been read, so that the contributor has the loaded library to
    // hand over and not an empty one.
    m_settings.addContributor([this](AppSettings &values) { m_state.writeInto(values); });
    m_likedModel->setTracks(m_state.allLikedTracks());
    m_foldersModel->setFolders(m_state.folders(), m_state.openFolder());
}

LibraryStore::~LibraryStore() = default;

QSet<QString> LibraryStore::hiddenSongKeys() const
{
    const QStringList &hidden = m_state.hiddenSongs().items();
    return QSet<QString>(hidden.cbegin(), hidden.cend());
}

// Turns any exception into a report and a false, because commit() needs an answer it can act on to
// roll back.
bool LibraryStore::writeLikes()
{
    boost::json::array tracks;
    tracks.reserve(size_t(m_state.ownLikes().size()));
    for (const Track &track : m_state.ownLikes())
        tracks.push_back(track.toJson());
    try {
        const std::string text = JsonFields::compact(boost::json::object{{"tracks", std::move(tracks)}});
        m_folder.protectedFile(LibraryState::LikesFileName).writeBytes(QByteArray::fromStdString(text));
        return true;
    } catch (...) {
        ErrorHooks::report(std::current_exception());
        return false;
    }
}

// Expects the change to be in m_state already and `before` to be the copy taken ahead of it.
// settings.json is written for every change, likes.json only when parts contains Likes.
bool LibraryStore::commit(const LibraryState &before, int parts)
{
    if (!m_settings.save()) {
        // The copy brings its own merged liked list along, so no cache has to be dropped here.
        m_state = before;
        return false;
    }
    if ((parts & Likes) && !writeLikes()) {
        // settings.json already holds the new hidden likes: put the old ones back, so the two
        // files and the state stay one story.
        m_state = before;
        m_settings.save();
        return false;
    }
    return true;
}

// parts is a set of bits: Likes | Folders is 1 + 8 = 9 and emits likesChanged, foldersChanged and
// then a single changed. Each model is filled before its signal, so a listener that reads it finds
// the new content.
void LibraryStore::announce(int parts)
{
    if (parts & Likes) {
        m_likedModel->setTracks(m_state.allLikedTracks());
        Q_EMIT likesChanged();
    }
    if (parts & Hidden)
        Q_EMIT hiddenSongsChanged();
    if (parts & Pins)
        Q_EMIT pinnedChanged();
    if (parts & Folders) {
        m_foldersModel->setFolders(m_state.folders(), m_state.openFolder());
        Q_EMIT foldersChanged();
    }
    if (parts & Searches)
        Q_EMIT recentSearchesChanged();
    Q_EMIT changed();
}

void LibraryStore::toggleLike(const Track &track)
{
    const LibraryState before = m_state;
    m_state.toggleLike(track);
    if (commit(before, Likes))
        announce(Likes);
}

LikeRemoval LibraryStore::unlike(const Track &track)
{
    const LibraryState before = m_state;
    LikeRemoval removal = m_state.unlike(track);
    // After a failed commit the state is back as it was, so the caller must not get a removal it
    // could try to undo.
    if (removal.isEmpty() || !commit(before, Likes))
        return {};
    announce(Likes);
    return removal;
}

void LibraryStore::restoreLike(const LikeRemoval &removal)
{
    const LibraryState before = m_state;
    // The order of the && matters: the files are written only if the state really changed.
    if (m_state.restoreLike(removal) && commit(before, Likes))
        announce(Likes);
}

void LibraryStore::setSongHidden(const Track &track, bool hidden)
{
    const LibraryState before = m_state;
    if (m_state.setSongHidden(track, hidden) && commit(before, Hidden))
        announce(Hidden);
}

void LibraryStore::clearHiddenSongs()
{
    const LibraryState before = m_state;
    if (m_state.clearHiddenSongs() && commit(before, Hidden))
        announce(Hidden);
}

void LibraryStore::togglePin(const QString &id)
{
    const LibraryState before = m_state;
    // A toggle changes the pins either way, so there is no result to test before saving.
    m_state.togglePin(id);
    if (commit(before, Pins))
        announce(Pins);
}

void LibraryStore::createFolder(const QString &name)
{
    const LibraryState before = m_state;
    if (m_state.createFolder(name) && commit(before, Folders))
        announce(Folders);
}

void LibraryStore::deleteFolder(const QString &name)
{
    const LibraryState before = m_state;
    m_state.deleteFolder(name);
    if (commit(before, Folders))
        announce(Folders);
}

void LibraryStore::renameFolder(const QString &oldName, const QString &newName)
{
    const LibraryState before = m_state;
    if (m_state.renameFolder(oldName, newName) && commit(before, Folders))
        announce(Folders);
}

void LibraryStore::moveToFolder(const QString &id, const std::optional<QString> &name)
{
    const LibraryState before = m_state;
    m_state.moveToFolder(id, name);
    if (commit(before, Folders))
        announce(Folders);
}

// The open folder is not stored in settings.json, so it is announced without a commit. An unknown
// name counts as no open folder, and asking for what is already open emits nothing.
void LibraryStore::setOpenFolder(const std::optional<QString> &name)
{
    std::optional<QString> open = name;
    if (open && !m_state.folders().contains(*open))
        open.reset();
    if (open == m_state.openFolder())
        return;
    m_state.setOpenFolder(open);
    m_foldersModel->setFolders(m_state.folders(), m_state.openFolder());
    Q_EMIT foldersChanged();
    Q_EMIT changed();
}

void LibraryStore::rememberSearch(const QString &query)
{
    const LibraryState before = m_state;
    m_state.rememberSearch(query);
    if (commit(before, Searches))
        announce(Searches);
}

void LibraryStore::clearRecentSearches()
{
    const LibraryState before = m_state;
    if (m_state.clearRecentSearches() && commit(before, Searches))
        announce(Searches);
}

// Neither file holds the saved songs, so there is nothing to write or roll back; they have to be
// handed in again after a restart.
void LibraryStore::setSpotifySavedTracks(const QList<Track> &tracks)
{
    m_state.setSpotifySavedTracks(tracks);
    m_likedModel->setTracks(m_state.allLikedTracks());
    Q_EMIT likesChanged();
    Q_EMIT changed();
}

// Recent searches are taken from settingsPart as well, so a caller that wants to keep them has to
// fill them in.
void LibraryStore::replace(const AppSettings &settingsPart, const QList<Track> &ownLikes)
{
    const LibraryState before = m_state;
    m_state.readFrom(settingsPart);
    m_state.setOwnLikes(ownLikes);
    const int all = Likes | Hidden | Pins | Folders | Searches;
    // commit() has already restored the old state when this throws, and no signal has been
    // emitted.
    if (!commit(before, all))
        throw std::runtime_error("the library files could not be written");
    announce(all);
}

// Kept in memory only: each start begins with the private session off.
void LibraryStore::setPrivateSession(bool on)
{
    if (m_privateSession == on)
        return;
    m_privateSession = on;
    Q_EMIT privateSessionChanged();
    Q_EMIT changed();
}
