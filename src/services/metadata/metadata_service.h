#pragma once

#include "core/appdata/app_data_folder.h"
#include "core/net/http_client.h"
#include "core/records/track.h"
#include "services/audius/similar_artist.h"
#include "services/metadata/artist_summary.h"
#include "services/metadata/deezer_radio.h"
#include "core/async/pending_result.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>

class Clock;

// Answers questions about artists and songs from the public music services beside the two we play
// from: Deezer (artist radios, related artists, genre radios), MusicBrainz and ListenBrainz
// (similar artists), iTunes (an artist's songs) and Wikipedia (biographies). Keeps per-name
// memory for the run and similar-artist lists for 7 days in similar_artists.json. Songs it makes
// are catalogue-only ("chart") tracks. Network failures reach the caller as HttpErrors, except
// where an operation says it absorbs them. (Coroutine parameters are taken by value.)
class MetadataService : public QObject
{
    Q_OBJECT
public:
    MetadataService(const AppDataFolder &appFolder, Clock &clock, QObject *parent = nullptr);
    ~MetadataService() override;

    static QByteArray userAgent();
    static HttpMessages messages();
    static QString similarArtistsFileName() { return QStringLiteral("similar_artists.json"); }

    static constexpr qint64 ConnectTimeoutMs = 10000;
    static constexpr qint64 ResponseTimeoutMs = 15000;
    static constexpr qint64 GetJsonTimeoutMs = 25000;
    static constexpr qint64 ListenBrainzLimitMs = 40000;
    static constexpr qint64 MusicBrainzGapMs = 1100;
    static constexpr qint64 SimilarCacheAgeMs = 7LL * 24 * 60 * 60 * 1000;

    // A GET that must answer 200 with JSON in strict UTF-8 within 25 s; any other status fails
    // with "HTTP " + status.
    QCoro::Task<boost::json::value> getJson(QUrl url);

    QCoro::Task<std::optional<qint64>> deezerArtistId(QString artistName);
    QCoro::Task<QList<Track>> deezerArtistRadio(QString artistName);
    QCoro::Task<QStringList> deezerRelatedNames(QString artistName);
    QCoro::Task<QList<SimilarArtist>> deezerRelatedArtists(QString artistName);
    QCoro::Task<QList<DeezerRadio>> genreRadios(QString genre);
    QCoro::Task<QList<Track>> genreRadioTracks(QString genre, int radioNumber);

    // Never fails: a source that fails counts as empty, and an empty list is not stored.
    QCoro::Task<QStringList> similarArtists(QString artistName);
    QCoro::Task<QStringList> listenBrainzSimilar(QString artistName);

    QCoro::Task<QList<Track>> searchItunesSongs(QString artistName);
    QCoro::Task<std::optional<ArtistSummary>> artistSummary(QString artistName);

    // Every map of "data" with a "title" and an "artist" map, as a catalogue-only track.
    static QList<Track> parseDeezerTracks(const boost::json::value &answer);
    static Track parseItunesTrack(const boost::json::object &result, const QString &searchedName);
    // Lower-cased, with every run of characters that are neither letters nor digits removed.
    static QString wikipediaNameForm(const QString &text);

private:
    // getJson for Deezer, whose "error" answers fail like a refused status.
    QCoro::Task<boost::json::value> deezerJson(QUrl url);
    QUrl deezerUrl(const QString &encodedPath, const QList<std::pair<QString, QString>> &query = {}) const;
    QCoro::Task<QList<DeezerRadio>> lookUpGenreRadios(QString genre);
    QCoro::Task<QStringList> deezerRelatedNamesOrEmpty(QString artistName);
    QCoro::Task<QStringList> listenBrainzSimilarOrEmpty(QString artistName);
    QCoro::Task<std::optional<QString>> lookUpMusicBrainzId(QString artistName);
    QCoro::Task<void> passMusicBrainzGate();
    QCoro::Task<void> openGateAfter(std::shared_ptr<PendingResult<bool>> previous, std::shared_ptr<PendingResult<bool>> gate);
    QCoro::Task<std::optional<ArtistSummary>> wikipediaPageSummary(QString title);
    QString wikipediaPageLink(const boost::json::object &summary) const;

    boost::json::object &similarCache();

    AppDataFolder m_appFolder;
    Clock &m_clock;
    QUrl m_deezer;
    QUrl m_musicBrainz;
    QUrl m_listenBrainz;
    QUrl m_itunes;
    QUrl m_wikipedia;

    std::optional<boost::json::object> m_similarCache;
    std::shared_ptr<PendingResult<bool>> m_musicBrainzGate;
    QHash<QString, std::optional<qint64>> m_deezerIdByName;
    QHash<QString, std::shared_ptr<PendingResult<QList<DeezerRadio>>>> m_genreRadiosByGenre;
    QHash<QString, QList<SimilarArtist>> m_deezerRelatedByName;
    QHash<QString, std::optional<ArtistSummary>> m_wikiByName;
    // Last, so it goes first: requests it ends as it closes resume while the rest is still here.
    HttpClient m_http;
};
