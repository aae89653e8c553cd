/*
 * Computes listening figures for a chosen period and shapes them into text, lists and maps for
 * QML. A change of store, history or period ends in recompute, which replaces m_stats as a whole
 * and emits statsChanged. The getters derive their texts and shares from m_stats at each read,
 * while the headline and the empty message depend on the period alone. Top songs and their queue
 * share one order, so a row's position is valid in both.
 */
#include "ui/listening/stats_page_model.h"

#include "app/store/app_store.h"
#include "player/player_interface.h"
#include "services/stats/listen_history.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// There is no default label, so compilers can warn when a period is added without a case; All
// takes the return after the switch.
StatsPeriod statsPeriodOf(StatsPageModel::Period period)
{
    switch (period) {
    case StatsPageModel::Period::Month: return StatsPeriod::Month;
    case StatsPageModel::Period::Year: return StatsPeriod::Year;
    case StatsPageModel::Period::All: break;
    }
    return StatsPeriod::All;
}

// The hour's label under the chart, for the four quarters of the day only.
QString hourLabel(int hour)
{
    // Other hours get an empty string, so each of the 24 chart entries still carries a label.
    switch (hour) {
    case 0: return QStringLiteral("12a");
    case 6: return QStringLiteral("6a");
    case 12: return QStringLiteral("12p");
    case 18: return QStringLiteral("6p");
    default: return QString();
    }
}

} // namespace

QString StatsPageModel::formatThousands(qint64 number)
{
    const bool negative = number < 0;
    // The sign is set aside first, so that -123456 becomes "-123,456" and not "-,123,456".
    QString digits = QString::number(negative ? -number : number);
    // Going from right to left keeps the remaining positions valid as commas go in: "1234567" gets
    // one at 4, then one at 1. Stopping above 0 spares "123" a leading comma.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

std::optional<int> StatsPageModel::peakListeningHour(const ListeningStats &stats)
{
    // The search below starts from hour 0 and would name midnight even for an empty history.
    if (stats.plays == 0)
        return std::nullopt;
    int best = 0;
    for (int hour = 1; hour < 24; ++hour) {
        // The strict comparison keeps the earlier hour on a tie: equal minutes at 8 and 20 give 8.
        if (stats.hours[size_t(hour)] > stats.hours[size_t(best)])
            best = hour;
    }
    return best;
}

QString StatsPageModel::timeOfDayText(int hour)
{
    if (hour >= 5 && hour <= 11)
        return QStringLiteral("in the morning");
    if (hour >= 12 && hour <= 16)
        return QStringLiteral("in the afternoon");
    if (hour >= 17 && hour <= 21)
        return QStringLiteral("in the evening");
    // Takes the hours around midnight, 22 to 23 and 0 to 4, which no single range above could
    // hold.
    return QStringLiteral("late at night");
}

QString StatsPageModel::countWord(qint64 count, const char *one, const char *many)
{
    // Only exactly 1 takes the singular, so zero reads "0 plays".
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

StatsPageModel::StatsPageModel(QObject *parent)
    : QObject(parent)
{
}

StatsPageModel::~StatsPageModel() = default;

void StatsPageModel::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &AppStore::historyChanged, this, &StatsPageModel::recompute);
    Q_EMIT storeChanged();
    // Also runs without a store, which resets the figures to their defaults.
    recompute();
}

void StatsPageModel::setPeriod(Period period)
{
    if (m_period == period)
        return;
    m_period = period;
    // The headline follows this signal at once; the figures still belong to the old period until
    // recompute emits statsChanged.
    Q_EMIT periodChanged();
    recompute();
}

void StatsPageModel::recompute()
{
    if (m_store) {
        // The present moment comes from the store's clock, not the system's, and is handed on in
        // local time.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_store->clock().nowMs()).toLocalTime();
        m_stats = computeListeningStats(m_store->listenHistory().events(), statsPeriodOf(m_period), now);
    } else {
        m_stats = ListeningStats();
    }
    Q_EMIT statsChanged();
}

// Shared by the number and its word so that they agree: 0.6 minutes reads "1 minute" and 1.5 reads
// "2 minutes".
qint64 StatsPageModel::roundedMinutes() const
{
    // To the nearest whole number, halves away from zero.
    return std::llround(m_stats.minutes);
}

