#include "output_picker_rows.h"

#include <algorithm>

void OutputPickerRows::setRows(const QList<OutputPickerRow> &rows)
{
    const bool samePlaces = rows.size() == m_rows.size()
        && std::equal(rows.begin(), rows.end(), m_rows.begin(),
                      [](const OutputPickerRow &a, const OutputPickerRow &b) { return a.key == b.key; });
    if (!samePlaces) {
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = rows;
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at);
    }
}

OutputPickerRow OutputPickerRows::row(const QString &key) const
{
    for (const OutputPickerRow &row : m_rows) {
        if (row.key == key)
            return row;
    }
    return {};
}

int OutputPickerRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OutputPickerRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const OutputPickerRow &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case IconRole:
        return row.icon;
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case OnRole:
        return row.on;
    case BusyRole:
        return row.busy;
    case EnabledRole:
        return row.enabled;
    default:
        return {};
    }
}

QHash<int, QByteArray> OutputPickerRows::roleNames() const
{
    return {
        {KeyRole, "key"},
        {IconRole, "icon"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {OnRole, "on"},
        {BusyRole, "busy"},
        {EnabledRole, "enabled"},
    };
}
