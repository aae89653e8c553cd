#pragma once

#include "app/store/app_store.h"
#include "core/records/track.h"
#include "services/stats/listening_stats.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>


// Your stats as the page shows them, for this month, this year or all time: the totals, the top
// genre and the time of day listened most, the top five songs and artists, and the minutes by
// hour of the day. Worked out afresh from the store's history on every change of it or of the
// period; the figures are nobody else's and nothing is saved.
class StatsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Period period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(int plays READ plays NOTIFY statsChanged)
    // The minutes to the nearest whole number, with thousands grouped: "1,234".
    Q_PROPERTY(QString minutesText READ minutesText NOTIFY statsChanged)
    // "minute" for exactly 1, else "minutes".
    Q_PROPERTY(QString minutesWord READ minutesWord NOTIFY statsChanged)
    // "12 plays · 9 songs · 4 artists".
    Q_PROPERTY(QString countsLine READ countsLine NOTIFY statsChanged)
    // "YOU LISTENED THIS MONTH".
    Q_PROPERTY(QString headline READ headline NOTIFY periodChanged)
    Q_PROPERTY(QString topGenre READ topGenre NOTIFY statsChanged)
    // "in the morning", ...; "" without listens.
    Q_PROPERTY(QString peakText READ peakText NOTIFY statsChanged)
    // [{ track, plays, playsText }], most played first.
    Q_PROPERTY(QVariantList topSongs READ topSongs NOTIFY statsChanged)
    // [{ name, minutesText, share }], the share of the first artist's minutes (at least 0.04).
    Q_PROPERTY(QVariantList topArtists READ topArtists NOTIFY statsChanged)
    // 24 of { hour, share, hint, label }.
    Q_PROPERTY(QVariantList hours READ hours NOTIFY statsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY periodChanged)

public:
    enum class Period { Month, Year, All };
    Q_ENUM(Period)

    // The digits grouped in threes from the right with commas: 1234567 gives "1,234,567".
    static QString formatThousands(qint64 number);
    // The hour with the most minutes (the earliest of equal ones); none without listens.
    static std::optional<int> peakListeningHour(const ListeningStats &stats);
    static QString timeOfDayText(int hour);
    static QString countWord(qint64 count, const char *one, const char *many);

    explicit StatsPageModel(QObject *parent = nullptr);
    ~StatsPageModel() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    Period period() const { return m_period; }
    void setPeriod(Period period);
    const ListeningStats &stats() const { return m_stats; }

    int plays() const { return m_stats.plays; }
    QString minutesText() const;
    QString minutesWord() const;
    QString countsLine() const;
    QString headline() const;
    QString topGenre() const { return m_stats.topGenre.value_or(QString()); }
    QString peakText() const;
    QVariantList topSongs() const;
    QVariantList topArtists() const;
    QVariantList hours() const;
    QString emptyMessage() const;
    // The queue a top song plays in: the top songs in their order.
    QList<Track> topSongQueue() const;

    // A top song's row: plays the top songs from that one (never toggles a song already playing).
    Q_INVOKABLE void playTopSong(int position);
    void recompute();

Q_SIGNALS:
    void storeChanged();
    void periodChanged();
    void statsChanged();

private:
    qint64 roundedMinutes() const;

    QPointer<AppStore> m_store;
    Period m_period = Period::Month;
    ListeningStats m_stats;
};
