#pragma once

#include "app/store/app_store.h"
#include "app/store/track_list_model.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The Liked songs page's state: the liked list (the store's, newest own like first, then the
// Spotify saved songs), its count line, the Spotify library's load for Refresh and the spinner,
// and the page's actions: play all, play from a row, unlike with an undo in the toast.
class LikedSongsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The rows, recycled by the view: songs that come or go move only the rows around them.
    Q_PROPERTY(TrackListModel *songs READ songs NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // "<n> songs" (also for one song).
    Q_PROPERTY(QString countLine READ countLine NOTIFY countChanged)
    Q_PROPERTY(bool spotifyConnected READ spotifyConnected NOTIFY spotifyChanged)
    // The Spotify library is loading: Refresh waits, and an empty list shows a spinner.
    Q_PROPERTY(bool loading READ loading NOTIFY spotifyChanged)

public:
    explicit LikedSongsPageState(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    TrackListModel *songs() const;
    int count() const;
    QString countLine() const { return QString::number(count()) + QStringLiteral(" songs"); }
    bool spotifyConnected() const;
    bool loading() const;

    // The row's number: index + 1 with at least two digits ("01", "10", "100").
    Q_INVOKABLE static QString rowNumber(int index);
    // The toast after the heart of a row: "“<title>” removed from Liked songs."
    static QString unlikedMessage(const Track &track);

    // Reloads the Spotify liked songs, playlists and saved albums.
    Q_INVOKABLE void refresh();
    // The whole list from its first song.
    Q_INVOKABLE void playAll();
    // A row: the current song pauses or resumes; another plays the whole list from that row.
    Q_INVOKABLE void playFrom(int index);
    // A row's heart: the song leaves the list, and the toast shown from `view` offers to undo it,
    // which puts the song back at its place.
    Q_INVOKABLE void unlike(int index, QQuickItem *view);

Q_SIGNALS:
    void storeChanged();
    void countChanged();
    void spotifyChanged();

private:
    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
};
