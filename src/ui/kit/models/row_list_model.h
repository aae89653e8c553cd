#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

// A list model whose rows are handed over whole. A new list with the same rows in the same order
// (by key) only announces the rows whose values changed, so each row keeps its delegate, its
// focus and its running animations; any other list resets the model.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();

protected:
    template <typename Row, typename SameKey>
    void replaceRows(QList<Row> &rows, const QList<Row> &next, SameKey sameKey)
    {
        const bool samePlaces = rows.size() == next.size()
            && std::equal(next.begin(), next.end(), rows.begin(), sameKey);
        if (!samePlaces) {
            const bool countChanges = rows.size() != next.size();
            beginResetModel();
            rows = next;
            endResetModel();
            if (countChanges)
                Q_EMIT countChanged();
            return;
        }
        for (qsizetype i = 0; i < next.size(); ++i) {
            if (next.at(i) == rows.at(i))
                continue;
            rows[i] = next.at(i);
            const QModelIndex at = index(int(i));
            Q_EMIT dataChanged(at, at);
        }
    }
};
