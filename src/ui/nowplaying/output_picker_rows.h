#pragma once

#include "output_picker_row.h"

#include "ui/kit/models/row_list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// One section's rows of the output picker. A change that keeps the rows in place updates them
// where they stand, so their marks and backgrounds animate; a different set of rows resets it.
class OutputPickerRows : public RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rows come from the OutputPickerModel.")

public:
    enum Role { KeyRole = Qt::UserRole + 1, IconRole, TitleRole, SubtitleRole, OnRole, BusyRole, EnabledRole };

    using RowListModel::RowListModel;

    const QList<OutputPickerRow> &rows() const { return m_rows; }
    void setRows(const QList<OutputPickerRow> &rows);
    // The row with that key; an empty row when there is none.
    OutputPickerRow row(const QString &key) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<OutputPickerRow> m_rows;
};
