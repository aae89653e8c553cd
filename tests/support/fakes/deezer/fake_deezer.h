#pragma once

#include "support/fake_server.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

// A fake Deezer public API on a FakeServer: a few artists with related artists and artist radios,
// genre radios and the list of all radios, in Deezer's own shapes. Like the service it answers
// its errors with 200 and an "error" object: "DataException" 800 for an unknown object, and
// "Exception" 4 "Quota limit exceeded" for every request while the quota is spent. Tests
// override single paths with server().route(...); exact routes win over the catalogue.
class FakeDeezer
{
public:
    FakeDeezer();

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_DEEZER_URL"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    void exportEnvironment() const;

    // Every request (without a route of its own) is refused for the spent quota while this is on.
    void setQuotaExceeded(bool exceeded) { m_quotaExceeded = exceeded; }

    // The catalogue's id of an artist, or 0.
    qint64 artistId(const QString &name) const;

    struct Artist {
        qint64 id;
        QString name;
        QList<qint64> related;
    };
    struct Radio {
        qint64 id;
        QString title;
        QList<int> genres;
    };

private:
    FakeServer::Response dispatch(const FakeServer::Request &request) const;
    boost::json::object artistObject(const Artist &artist) const;
    boost::json::object trackObject(qint64 id, const QString &title, const Artist &artist) const;
    boost::json::object radioObject(const Radio &radio) const;
    const Artist *artist(qint64 id) const;

    FakeServer m_server;
    QList<Artist> m_artists;
    QList<Radio> m_radios;
    bool m_quotaExceeded = false;
};
