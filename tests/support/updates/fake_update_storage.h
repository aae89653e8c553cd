#pragma once

#include "support/fake_server.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <memory>

class TestReleaseKey;

// The maker's update storage on a FakeServer: latest.json and the archives under
// "/storage/v1/object/public/updates/", the manifests signed with a test release key. It has a
// server of its own, or shares the account server's, where the app finds it by default.
class FakeUpdateStorage : public QObject
{
    Q_OBJECT
public:
    explicit FakeUpdateStorage(const TestReleaseKey &key, QObject *parent = nullptr);
    FakeUpdateStorage(const TestReleaseKey &key, FakeServer &server, QObject *parent = nullptr);
    ~FakeUpdateStorage() override;

    static QString folderPath() { return QStringLiteral("/storage/v1/object/public/updates/"); }
    static QString manifestPath() { return folderPath() + QStringLiteral("latest.json"); }

    FakeServer &server() { return m_server; }
    QUrl manifestUrl() const { return m_server.url(manifestPath()); }
    const TestReleaseKey &key() const { return m_key; }

    // The manifest of a release with its "signature" made over the signed lines.
    boost::json::object signedManifest(const QString &version, const QString &file, const QString &sha256,
                                       qint64 size, const QString &notes = QString()) const;
    // Serves `archive` as `file` (default "Tallowen-<version>.zip") and a signed latest.json for it.
    boost::json::object publish(const QString &version, const QByteArray &archive, const QString &notes = QString(),
                                const QString &file = QString());
    void setManifest(const boost::json::object &manifest);
    void setManifestResponse(const FakeServer::Response &response);
    void setArchiveResponse(const QString &file, const FakeServer::Response &response);

    int manifestRequests() const { return m_server.requestCount(manifestPath()); }
    int archiveRequests(const QString &file) const { return m_server.requestCount(folderPath() + file); }

private:
    const TestReleaseKey &m_key;
    std::unique_ptr<FakeServer> m_ownServer;
    FakeServer &m_server;
};
