#pragma once

#include "support/fake_server.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// One entry of the fake Spotify chart.
struct FakeSpotifyChartSong {
    QString trackId; // the last part of "spotify:track:<id>"
    QString title;
    QStringList artists;
    qint64 currentRank = 0;
    qint64 previousRank = 0;
    QString entryStatus; // "NEW_ENTRY", "RE_ENTRY", "MOVED_UP", ...
};

// Spotify's public charts service on a FakeServer: GET "/public/v0/charts" answers a chart in
// the service's shape (a global Top 50 unless told otherwise). Tests override the route with
// server().route(...) for failures.
class FakeSpotifyCharts : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *Path = "/public/v0/charts";

    explicit FakeSpotifyCharts(QObject *parent = nullptr);
    ~FakeSpotifyCharts() override;

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_SPOTIFY_CHARTS_URL"); }

    FakeServer &server() { return m_server; }
    // With a slash, so scripts/run takes it as an address.
    QUrl baseUrl() const { return m_server.url(QStringLiteral("/")); }
    void exportEnvironment() const;

    void setSongs(const QList<FakeSpotifyChartSong> &songs) { m_songs = songs; }
    QList<FakeSpotifyChartSong> songs() const { return m_songs; }
    void setLatestDate(const QString &date) { m_latestDate = date; }

    // The answer body for these songs, as the service sends it; cover addresses start with
    // `imageBase` (the fake serves its own under "/image/").
    static QByteArray chartBody(const QList<FakeSpotifyChartSong> &songs, const QString &latestDate,
                                const QString &imageBase = QStringLiteral("https://i.scdn.co/image/"));
    QByteArray chartBody() const { return chartBody(m_songs, m_latestDate, m_server.url(QStringLiteral("/image/")).toString()); }
    // A Top 50 of made-up songs.
    static QList<FakeSpotifyChartSong> defaultSongs();

private:
    FakeServer m_server;
    QList<FakeSpotifyChartSong> m_songs;
    QString m_latestDate = QStringLiteral("2026-12-24");
};
