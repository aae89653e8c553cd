#pragma once

#include "core/appdata/app_data_folder.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;

// One seen-list file: when each song (by songKey) was last shown and how often. Entries older than
// the window are dropped when the file is read, which happens on first use only; the list is then
// kept in memory and written whole after every change.
class SeenTracker
{
public:
    struct Entry {
        qint64 shownAtMs = 0;
        qint64 timesShown = 0;
    };
    using Entries = QHash<QString, Entry>;

    static inline const QString ExploreFileName = QStringLiteral("explore_seen.json");
    static constexpr int ExploreWindowDays = 10;
    static inline const QString ForYouFileName = QStringLiteral("for_you_shown.json");
    static constexpr int ForYouWindowDays = 21;

    SeenTracker(const AppDataFolder &folder, const QString &fileName, int windowDays, Clock &clock);

    QString fileName() const { return m_fileName; }
    int windowDays() const { return m_windowDays; }

    const Entries &load();
    // Every key shown now; a key listed twice counts twice.
    void markShown(const QStringList &keys);
    std::optional<qint64> seenAt(const QString &key);
    qint64 timesShown(const QString &key);
    // How far the mix moves a song down for having been shown: 1 the moment it is shown, halving
    // every 2 days, plus 0.1 for each earlier showing (at most 0.4).
    double seenPenalty(const QString &key);

private:
    void save() const;

    AppDataFolder m_folder;
    QString m_fileName;
    int m_windowDays;
    Clock &m_clock;
    bool m_loaded = false;
    QStringList m_order; // file order, kept so the file does not reshuffle on every write
    Entries m_entries;
};
