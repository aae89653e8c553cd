#include "services/recommendations/seen_tracker.h"

#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "core/time/clock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 DayMs = 86400000;

} // namespace

SeenTracker::SeenTracker(const AppDataFolder &folder, const QString &fileName, int windowDays, Clock &clock)
    : m_folder(folder), m_fileName(fileName), m_windowDays(windowDays), m_clock(clock)
{
}

const SeenTracker::Entries &SeenTracker::load()
{
    if (m_loaded)
        return m_entries;
    m_loaded = true;
    const qint64 cutoff = m_clock.nowMs() - qint64(m_windowDays) * DayMs;
    const boost::json::object file = readJsonFile(m_folder, m_fileName);
    for (const auto &member : file) {
        if (!member.value().is_array())
            continue;
        const boost::json::array &pair = member.value().get_array();
        if (pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number())
            continue;
        const qint64 shownAt = JsonFields::integer(&pair[0]);
        if (shownAt < cutoff)
            continue;
        const QString key = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
        if (!m_entries.contains(key))
            m_order.append(key);
        m_entries.insert(key, Entry{shownAt, JsonFields::integer(&pair[1])});
    }
    return m_entries;
}

void SeenTracker::markShown(const QStringList &keys)
{
    load();
    const qint64 now = m_clock.nowMs();
    for (const QString &key : keys) {
        auto entry = m_entries.find(key);
        if (entry == m_entries.end()) {
            m_order.append(key);
            m_entries.insert(key, Entry{now, 1});
        } else {
            entry->shownAtMs = now;
            entry->timesShown += 1;
        }
    }
    save();
}

std::optional<qint64> SeenTracker::seenAt(const QString &key)
{
    const Entries &entries = load();
    const auto entry = entries.constFind(key);
    if (entry == entries.constEnd())
        return std::nullopt;
    return entry->shownAtMs;
}

qint64 SeenTracker::timesShown(const QString &key)
{
    const Entries &entries = load();
    const auto entry = entries.constFind(key);
    return entry == entries.constEnd() ? 0 : entry->timesShown;
}

double SeenTracker::seenPenalty(const QString &key)
{
    const Entries &entries = load();
    const auto entry = entries.constFind(key);
    if (entry == entries.constEnd())
        return 0;
    const double days = double(m_clock.nowMs() - entry->shownAtMs) / double(DayMs);
    return std::pow(0.5, days / 2.0) + 0.1 * double(std::min<qint64>(entry->timesShown - 1, 4));
}

void SeenTracker::save() const
{
    boost::json::object file;
    for (const QString &key : m_order) {
        const Entry entry = m_entries.value(key);
        file[key.toStdString()] = boost::json::array{entry.shownAtMs, entry.timesShown};
    }
    writeJsonFile(m_folder, m_fileName, file);
}
