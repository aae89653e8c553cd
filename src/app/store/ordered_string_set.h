#pragma once

#include <QSet>
#include <QStringList>

// A set of texts that remembers the order of insertion, so it is written back as it was built.
class OrderedStringSet
{
public:
    OrderedStringSet() = default;
    explicit OrderedStringSet(const QStringList &items);

    bool contains(const QString &item) const { return m_index.contains(item); }
    bool isEmpty() const { return m_items.isEmpty(); }
    qsizetype size() const { return m_items.size(); }
    const QStringList &items() const { return m_items; }

    // False when nothing changed.
    bool insert(const QString &item);
    bool remove(const QString &item);
    void clear();

    friend bool operator==(const OrderedStringSet &a, const OrderedStringSet &b) { return a.m_items == b.m_items; }

private:
    QStringList m_items;
    QSet<QString> m_index;
};
