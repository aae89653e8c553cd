#pragma once

#include "core/records/collection.h"

#include "ui/kit/models/row_list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rows of the add-to-playlist dialog as a list model. A new set of rows for the same playlists
// in the same order only updates the rows that changed, so a row keeps its delegate (and its
// animations) while its state moves on.
class AddToPlaylistRows : public RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rows come with their AddToPlaylistModel.")

public:
    enum class State { Idle, Adding, Added, Failed };
    Q_ENUM(State)

    struct Row {
        Collection playlist;
        State state = State::Idle;
        bool alreadyIn = false;
        QString error;
        friend bool operator==(const Row &a, const Row &b) = default;
    };

    enum Role { PlaylistRole = Qt::UserRole + 1, IdRole, StateRole, StatusRole, StatusKindRole, AlreadyInRole };

    explicit AddToPlaylistRows(QObject *parent = nullptr);

    const QList<Row> &rows() const { return m_rows; }
    void apply(const QList<Row> &rows);

    // The status line under a playlist's name, and how it is drawn: "error", "added" or "plain".
    static QString statusOf(const Row &row);
    static QString statusKindOf(const Row &row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Row> m_rows;
};
