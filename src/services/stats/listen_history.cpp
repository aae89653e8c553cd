#include "services/stats/listen_history.h"

#include "core/appdata/json_files.h"
#include "core/records/song_keys.h"

ListenHistory::ListenHistory(const AppDataFolder &folder)
    : m_folder(folder)
    , m_events(load(folder))
{
    // A file written by hand or by an older build may hold more; the rule holds from the start.
    if (m_events.size() > MaxEvents)
        m_events.remove(0, m_events.size() - MaxEvents);
}

QList<ListenEvent> ListenHistory::load(const AppDataFolder &folder)
{
    QList<ListenEvent> events;
    const boost::json::object json = readJsonFile(folder, FileName);
    const auto *listens = json.if_contains("listens");
    if (!listens || !listens->is_array())
        return events;
    for (const auto &entry : listens->get_array()) {
        if (auto event = ListenEvent::fromJson(entry))
            events.append(std::move(*event));
    }
    return events;
}

bool ListenHistory::add(const Track &track, bool end, qint64 ms, const QDateTime &at)
{
    if (ms < MinListenMs && !end)
        return false;
    ListenEvent event{track, at, ms, end};
    const QString key = songKey(track);
    const qint64 atMs = at.toMSecsSinceEpoch();
    bool replaced = false;
    const qsizetype stop = std::max<qsizetype>(0, m_events.size() - ReplaceWindow);
    for (qsizetype i = m_events.size() - 1; i >= stop; --i) {
        const ListenEvent &old = m_events[i];
        if (old.at.toMSecsSinceEpoch() == atMs && songKey(old.track) == key) {
            m_events[i] = event;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        m_events.append(std::move(event));
        if (m_events.size() > MaxEvents)
            m_events.remove(0, m_events.size() - MaxEvents);
        ++m_listensSinceMixRefresh;
    }
    save();
    return true;
}

void ListenHistory::save() const
{
    boost::json::array listens;
    listens.reserve(size_t(m_events.size()));
    for (const ListenEvent &event : m_events)
        listens.push_back(event.toJson());
    writeJsonFile(m_folder, FileName, boost::json::object{{"listens", std::move(listens)}});
}

QSet<QString> ListenHistory::songsPlayedWithin(int days) const
{
    return songsPlayedWithin(days, QDateTime::currentDateTime());
}

QSet<QString> ListenHistory::songsPlayedWithin(int days, const QDateTime &now) const
{
    const QDateTime since = now.addSecs(-qint64(days) * 24 * 3600);
    QSet<QString> keys;
    for (const ListenEvent &listen : m_events) {
        if (listen.at > since)
            keys.insert(songKey(listen.track));
    }
    return keys;
}
