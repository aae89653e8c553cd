#pragma once

#include "core/records/track.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FeedList;
class PlayerInterface;
Q_MOC_INCLUDE("player/player_interface.h")
Q_MOC_INCLUDE("ui/browse/feed_list.h")

// One song tile of a page: the song at `index` of the page's list, the texts its face shows, and
// whether it is the Player's current song and playing. A tap plays the page's list from this song,
// or pauses and resumes it when it is already the current one (never restarting it).
//
// It listens to the Player's current song and state only, and tells its face only when its own
// answer changed, so a change of song touches two tiles of a page, not all of them.
class FeedTileState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerInterface *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(FeedList *items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    // The index lies in the list: the tile has a song.
    Q_PROPERTY(bool valid READ valid NOTIFY trackChanged)
    Q_PROPERTY(Track track READ track NOTIFY trackChanged)
    // The title without a trailing featured-artist part.
    Q_PROPERTY(QString title READ title NOTIFY trackChanged)
    // "3:07  ·  1.2K plays", "3:07" without plays; empty without a duration.
    Q_PROPERTY(QString timeText READ timeText NOTIFY trackChanged)
    Q_PROPERTY(bool hasLabel READ hasLabel NOTIFY trackChanged)
    // The position in the page's list, from 1.
    Q_PROPERTY(int rank READ rank NOTIFY indexChanged)
    Q_PROPERTY(bool current READ current NOTIFY playStateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playStateChanged)
    // What a screen reader says of the tile: the title and the artist, and its state.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY trackChanged)
    Q_PROPERTY(QString accessibleDescription READ accessibleDescription NOTIFY playStateChanged)

public:
    explicit FeedTileState(QObject *parent = nullptr);

    PlayerInterface *player() const;
    void setPlayer(PlayerInterface *player);
    FeedList *items() const;
    void setItems(FeedList *items);
    int index() const { return m_index; }
    void setIndex(int index);

    bool valid() const { return !m_track.id.isEmpty(); }
    const Track &track() const { return m_track; }
    QString title() const;
    QString timeText() const;
    bool hasLabel() const { return !m_track.label.isEmpty(); }
    int rank() const { return m_index + 1; }
    bool current() const { return m_current; }
    bool playing() const { return m_playing; }
    QString accessibleName() const;
    QString accessibleDescription() const;

    // The tap: toggles the current song, or plays the page's list from this one.
    Q_INVOKABLE void activate();

    // The time text of a song: the length, and its plays when it has any; empty without a length.
    static QString timeTextOf(const Track &track);

Q_SIGNALS:
    void playerChanged();
    void itemsChanged();
    void indexChanged();
    void trackChanged();
    void playStateChanged();

private:
    void readTrack();
    void readPlayState();

    QPointer<PlayerInterface> m_player;
    QPointer<FeedList> m_items;
    QMetaObject::Connection m_songConnection;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_itemsConnection;
    int m_index = 0;
    Track m_track;
    bool m_current = false;
    bool m_playing = false;
};
