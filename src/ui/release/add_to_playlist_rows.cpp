/*
 * Holds the dialog's rows and turns each into the values its delegate reads by role. apply()
 * passes a new set to the base class together with the test for which rows are the same playlist,
 * while statusOf() and statusKindOf() choose the line and its look.
 */
#include "add_to_playlist_rows.h"

AddToPlaylistRows::AddToPlaylistRows(QObject *parent)
    : RowListModel(parent)
{
}

void AddToPlaylistRows::apply(const QList<Row> &rows)
{
    // Only the id decides whether two rows are the same playlist; a new state or error leaves it
    // the same row with changed content.
    replaceRows(m_rows, rows, [](const Row &a, const Row &b) { return a.playlist.id == b.playlist.id; });
}

QString AddToPlaylistRows::statusOf(const Row &row)
{
    // An error comes first, then "Added", then the song count. A failed row without an error text
    // therefore shows its count, such as "12 songs".
    if (!row.error.isEmpty())
        return row.error;
    if (row.state == State::Added)
        return QStringLiteral("Added");
    const QString songs = QString::number(row.playlist.trackCount) + QStringLiteral(" songs");
    return row.alreadyIn ? QStringLiteral("Already in this playlist \u00B7 ") + songs : songs;
}

QString AddToPlaylistRows::statusKindOf(const Row &row)
{
    // Tests in the same order as statusOf(), so that the look fits the text. A row still adding is
    // "plain".
    if (!row.error.isEmpty())
        return QStringLiteral("error");
    return row.state == State::Added ? QStringLiteral("added") : QStringLiteral("plain");
}

int AddToPlaylistRows::rowCount(const QModelIndex &parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AddToPlaylistRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case PlaylistRole:
        return QVariant::fromValue(row.playlist);
    case IdRole:
        return row.playlist.id;
    case StateRole:
        // Without a default case, compilers can warn when a new state is not handled here.
        switch (row.state) {
        case State::Adding:
            return QStringLiteral("adding");
        case State::Added:
            return QStringLiteral("added");
        case State::Failed:
            return QStringLiteral("failed");
        case State::Idle:
            break;
        }
        return QStringLiteral("idle");
    case StatusRole:
        return statusOf(row);
    case StatusKindRole:
        return statusKindOf(row);
    case AlreadyInRole:
        return row.alreadyIn;
    default:
        return {};
    }
}

QHash<int, QByteArray> AddToPlaylistRows::roleNames() const
{
    // Named "rowState" because a QML Item already has a property called state.
    return {{PlaylistRole, "playlist"}, {IdRole, "playlistId"}, {StateRole, "rowState"},
            {StatusRole, "status"}, {StatusKindRole, "statusKind"}, {AlreadyInRole, "alreadyIn"}};
}
