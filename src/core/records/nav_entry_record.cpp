/*
 * Reads one optional navigation page through a single set of getters. The private artist() and
 * release() pick the held alternative or give null, and the getters other than key() build on
 * them. A record without a page therefore answers with empty values, false or null.
 */
#include "core/records/nav_entry_record.h"

NavEntryRecord::NavEntryRecord(const NavEntry &entry)
    : m_entry(entry)
{
}

const ArtistNavEntry *NavEntryRecord::artist() const
{
    // The pointer leads into this record's own entry, so it must not be kept longer than the
    // record.
    return m_entry ? std::get_if<ArtistNavEntry>(&*m_entry) : nullptr;
}

const ReleaseNavEntry *NavEntryRecord::release() const
{
    return m_entry ? std::get_if<ReleaseNavEntry>(&*m_entry) : nullptr;
}

QString NavEntryRecord::key() const
{
    return m_entry ? navEntryKey(*m_entry) : QString();
}

bool NavEntryRecord::isArtist() const
{
    return artist() != nullptr;
}

bool NavEntryRecord::isRelease() const
{
    return release() != nullptr;
}

QString NavEntryRecord::id() const
{
    if (const auto *page = artist())
        return page->id;
    if (const auto *page = release())
        return page->collection.id;
    return {};
}

QString NavEntryRecord::name() const
{
    if (const auto *page = artist())
        return page->name;
    if (const auto *page = release())
        return page->collection.name;
    return {};
}

QString NavEntryRecord::source() const
{
    if (const auto *page = artist())
        return page->source;
    if (const auto *page = release())
        return page->collection.source;
    return {};
}

QVariant NavEntryRecord::colourValue() const
{
    const auto *page = artist();
    return page && page->colour ? QVariant(*page->colour) : QVariant();
}

Collection NavEntryRecord::collection() const
{
    const auto *page = release();
    return page ? page->collection : Collection();
}

bool operator==(const NavEntryRecord &a, const NavEntryRecord &b)
{
    // The key holds only kind, source and id, so the rest is compared too: the same artist page
    // with another colour is a different value.
    return a.key() == b.key() && a.name() == b.name() && a.colourValue() == b.colourValue()
        && a.collection() == b.collection();
}
