#pragma once

#include "app/store/folder_list_model.h"
#include "app/store/library_state.h"
#include "app/store/track_list_model.h"
#include "core/appdata/app_data_folder.h"

#include <QObject>
#include <QSet>

class SettingsStore;

// The user's library as the app keeps it: likes (own and Spotify's saved songs), songs marked "Not
// interested", pins, folders, recent searches and the private session. Every change is written
// (likes.json and settings.json) before it is announced; a change whose files could not be written
// is taken back, so the files and the state always tell one story.
class LibraryStore : public QObject
{
    Q_OBJECT
public:
    LibraryStore(const AppDataFolder &folder, SettingsStore &settings, QObject *parent = nullptr);
    ~LibraryStore() override;

    const LibraryState &state() const { return m_state; }
    TrackListModel *likedModel() const { return m_likedModel; }
    FolderListModel *foldersModel() const { return m_foldersModel; }

    QList<Track> allLikedTracks() const { return m_state.allLikedTracks(); }
    bool isLiked(const Track &track) const { return m_state.isLiked(track); }
    bool isSongHidden(const Track &track) const { return m_state.isSongHidden(track); }
    QList<Track> withoutHiddenSongs(const QList<Track> &tracks) const { return m_state.withoutHiddenSongs(tracks); }
    // The song keys marked "Not interested".
    QSet<QString> hiddenSongKeys() const;

    void toggleLike(const Track &track);
    // An unlike that can be taken back: what it took away, empty when the song was not liked (or
    // the files could not be written, when nothing changed).
    LikeRemoval unlike(const Track &track);
    void restoreLike(const LikeRemoval &removal);
    void setSongHidden(const Track &track, bool hidden);
    void clearHiddenSongs();
    void togglePin(const QString &id);
    void createFolder(const QString &name);
    void deleteFolder(const QString &name);
    void renameFolder(const QString &oldName, const QString &newName);
    void moveToFolder(const QString &id, const std::optional<QString> &name);
    // Only a folder that exists can be open.
    void setOpenFolder(const std::optional<QString> &name);
    void rememberSearch(const QString &query);
    void clearRecentSearches();
    // The songs saved in the user's Spotify library count as liked.
    void setSpotifySavedTracks(const QList<Track> &tracks);
    // Replaces the settings-backed part and the own likes at once (the library sync); throws when
    // the files could not be written.
    void replace(const AppSettings &settingsPart, const QList<Track> &ownLikes);

    bool privateSession() const { return m_privateSession; }
    void setPrivateSession(bool on);

Q_SIGNALS:
    void likesChanged();
    void hiddenSongsChanged();
    void pinnedChanged();
    void foldersChanged();
    void recentSearchesChanged();
    void privateSessionChanged();
    // Once after every change, after its own signals.
    void changed();

private:
    enum Part { Likes = 1, Hidden = 2, Pins = 4, Folders = 8, Searches = 16 };
    // Writes the files a change touched; on failure the state goes back to `before`.
    bool commit(const LibraryState &before, int parts);
    void announce(int parts);
    bool writeLikes();

    AppDataFolder m_folder;
    SettingsStore &m_settings;
    LibraryState m_state;
    bool m_privateSession = false;
    TrackListModel *m_likedModel; // children
    FolderListModel *m_foldersModel;
};
