#pragma once

#include "core/appdata/app_data_folder.h"
#include "core/records/listen_event.h"

#include <QList>
#include <QSet>

// What the user listened to on this PC, oldest first, at most 400 listens: the mix, the taste
// model and the stats are worked out from it. Written to history.json after every change.
class ListenHistory
{
public:
    static constexpr int MaxEvents = 400;
    // Shorter listens that stopped early say nothing about taste.
    static constexpr qint64 MinListenMs = 3000;
    // How far back a repeated report of the same listen is looked for.
    static constexpr int ReplaceWindow = 5;
    static inline const QString FileName = QStringLiteral("history.json");

    // Reads history.json once.
    explicit ListenHistory(const AppDataFolder &folder);

    static QList<ListenEvent> load(const AppDataFolder &folder);

    const QList<ListenEvent> &events() const { return m_events; }
    int listensSinceMixRefresh() const { return m_listensSinceMixRefresh; }
    // Called by the mix rebuild.
    void resetListensSinceMixRefresh() { m_listensSinceMixRefresh = 0; }

    // The song keys of every listen later than `days` days of 24 hours before now.
    QSet<QString> songsPlayedWithin(int days) const;
    QSet<QString> songsPlayedWithin(int days, const QDateTime &now) const;

    // Records one listen and writes the file; false when the listen was too short to keep.
    bool add(const Track &track, bool end, qint64 ms, const QDateTime &at);

private:
    void save() const;

    AppDataFolder m_folder;
    QList<ListenEvent> m_events;
    int m_listensSinceMixRefresh = 0;
};
