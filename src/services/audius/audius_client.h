#pragma once

#include "core/net/http_client.h"
#include "core/records/artist.h"
#include "core/records/collection.h"
#include "core/records/track.h"
#include "services/audius/similar_artist.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <utility>

class Clock;

// A related user as a recommendation source sees it.
struct AudiusRelatedUser {
    QString id;
    QString name;
};

// A track of an artist's latest uploads with its release date text (may be empty).
struct AudiusDatedTrack {
    Track track;
    QString releaseDate;
};

// The app's one shared web client: the HTTP client for services that need no account, and every
// Audius request with its readers. Failures are HttpErrors with Audius's sentences; only
// fetchAudiusUserCollections absorbs them. (Coroutine parameters are taken by value.)
class AudiusClient : public QObject
{
    Q_OBJECT
public:
    using Parameters = QList<std::pair<QString, QString>>;

    explicit AudiusClient(Clock &clock, QObject *parent = nullptr);
    ~AudiusClient() override;

    static HttpMessages messages();
    static constexpr qint64 GetJsonTimeoutMs = 25000;

    HttpClient &http() { return m_http; }
    QUrl baseUrl() const { return m_base; }

    // One GET without extra headers; any JSON value for a status below 400, else "HTTP " + status.
    QCoro::Task<boost::json::value> fetchJson(QUrl url);
    // fetchJson that gives up (and closes the request) after 25 s.
    QCoro::Task<boost::json::value> getJson(QUrl url);

    // The base address, then `encodedPath` (ids already encoded as path components), then
    // "app_name" = "tallowen" and the parameters in their order.
    QUrl buildAudiusUrl(const QString &encodedPath, const Parameters &parameters = {}) const;
    QUrl audiusStreamUrl(const QString &trackId) const;

    QCoro::Task<QList<Track>> searchAudiusTracks(QString query, int limit);
    QCoro::Task<QList<Track>> fetchAudiusTrending(int limit, QString time = QStringLiteral("week"),
                                                  QString genre = QString(), int offset = 0);
    QCoro::Task<QList<Track>> fetchAudiusUserTracks(QString userId, int limit = 20);
    QCoro::Task<QList<Track>> fetchAudiusPlaylistTracks(QString playlistId);
    QCoro::Task<Artist> fetchAudiusArtist(QString userId);
    QCoro::Task<QList<Collection>> fetchAudiusUserCollections(QString userId);
    QCoro::Task<QList<AudiusRelatedUser>> fetchAudiusRelatedUsers(QString userId);
    QCoro::Task<QList<SimilarArtist>> fetchAudiusRelatedArtists(QString userId);
    QCoro::Task<QList<AudiusDatedTrack>> fetchAudiusArtistTracks(QString userId);

    // The common body of the track-list requests.
    QCoro::Task<QList<Track>> fetchAudiusTrackList(QString encodedPath, Parameters parameters = {});

    static Track parseAudiusTrack(const boost::json::object &track);
    static Collection parseAudiusCollection(const boost::json::object &collection);
    static Artist parseAudiusArtist(const boost::json::object &user);

    // Ids travel as one percent-encoded path component; empty, "." and ".." are no ids.
    static bool isPathId(const QString &id);

private:
    // Throws for ids that cannot be one path component.
    QString pathSegment(const QString &id) const;
    QString userPath(const QString &userId, const QString &tail = QString()) const;
    // The "data" list of a list answer: empty when the answer is not an object or has no "data";
    // fails when "data" is there but not a list.
    QCoro::Task<boost::json::array> fetchDataList(QUrl url);
    QCoro::Task<QList<Collection>> fetchAudiusCollectionsOfKind(QString userId, QString kind);

    QUrl m_base;
    // Last, so it goes first: requests it ends as it closes resume while the rest is still here.
    HttpClient m_http;
};
