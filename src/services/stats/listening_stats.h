#pragma once

#include "core/records/listen_event.h"
#include "core/records/track.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// Listening stats worked out on the PC from the history, for this month, this year or all time.
enum class StatsPeriod { Month, Year, All };

// "StatsPeriod.month", "StatsPeriod.year", "StatsPeriod.all".
QString statsPeriodText(StatsPeriod period);

struct ListeningStats {
    double minutes = 0;
    int plays = 0;
    int songs = 0;
    int artists = 0;
    QList<std::pair<Track, int>> topSongs;        // at most 5, most played first
    QList<std::pair<QString, double>> topArtists; // at most 5, (display name, minutes), most heard first
    std::optional<QString> topGenre;
    std::array<double, 24> hours{};               // minutes per local hour of day
};

namespace ListeningStatsRules {
// The artist as the stats count it: the first name of the artist text, case kept. Its separators
// are case-sensitive, unlike the song key's, so "A Feat. B" counts as an artist of its own.
QString statsArtistName(const QString &artistText);
// The first instant that counts for the period, in local time.
QDateTime periodStart(StatsPeriod period, const QDateTime &now);
}

ListeningStats computeListeningStats(const QList<ListenEvent> &listens, StatsPeriod period);
ListeningStats computeListeningStats(const QList<ListenEvent> &listens, StatsPeriod period, const QDateTime &now);
