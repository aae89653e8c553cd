#pragma once

#include "support/fake_server.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

struct FakeAppleSong {
    QString id;
    QString name;
    QString artist;
};

struct FakeAppleAlbumTrack {
    qint64 trackId = 0;
    QString name;
    int disc = 0;   // 0: the answer leaves "discNumber" out
    int number = 0; // 0: the answer leaves "trackNumber" out
    qint64 durationMs = 0;
};

struct FakeAppleAlbum {
    QString id;      // numeric
    QString name;    // with " - EP" / " - Single" as Apple writes it
    QString artist;
    QString releaseDate; // "yyyy-MM-dd"
    QList<FakeAppleAlbumTrack> tracks;
};

// Apple's chart feeds and the iTunes lookup on one FakeServer: the RSS v2 most-played songs and
// albums ("/api/v2/<cc>/music/most-played/50/songs.json", ".../albums.json"), the legacy iTunes
// RSS feeds ("/<cc>/rss/topsongs/limit=50/json", "/<cc>/rss/topalbums/limit=50/json") and
// "/lookup?id=...&entity=song". Every country has made-up songs and albums unless a test sets
// its own; album release dates count back from today, so the fake world always has fresh drops.
// Every third cover (by id) is named for a size that is not square ("100x99bb.jpg"), as Apple
// names covers that are not quite square.
class FakeAppleFeeds : public QObject
{
    Q_OBJECT
public:
    explicit FakeAppleFeeds(QObject *parent = nullptr);
    ~FakeAppleFeeds() override;

    static QString rssVariable() { return QStringLiteral("TALLOWEN_APPLE_RSS_URL"); }
    static QString itunesVariable() { return QStringLiteral("TALLOWEN_ITUNES_FEEDS_URL"); }

    FakeServer &server() { return m_server; }
    // With a slash, so scripts/run takes it as an address.
    QUrl baseUrl() const { return m_server.url(QStringLiteral("/")); }
    // Points both the RSS and the iTunes addresses of this process at the fake.
    void exportEnvironment() const;

    void setSongs(const QString &country, const QList<FakeAppleSong> &songs) { m_songs.insert(country, songs); }
    void setAlbums(const QString &country, const QList<FakeAppleAlbum> &albums) { m_albums.insert(country, albums); }
    QList<FakeAppleSong> songsOf(const QString &country) const;
    QList<FakeAppleAlbum> albumsOf(const QString &country) const;

    static QString songsPath(const QString &country);
    static QString albumsPath(const QString &country);
    static QString legacySongsPath(const QString &country);
    static QString legacyAlbumsPath(const QString &country);

    // The answers as the services send them.
    QByteArray songsFeed(const QList<FakeAppleSong> &songs) const;
    QByteArray legacySongsFeed(const QList<FakeAppleSong> &songs) const;
    QByteArray albumsFeed(const QString &country, const QList<FakeAppleAlbum> &albums) const;
    QByteArray legacyAlbumsFeed(const QString &country, const QList<FakeAppleAlbum> &albums) const;
    QByteArray lookup(const QString &albumId) const;

    static QString albumUrl(const QString &country, const FakeAppleAlbum &album);
    static QList<FakeAppleSong> defaultSongs(int countryIndex);
    static QList<FakeAppleAlbum> defaultAlbums(int countryIndex);

private:
    FakeServer::Response dispatch(const FakeServer::Request &request);
    QString artwork(const QString &id, const QString &size) const;
    QString coverArtwork(const QString &id) const;

    FakeServer m_server;
    QHash<QString, QList<FakeAppleSong>> m_songs;
    QHash<QString, QList<FakeAppleAlbum>> m_albums;
};
