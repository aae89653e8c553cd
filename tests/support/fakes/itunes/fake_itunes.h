#pragma once

#include "support/fake_server.h"

#include <QList>
#include <QString>
#include <QUrl>

// A fake iTunes search service on a FakeServer: GET "/search" with entity "song" and attribute
// "artistTerm" answers the catalogue's songs whose artist holds the term, in iTunes's own shape,
// with artwork addresses served by the fake itself.
class FakeItunes
{
public:
    FakeItunes();

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_ITUNES_URL"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    void exportEnvironment() const;

private:
    struct Song {
        qint64 id;
        QString title;
        QString artist;
        qint64 milliseconds;
        QString genre;
    };

    FakeServer::Response search(const FakeServer::Request &request) const;

    FakeServer m_server;
    QList<Song> m_songs;
};
