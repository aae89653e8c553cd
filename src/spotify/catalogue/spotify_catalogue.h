#pragma once

#include "core/records/artist.h"
#include "core/records/collection.h"
#include "core/records/track.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <boost/json/object.hpp>

#include <optional>

class SpotifyWebApi;

// Catalogue questions that keep no state: track and artist search, the best Spotify match for a
// song known only by title and artist, and an artist's releases, top tracks and record.
class SpotifyCatalogue
{
public:
    explicit SpotifyCatalogue(SpotifyWebApi &api);

    // The "/v1/search?" address for `query`, form-encoded (a blank as "+").
    static QString searchAddress(const QString &query, const QString &type, int limit);
    // The first artist of an artist text: up to the first "&", then up to the first ",", trimmed.
    static QString primaryArtist(const QString &artist);

    // Steps the page size down 10, 5 when refused; all refused gives an empty list.
    QCoro::Task<QList<Track>> searchTracks(QString query);
    // A failed request gives none at once.
    QCoro::Task<std::optional<Track>> findBestMatch(QString title, QString artist);
    QCoro::Task<std::optional<Artist>> findArtist(QString name);
    // Only the first page; later releases with the name of an earlier one (any case) are dropped.
    QCoro::Task<QList<Collection>> artistReleases(QString artistId, QString includeGroups = QStringLiteral("album,single"));
    // Where the top-tracks listing is refused (403) or gone (404): the artist's songs that a search
    // by the artist's name finds, at most 10.
    QCoro::Task<QList<Track>> artistTopTracks(QString artistId);
    QCoro::Task<Artist> fetchArtist(QString artistId);

private:
    QString artistPath(const QString &artistId) const;
    // One search, asked again with a smaller page size while refused; none when every size was.
    QCoro::Task<std::optional<boost::json::object>> searchSteppingDown(QString query, QString type);
    QCoro::Task<QList<Track>> topTracksFromSearch(QString artistId);

    SpotifyWebApi &m_api;
};