QString StatsPageModel::minutesText() const
{
    return formatThousands(roundedMinutes());
}

QString StatsPageModel::minutesWord() const
{
    return roundedMinutes() == 1 ? QStringLiteral("minute") : QStringLiteral("minutes");
}

QString StatsPageModel::countsLine() const
{
    return QStringList{countWord(m_stats.plays, "play", "plays"), countWord(m_stats.songs, "song", "songs"),
                       countWord(m_stats.artists, "artist", "artists")}
        .join(QStringLiteral(" \u00B7 "));
}

QString StatsPageModel::headline() const
{
    switch (m_period) {
    case Period::Month: return QStringLiteral("YOU LISTENED THIS MONTH");
    case Period::Year: return QStringLiteral("YOU LISTENED THIS YEAR");
    case Period::All: break;
    }
    return QStringLiteral("YOU LISTENED SO FAR");
}

QString StatsPageModel::peakText() const
{
    const std::optional<int> hour = peakListeningHour(m_stats);
    return hour ? timeOfDayText(*hour) : QString();
}

QVariantList StatsPageModel::topSongs() const
{
    QVariantList songs;
    for (const auto &[track, plays] : m_stats.topSongs) {
        songs << QVariantMap{{QStringLiteral("track"), QVariant::fromValue(track)},
                             {QStringLiteral("plays"), plays},
                             {QStringLiteral("playsText"), countWord(plays, "play", "plays")}};
    }
    return songs;
}

// Keeps the order of topSongs, which playTopSong relies on when it uses a row's position as an
// index here.
QList<Track> StatsPageModel::topSongQueue() const
{
    QList<Track> queue;
    for (const auto &song : m_stats.topSongs)
        queue << song.first;
    return queue;
}

QVariantList StatsPageModel::topArtists() const
{
    QVariantList artists;
    // Shares are relative to the first artist, and the floor of 0.01 prevents a division by zero.
    // With 120 minutes for the first, 30 minutes give 0.25, while 2 minutes give about 0.017,
    // which the clamp raises to 0.04.
    const double scale = m_stats.topArtists.isEmpty() ? 1.0 : std::max(m_stats.topArtists.first().second, 0.01);
    for (const auto &[name, minutes] : m_stats.topArtists) {
        artists << QVariantMap{{QStringLiteral("name"), name},
                               {QStringLiteral("minutesText"), QString::number(std::llround(minutes)) + QStringLiteral(" min")},
                               {QStringLiteral("share"), std::clamp(minutes / scale, 0.04, 1.0)}};
    }
    return artists;
}

QVariantList StatsPageModel::hours() const
{
    // The busiest hour gets share 1 and the others their part of it: 10 minutes against 40 give
    // 0.25. When all hours are zero, the check on `most` below gives 0 and avoids dividing by
    // zero.
    const double most = *std::max_element(m_stats.hours.cbegin(), m_stats.hours.cend());
    QVariantList hours;
    for (int hour = 0; hour < 24; ++hour) {
        const double minutes = m_stats.hours[size_t(hour)];
        hours << QVariantMap{{QStringLiteral("hour"), hour},
                             {QStringLiteral("share"), most > 0 ? minutes / most : 0.0},
                             {QStringLiteral("hint"), QStringLiteral("%1:00 \u00B7 %2 min").arg(hour, 2, 10, QLatin1Char('0')).arg(std::llround(minutes))},
                             {QStringLiteral("label"), hourLabel(hour)}};
    }
    return hours;
}

QString StatsPageModel::emptyMessage() const
{
    switch (m_period) {
    case Period::Month: return QStringLiteral("Nothing played this month yet.");
    case Period::Year: return QStringLiteral("Nothing played this year yet.");
    case Period::All: break;
    }
    return QStringLiteral("Play some music and your stats appear here.");
}

void StatsPageModel::playTopSong(int position)
{
    PlayerInterface *player = m_store ? m_store->player() : nullptr;
    const QList<Track> queue = topSongQueue();
    // The queue is rebuilt from the present figures, so a position from an older, longer list is
    // ignored here.
    if (!player || position < 0 || position >= queue.size())
        return;
    UiTaskGuard::start(player->play(queue.at(position), queue, position), QStringLiteral("Playing a top song"));
}
