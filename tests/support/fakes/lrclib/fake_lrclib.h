#pragma once

#include "support/fake_server.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

// A fake LRCLIB on a FakeServer under "/lrclib": "/api/get" answers the record of a song (name
// and artist without regard to case, duration within 2 s) or 404, and refuses a duration outside
// 1 to 3600 s with a 400 as the service's validation does; "/api/search" the list of records
// whose names hold the query. Errors carry LRCLIB's body {"message", "name", "statusCode"}. The records start as tests/data/lrclib/catalogue.json
// (lyrics for the fake Audius catalogue); tests replace them or override single paths with
// server().route(...), which wins over the catalogue.
class FakeLrclib : public QObject
{
    Q_OBJECT
public:
    explicit FakeLrclib(QObject *parent = nullptr);
    ~FakeLrclib() override;

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_LRCLIB_URL"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const;
    // Points this process's lyrics service at the fake.
    void exportEnvironment() const;
    static QString getPath() { return QStringLiteral("/lrclib/api/get"); }
    static QString searchPath() { return QStringLiteral("/lrclib/api/search"); }

    QList<boost::json::object> records() const { return m_records; }
    void setRecords(const QList<boost::json::object> &records) { m_records = records; }
    void addRecord(const boost::json::object &record) { m_records.append(record); }

    // A record in LRCLIB's shape; a null text or a duration of 0 leaves the member null.
    static boost::json::object record(const QString &trackName, const QString &artistName, double duration,
                                      const QString &syncedLyrics, const QString &plainLyrics, bool instrumental = false);

private:
    FakeServer::Response dispatch(const FakeServer::Request &request) const;
    FakeServer::Response get(const FakeServer::Request &request) const;
    FakeServer::Response search(const FakeServer::Request &request) const;

    FakeServer m_server;
    QList<boost::json::object> m_records;
};
