#pragma once

#include "support/fake_server.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

// A fake ListenBrainz labs API on a FakeServer: POST "/similar-artists/json" takes a JSON list of
// {"artist_mbids": [...], "algorithm": ...} and answers a list of similar artists for the known
// ids. A body of another shape gets a 400, as the real service gives.
class FakeListenBrainz
{
public:
    FakeListenBrainz();

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_LISTENBRAINZ_URL"); }
    static QString similarPath() { return QStringLiteral("/similar-artists/json"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    void exportEnvironment() const;

    void setSimilar(const QString &mbid, const QStringList &names);

private:
    FakeServer::Response similar(const FakeServer::Request &request) const;

    FakeServer m_server;
    QHash<QString, QStringList> m_similar;
};
