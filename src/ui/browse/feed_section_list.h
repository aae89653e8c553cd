#pragma once

#include "ui/browse/feed_section_plan.h"

#include <QAbstractListModel>
#include <QList>

// The planned sections of the feed a page shows, as the page's list view reads them. A plan that
// grows keeps its earlier rows (only the changed tail is replaced), so sections already on screen
// stay where they are while more songs arrive.
class FeedSectionList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { PlanRole = Qt::UserRole + 1, LayoutRole, StartRole, EndRole, OrdinalRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_plans.size()); }
    const QList<FeedSectionPlan> &plans() const { return m_plans; }
    // The rows become `plans`; `feed` names the list they cut (a new one replaces every row).
    void setPlans(const QList<FeedSectionPlan> &plans, const QString &feed);

Q_SIGNALS:
    void countChanged();

private:
    QList<FeedSectionPlan> m_plans;
    QString m_feed;
};
