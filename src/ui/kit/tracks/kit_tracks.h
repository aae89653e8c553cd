#pragma once

#include "core/records/collection.h"
#include "core/records/track.h"

#include <QJSValue>
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class KitEnvironment;
class TrackActions;

// The song rows and the song menu as QML reaches them: `KitTracks.showTrackMenu(...)`. Carries
// the menu's choices out through the app's TrackActions and confirms them with a toast. One lives
// in each engine's KitContext.
//
// A row's heart reads `likesRevision`, its current-song look reads `playRevision`: the app bumps
// each on its own change (the likes; the Player's current song or state), so a row re-reads only
// what changed and a change anywhere else leaves every row alone.
class KitTracks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int likesRevision READ likesRevision NOTIFY likesChanged)
    Q_PROPERTY(int playRevision READ playRevision NOTIFY playChanged)

public:
    explicit KitTracks(KitEnvironment &environment, QObject *parent = nullptr);
    // The song rows of the engine's KitContext.
    static KitTracks *create(QQmlEngine *engine, QJSEngine *);

    // The app's store and player; null leaves every row inert. Must outlive its use here.
    void setActions(TrackActions *actions);
    TrackActions *actions() const { return m_actions; }
    // The app calls these when the likes change, and when the Player's current song or its
    // state changes.
    void notifyLikesChanged();
    void notifyPlayChanged();
    int likesRevision() const { return m_likesRevision; }
    int playRevision() const { return m_playRevision; }

    Q_INVOKABLE bool isLiked(const Track &track) const;
    Q_INVOKABLE void toggleLike(const Track &track);
    Q_INVOKABLE bool isCurrent(const Track &track) const;
    Q_INVOKABLE bool isPlaying(const Track &track) const;
    // A click on a row: the current song pauses or resumes, another plays the list from itself.
    Q_INVOKABLE void activate(const Track &track, const QList<Track> &queue, int index);

    Q_INVOKABLE QString trackWebLink(const Track &track) const;
    Q_INVOKABLE QVariantList menuEntries(const Track &track, bool canRemove, bool allowNotInterested) const;

    // Opens the song menu at a point in global coordinates. options: onRemove (function),
    // allowNotInterested (bool). Returns the menu, or null when the item is not in a window.
    Q_INVOKABLE QObject *showTrackMenu(QQuickItem *context, const Track &track, const QPointF &globalPos,
                                       const QVariantMap &options = {});
    // Carries out a menu entry for the view `context`; nothing when that view is gone.
    Q_INVOKABLE void choose(QQuickItem *context, const QString &value, const Track &track,
                            const QJSValue &onRemove = QJSValue());
    // The same from C++.
    void carryOut(QQuickItem *context, const QString &value, const Track &track, std::function<void()> onRemove);

    // The add-to-playlist dialog of the song; returns the dialog (its closed() signal ends it).
    Q_INVOKABLE QObject *showAddToPlaylistDialog(QQuickItem *context, const Track &track);
    // The dialog's content: a QML file with a `track` property. The app gives its library screens'
    // dialog; without one the kit's own plain list shows.
    void setAddToPlaylistContent(const QUrl &file);
    QUrl addToPlaylistContent() const;
    Q_INVOKABLE QList<Collection> editablePlaylists() const;
    // Adds the song to a playlist; the dialog closes on success, a failure shows its sentence.
    Q_INVOKABLE void addToPlaylist(QObject *dialog, const QString &playlistId, const Track &track);

Q_SIGNALS:
    void likesChanged();
    void playChanged();

private:
    static bool isMounted(const QPointer<QQuickItem> &context);
    static void toast(const QPointer<QQuickItem> &context, const QString &message, std::function<void()> undo = {});

    KitEnvironment &m_environment;
    TrackActions *m_actions = nullptr;
    int m_likesRevision = 0;
    int m_playRevision = 0;
    QUrl m_addToPlaylistContent;
};
