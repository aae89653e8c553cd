/*
 * Serves planned sections as flat rows, one role for each plan field plus one for the whole plan.
 * setPlans compares the new plan with the held one and tells the view only about the rows that
 * differ, unless the feed itself has changed.
 */
#include "ui/browse/feed_section_list.h"

int FeedSectionList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FeedSectionList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_plans.size())
        return {};
    const FeedSectionPlan &plan = m_plans.at(index.row());
    switch (role) {
    case PlanRole: return QVariant::fromValue(plan);
    case LayoutRole: return plan.layoutName();
    case StartRole: return plan.start;
    case EndRole: return plan.end;
    case OrdinalRole: return plan.ordinal;
    default: return {};
    }
}

QHash<int, QByteArray> FeedSectionList::roleNames() const
{
    return {{PlanRole, "plan"}, {LayoutRole, "layout"}, {StartRole, "start"}, {EndRole, "end"}, {OrdinalRole, "ordinal"}};
}

void FeedSectionList::setPlans(const QList<FeedSectionPlan> &plans, const QString &feed)
{
    const int before = count();
    if (feed != m_feed) {
        beginResetModel();
        m_plans = plans;
        m_feed = feed;
        endResetModel();
    } else {
        // Rows before `same` are equal in both plans and get no signal. With 3 old rows, 5 new
        // ones and the first 2 equal, row 2 is removed and rows 2 to 4 are inserted.
        qsizetype same = 0;
        while (same < m_plans.size() && same < plans.size() && m_plans.at(same) == plans.at(same))
            ++same;
        if (same < m_plans.size()) {
            beginRemoveRows(QModelIndex(), int(same), int(m_plans.size()) - 1);
            m_plans.resize(same);
            endRemoveRows();
        }
        if (same < plans.size()) {
            beginInsertRows(QModelIndex(), int(same), int(plans.size()) - 1);
            m_plans.append(plans.mid(same));
            endInsertRows();
        }
    }
    // A swap that keeps the number of rows doesn't emit this.
    if (count() != before)
        Q_EMIT countChanged();
}
