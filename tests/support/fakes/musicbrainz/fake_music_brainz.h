#pragma once

#include "support/fake_server.h"

#include <QList>
#include <QString>
#include <QUrl>

// A fake MusicBrainz web service on a FakeServer: GET "/ws/2/artist/" reads the quoted artist
// term of the search query (with its backslash escapes) and answers the catalogue's artist of that
// name, or no artists. Tests add artists with their own scores, or override the path.
class FakeMusicBrainz
{
public:
    FakeMusicBrainz();

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_MUSICBRAINZ_URL"); }
    static QString searchPath() { return QStringLiteral("/ws/2/artist/"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    void exportEnvironment() const;

    void addArtist(const QString &name, const QString &mbid, int score = 100);
    QString mbidOf(const QString &name) const;

    // The catalogue's answer to a search request (for tests that wrap the route).
    FakeServer::Response search(const FakeServer::Request &request) const;

    // The value of the quoted artist term of a search query, unescaped; empty when there is none.
    static QString quotedArtist(const QString &query);

private:
    struct Artist {
        QString name;
        QString mbid;
        int score;
    };

    FakeServer m_server;
    QList<Artist> m_artists;
};
