#pragma once

#include "add_to_playlist_rows.h"

#include "core/records/track.h"
#include "core/time/clock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")

// The add-to-playlist dialog of one song: the playlists the user may change (found by name when
// there are many), which already hold the song, and one add at a time; a success shows on its row
// and closes the dialog shortly after. It follows the store, the Spotify link and the library, so
// the list appears as soon as the permission is granted or the playlists have loaded.
class AddToPlaylistModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Track track READ track WRITE setTrack NOTIFY trackChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY changed)
    Q_PROPERTY(QString emptyLine READ emptyLine NOTIFY changed)
    Q_PROPERTY(AddToPlaylistRows *rows READ rows CONSTANT)

public:
    static constexpr int SearchAbove = 6;
    static constexpr qint64 CloseAfterMs = 750;

    explicit AddToPlaylistModel(QObject *parent = nullptr);
    ~AddToPlaylistModel() override;

    AppStore *store() const;
    void setStore(AppStore *store);
    Track track() const { return m_track; }
    void setTrack(const Track &track);
    // Kept trimmed and lower-cased.
    QString filter() const { return m_filter; }
    void setFilter(const QString &text);
    void setClock(Clock *clock) { m_clock = clock; }

    bool canEdit() const;
    bool showsSearch() const;
    // What the list says when it shows no row: loading, nothing matched, or no playlist at all.
    QString emptyLine() const;
    AddToPlaylistRows *rows() { return &m_rows; }

    // Whether a playlist's cached songs hold this song: the same id, or the same title (in any
    // capitals) by the same first artist. A playlist whose songs are not cached never does.
    static bool holdsSong(const QList<Track> &songs, const Track &track);
    static QString firstArtistOf(const QString &artist);

    // A row's tap; ignored while any row adds and on a row that has added.
    Q_INVOKABLE void add(const QString &playlistId);
    QCoro::Task<void> runAdd(QString playlistId);

Q_SIGNALS:
    void storeChanged();
    void trackChanged();
    void changed();
    // The add went through and its mark has shown: the dialog closes.
    void closeRequested();

private:
    void rebuild();
    Clock &clock();

    QPointer<AppStore> m_store;
    Track m_track;
    QString m_filter;
    QHash<QString, AddToPlaylistRows::State> m_states;
    QHash<QString, QString> m_errors;
    AddToPlaylistRows m_rows;
    Clock *m_clock = nullptr;
    Clock::TimerId m_closeTimer = 0;
};
