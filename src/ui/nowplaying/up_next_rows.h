#pragma once

#include "core/records/track.h"

#include <QAbstractListModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PlayerInterface;
Q_MOC_INCLUDE("player/player_interface.h")

// What the Up Next panel lists for the song the overlay shows: the Player's songs after it, the
// first 60 of them, each keyed by its id and how often it came before ("id#0", "id#1"), with the
// autoplay mark. It plays, removes, clears and reorders through the Player, which notifies and
// so brings the new list. Without the song at the Player's current place nothing is upcoming.
class UpNextRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerInterface *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(QString currentTrackId READ currentTrackId WRITE setCurrentTrackId NOTIFY currentTrackIdChanged)
    // Every upcoming song, shown or not.
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY rowsChanged)
    // "1 song", "61 songs"; empty without upcoming songs.
    Q_PROPERTY(QString countText READ countText NOTIFY rowsChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY rowsChanged)

public:
    static constexpr int MaxRows = 60;

    enum Role {
        TrackRole = Qt::UserRole + 1,
        RowKeyRole,
        AutoAddedRole,
        PositionRole,
    };

    explicit UpNextRows(QObject *parent = nullptr);

    PlayerInterface *player() const;
    void setPlayer(PlayerInterface *player);
    QString currentTrackId() const { return m_currentTrackId; }
    void setCurrentTrackId(const QString &id);

    int upcomingCount() const { return m_upcomingCount; }
    int shownCount() const { return int(m_rows.size()); }
    QString countText() const { return countLabel(m_upcomingCount); }
    Q_INVOKABLE QString rowKeyAt(int row) const;
    Q_INVOKABLE Track trackAt(int row) const;

    // Plays upcoming song `row` where it stands, keeping the queue.
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void clear();
    // A row dropped at a gap of the list as it was before the drag (0 above the first row, n below
    // the last): moves it there. Returns the place it takes, or -1 when it stays.
    Q_INVOKABLE int drop(int from, int gap);

    static QString countLabel(int count);
    // The place in the list after the move for a row dropped at `gap`: the row leaves the list
    // first, so every gap below it is one less.
    static int placeAfterDrop(int from, int gap, int count);
    // "id#k": k is how many earlier rows hold the same song.
    static QStringList rowKeys(const QList<Track> &tracks);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void playerChanged();
    void currentTrackIdChanged();
    void rowsChanged();

private:
    struct Row {
        Track track;
        QString key;
        bool autoAdded = false;

        friend bool operator==(const Row &a, const Row &b) = default;
    };

    void refresh();
    // Where the shown song stands in the queue; -1 when it is not at the Player's current place.
    int currentPosition() const;

    QPointer<PlayerInterface> m_player;
    QList<QMetaObject::Connection> m_connections;
    QString m_currentTrackId;
    QList<Row> m_rows;
    int m_upcomingCount = 0;
};
