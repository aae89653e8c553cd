#pragma once

#include "release_message_queue.h"

#include "core/records/collection.h"
#include "core/records/track.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")
class Clock;
class ReleaseTrackCache;
class SpotifyClientInterface;

// The page of one album or playlist. It follows the store and the Spotify library, so a rename, a
// new cover, songs added or removed and saved-album changes made anywhere show at once: the header
// shows the library's copy of the collection, and a Spotify playlist always lists what the
// library's cache holds for it. Its songs load once per page; "Try again" loads them again.
//
// For a playlist the user may edit, songs can be reordered and removed; for a Spotify album it can
// be saved to the library. Each action asks for the Spotify permission it needs first, goes on only
// while the page shows, and says what went wrong in a message that waits behind any other.
class ReleasePageModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The view the permission prompt shows over.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY storeChanged)
    Q_PROPERTY(Collection collection READ collection WRITE setCollection NOTIFY collectionChanged)

    Q_PROPERTY(Collection shown READ shown NOTIFY changed)
    Q_PROPERTY(QString kindLabel READ kindLabel NOTIFY changed)
    Q_PROPERTY(bool isPlaylist READ isPlaylist NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(bool inLibrary READ inLibrary NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Announced only when the list really changes, so the rows stay while anything else moves on.
    Q_PROPERTY(QVariantList songs READ songValues NOTIFY songsChanged)
    // One key per song that survives reordering: the id and how many copies come before it.
    Q_PROPERTY(QStringList songKeys READ songKeys NOTIFY songsChanged)
    Q_PROPERTY(int songCount READ songCount NOTIFY changed)
    Q_PROPERTY(QString statsText READ statsText NOTIFY changed)
    Q_PROPERTY(bool canPlay READ canPlay NOTIFY changed)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY changed)
    Q_PROPERTY(bool showsEmptyPlaylist READ showsEmptyPlaylist NOTIFY changed)
    Q_PROPERTY(bool showsSaveToggle READ showsSaveToggle NOTIFY changed)
    Q_PROPERTY(bool albumSaved READ albumSaved NOTIFY changed)
    Q_PROPERTY(QStringList removingIds READ removingIds NOTIFY removingChanged)
    Q_PROPERTY(QString privateNotice READ privateNotice NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    enum class Status { Loading, Finished, Failed, Private };
    Q_ENUM(Status)

    using PermissionGate = std::function<QCoro::Task<bool>(bool needsLibrary)>;

    static constexpr qint64 RemovalMinimumMs = 320;
    static constexpr int MessageWidth = 520;

    explicit ReleasePageModel(QObject *parent = nullptr);
    ~ReleasePageModel() override;

    void classBegin() override {}
    void componentComplete() override;

    AppStore *store() const;
    void setStore(AppStore *store);
    QQuickItem *view() const { return m_view.data(); }
    void setView(QQuickItem *view);
    Collection collection() const { return m_collection; }
    void setCollection(const Collection &collection);

    // Tests: the clock of the removal's pause and the messages, the run's release cache, and what
    // the permission prompt would answer.
    void setClock(Clock *clock);
    void setCache(ReleaseTrackCache *cache);
    void setPermissionGate(PermissionGate gate) { m_gate = std::move(gate); }

    Collection shown() const;
    QString kindLabel() const;
    bool isPlaylist() const { return !m_collection.isAlbum; }
    bool editable() const;
    bool inLibrary() const;
    Status status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    QList<Track> songs() const;
    QVariantList songValues() const;
    QStringList songKeys() const;
    int songCount() const { return int(songs().size()); }
    QString statsText() const;
    bool canPlay() const { return !songs().isEmpty(); }
    bool reorderable() const { return editable() && songs().size() > 1; }
    bool showsEmptyPlaylist() const { return editable() && m_status == Status::Finished && songs().isEmpty(); }
    bool showsSaveToggle() const;
    bool albumSaved() const;
    QStringList removingIds() const { return QStringList(m_removing.cbegin(), m_removing.cend()); }
    QString privateNotice() const;
    QString message() const { return m_messages.current(); }
    const ReleaseMessageQueue &messages() const { return m_messages; }

    // "  ·  12 songs  ·  48 min", or "" without songs.
    static QString statsFor(const QList<Track> &songs);
    // Where a dragged row lands: the gap it was dropped into (0 above the first row, n below the
    // last) as its position after the move.
    static int positionForGap(int from, int gap);

    Q_INVOKABLE void play();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void removeSong(const Track &track);
    Q_INVOKABLE void moveSong(int from, int to);
    Q_INVOKABLE void dropSong(int from, int gap) { moveSong(from, positionForGap(from, gap)); }
    Q_INVOKABLE void toggleAlbumSaved();
    Q_INVOKABLE void openInSpotify() const;
    Q_INVOKABLE void showMessage(const QString &text) { m_messages.show(text); }

    QCoro::Task<void> load();
    QCoro::Task<void> runRemoval(Track track);
    QCoro::Task<void> runMove(int from, int to);
    QCoro::Task<void> runAlbumToggle();

Q_SIGNALS:
    void storeChanged();
    void collectionChanged();
    void changed();
    void songsChanged();
    void removingChanged();
    void messageChanged();

private:
    // The Spotify library once the change's permission is granted; null when it is not, or when
    // the page has gone meanwhile.
    QCoro::Task<SpotifyClientInterface *> permittedLibrary(bool needsLibrary);
    // Something the page shows may have changed: the header reads again, the rows only when the
    // songs differ.
    void refresh();
    void startLoad();
    Clock &clock();

    QPointer<AppStore> m_store;
    QPointer<QQuickItem> m_view;
    Collection m_collection;
    bool m_completed = false;
    bool m_started = false;
    int m_generation = 0;
    Status m_status = Status::Loading;
    QString m_errorText;
    QList<Track> m_loaded;
    QList<Track> m_announcedSongs;
    // The list as it was when the first running removal started: shown until every removal has
    // finished its collapse, however early the library drops the songs.
    std::optional<QList<Track>> m_heldSongs;
    QSet<QString> m_removing;
    ReleaseMessageQueue m_messages;
    Clock *m_clock = nullptr;
    QPointer<ReleaseTrackCache> m_cache;
    PermissionGate m_gate;
};
