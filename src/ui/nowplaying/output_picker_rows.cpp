/*
 * Serves one section's rows to QML as a flat list: setRows() swaps in a new list through the base
 * class, and data() reads the fields back by the names in roleNames().
 */
#include "output_picker_rows.h"

void OutputPickerRows::setRows(const QList<OutputPickerRow> &rows)
{
    // Rows match by key alone, so a new title or busy mark on a known key changes that row and not
    // which rows there are.
    replaceRows(m_rows, rows, [](const OutputPickerRow &a, const OutputPickerRow &b) { return a.key == b.key; });
}

OutputPickerRow OutputPickerRows::row(const QString &key) const
{
    // With duplicate keys the first row wins.
    for (const OutputPickerRow &row : m_rows) {
        if (row.key == key)
            return row;
    }
    return {};
}

int OutputPickerRows::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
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
