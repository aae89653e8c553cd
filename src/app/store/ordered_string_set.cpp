#include "app/store/ordered_string_set.h"

OrderedStringSet::OrderedStringSet(const QStringList &items)
{
    for (const QString &item : items)
        insert(item);
}

bool OrderedStringSet::insert(const QString &item)
{
    if (m_index.contains(item))
        return false;
    m_index.insert(item);
    m_items.append(item);
    return true;
}

bool OrderedStringSet::remove(const QString &item)
{
    if (!m_index.remove(item))
        return false;
    m_items.removeOne(item);
    return true;
}

void OrderedStringSet::clear()
{
    m_items.clear();
    m_index.clear();
}
