/*
 * Keeps the pictures in one list whose order is their age: use or insertion puts an entry at the
 * end, and trimming drops from the front. m_bytes has to match the sum of the stored images, so
 * whatever adds or removes an entry adjusts it too.
 */
#include "ui/kit/covers/image_lru_cache.h"

ImageLruCache::ImageLruCache(qsizetype maxEntries, qint64 maxBytes)
    : m_maxEntries(maxEntries)
    , m_maxBytes(maxBytes)
{
}

void ImageLruCache::setLimits(qsizetype maxEntries, qint64 maxBytes)
{
    m_maxEntries = maxEntries;
    m_maxBytes = maxBytes;
    trim();
}

std::optional<QImage> ImageLruCache::take(const QString &key)
{
    const qsizetype index = indexOf(key);
    if (index < 0)
        return std::nullopt;
    m_entries.move(index, m_entries.size() - 1);
    return m_entries.last().image;
}

std::optional<QImage> ImageLruCache::peek(const QString &key) const
{
    const qsizetype index = indexOf(key);
    if (index < 0)
        return std::nullopt;
    return m_entries.at(index).image;
}

void ImageLruCache::insert(const QString &key, const QImage &image)
{
    // Done first, so a replaced image is not counted twice. A new image too large to keep still
    // drops the old one of its key.
    remove(key);
    // Without this check, trim would empty the whole cache and then drop the new image as well.
    if (m_maxBytes != Unlimited && imageBytes(image) > m_maxBytes)
        return;
    m_entries.append({key, image});
    m_bytes += imageBytes(image);
    trim();
}

void ImageLruCache::remove(const QString &key)
{
    const qsizetype index = indexOf(key);
    if (index < 0)
        return;
    m_bytes -= imageBytes(m_entries.at(index).image);
    m_entries.removeAt(index);
}

void ImageLruCache::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

QStringList ImageLruCache::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        keys << entry.key;
    return keys;
}

qsizetype ImageLruCache::indexOf(const QString &key) const
{
    // Searched from the newest end, where entries just used are found soonest.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).key == key)
            return i;
    }
    return -1;
}

void ImageLruCache::trim()
{
    // Exactly at a limit nothing goes: with 64 allowed, the 65th entry pushes out the first.
    while (!m_entries.isEmpty()
           && ((m_maxEntries != Unlimited && m_entries.size() > m_maxEntries)
               || (m_maxBytes != Unlimited && m_bytes > m_maxBytes))) {
        m_bytes -= imageBytes(m_entries.first().image);
        m_entries.removeFirst();
    }
}
