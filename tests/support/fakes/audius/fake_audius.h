#pragma once

#include "support/fake_server.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <utility>

// A fake Audius API on a FakeServer: a small catalogue of artists, tracks, albums and playlists
// (tests/data/audius/catalogue.json) answered in Audius's own shapes under "/v1" (the API
// documentation's examples and schemas): playlists with "playlist_contents", some without
// "track_count"; nulls for empty texts and missing pictures; an early upload whose
// "release_date" is a browser's date text, with "created_at" beside it. The catalogue's flags
// ("no_track_count", "legacy_release_date", "no_artwork", "no_cover_photo") pick those entries.
// Stream addresses redirect to the MP3 fixtures it also serves, and artwork addresses to PNGs it
// draws. Tests override single paths with server().route(...); exact routes win over the catalogue.
class FakeAudius : public QObject
{
    Q_OBJECT
public:
    explicit FakeAudius(QObject *parent = nullptr);
    ~FakeAudius() override;

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_AUDIUS_URL"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const;
    // Points this process's Audius client at the fake.
    void exportEnvironment() const;

    QStringList trackIds() const;
    // The track's object as the API sends it.
    boost::json::object trackObject(const QString &id) const;
    QByteArray audioFor(const QString &trackId) const;
    // {"data": [...]} with `count` tracks made from the catalogue, with distinct ids.
    QByteArray trackPage(int count) const;
    // Audius ranks up to 100 songs per trending list. With a length set, each list (per genre and
    // time window) is filled up to it with further uploads of the genre's artists ("<title> (Take
    // n)", ids "<id>-t<n>", streams of the song they are made from); the week ranks the genre's
    // songs in an order of its own. 0, the default, lists the catalogue's songs alone.
    void setTrendingLength(int length) { m_trendingLength = length; }

private:
    FakeServer::Response dispatch(const FakeServer::Request &request);
    FakeServer::Response trackList(const QList<boost::json::object> &tracks, int offset, int limit) const;
    boost::json::object userObject(const QString &id) const;
    boost::json::object playlistObject(const boost::json::object &playlist) const;
    boost::json::object artwork(const QString &id, std::initializer_list<const char *> sizes) const;
    QList<boost::json::object> tracksOf(const QString &userId, bool newestFirst) const;
    QList<boost::json::object> trendingList(const QString &genre, const QString &time) const;

    FakeServer m_server;
    QString m_dataDir;
    boost::json::object m_catalogue;
    QHash<QString, QByteArray> m_audio;
    int m_trendingLength = 0;
};
