#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// Decoded pictures by key, least recently used first out, within a count and a byte budget (either
// may be unlimited). An image too large for the whole budget is not kept at all.
class ImageLruCache
{
public:
    static constexpr qsizetype Unlimited = -1;

    explicit ImageLruCache(qsizetype maxEntries = Unlimited, qint64 maxBytes = Unlimited);

    void setLimits(qsizetype maxEntries, qint64 maxBytes);
    qsizetype maxEntries() const { return m_maxEntries; }
    qint64 maxBytes() const { return m_maxBytes; }

    // The image under `key`, which becomes the most recently used.
    std::optional<QImage> take(const QString &key);
    // Without changing the order.
    std::optional<QImage> peek(const QString &key) const;
    bool contains(const QString &key) const { return indexOf(key) >= 0; }
    // Stored as the newest entry, replacing an earlier one of that key; older ones go while a
    // limit is passed.
    void insert(const QString &key, const QImage &image);
    void remove(const QString &key);
    void clear();

    qsizetype size() const { return m_entries.size(); }
    qint64 bytes() const { return m_bytes; }
    // Oldest first.
    QStringList keys() const;

    static qint64 imageBytes(const QImage &image) { return image.sizeInBytes(); }

private:
    struct Entry {
        QString key;
        QImage image;
    };

    qsizetype indexOf(const QString &key) const;
    void trim();

    qsizetype m_maxEntries;
    qint64 m_maxBytes;
    QList<Entry> m_entries; // oldest first; the caches are small, so a list is enough
    qint64 m_bytes = 0;
};
