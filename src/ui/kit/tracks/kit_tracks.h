#pragma once

#include "core/records/track.h"

#include <QJSValue>
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class KitEnvironment;
class TrackActions;

// The song rows and the song menu as QML reaches them: `KitTracks.showTrackMenu(...)`. Carries
// the menu's choices out through the app's TrackActions and confirms them with a toast. One lives
// in each engine's KitContext.
class KitTracks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KitTracks(KitEnvironment &environment, QObject *parent = nullptr);
    // The song rows of the engine's KitContext.
    static KitTracks *create(QQmlEngine *engine, QJSEngine *);

    // The app's store and player; null leaves every row inert. Must outlive its use here.
    void setActions(TrackActions *actions);
    TrackActions *actions() const { return m_actions; }
    // The app calls this whenever the store or the player notifies; rows read again.
    Q_INVOKABLE void notifyChanged() { Q_EMIT changed(); }

    Q_INVOKABLE bool isLiked(const QVariantMap &track) const;
    Q_INVOKABLE void toggleLike(const QVariantMap &track);
    Q_INVOKABLE bool isCurrent(const QVariantMap &track) const;
    Q_INVOKABLE bool isPlaying(const QVariantMap &track) const;
    // A click on a row: the current song pauses or resumes, another plays the list from itself.
    Q_INVOKABLE void activate(const QVariantMap &track, const QVariantList &queue, int index);

    Q_INVOKABLE QString trackWebLink(const QVariantMap &track) const;
    Q_INVOKABLE QVariantList menuEntries(const QVariantMap &track, bool canRemove, bool allowNotInterested) const;

    // Opens the song menu at a point in global coordinates. options: onRemove (function),
    // allowNotInterested (bool). Returns the menu, or null when the item is not in a window.
    Q_INVOKABLE QObject *showTrackMenu(QQuickItem *context, const QVariantMap &track, const QPointF &globalPos,
                                       const QVariantMap &options = {});
    // Carries out a menu entry for the view `context`; nothing when that view is gone.
    Q_INVOKABLE void choose(QQuickItem *context, const QString &value, const QVariantMap &track,
                            const QJSValue &onRemove = QJSValue());
    void choose(QQuickItem *context, const QString &value, const Track &track, std::function<void()> onRemove);

    // The add-to-playlist dialog of the song; returns the dialog (its closed() signal ends it).
    Q_INVOKABLE QObject *showAddToPlaylistDialog(QQuickItem *context, const QVariantMap &track);
    Q_INVOKABLE QVariantList editablePlaylists() const;
    // Adds the song to a playlist; the dialog closes on success, a failure shows its sentence.
    Q_INVOKABLE void addToPlaylist(QObject *dialog, const QString &playlistId, const QVariantMap &track);

Q_SIGNALS:
    void changed();

private:
    static bool isMounted(const QPointer<QQuickItem> &context);
    static void toast(const QPointer<QQuickItem> &context, const QString &message, std::function<void()> undo = {});

    KitEnvironment &m_environment;
    TrackActions *m_actions = nullptr;
};
