/*
 * Answers an updater's requests on a FakeServer with a signed latest.json and the archives it
 * names. publish() routes the archive, then signs a manifest made from its digest and size and
 * routes that too; the setters replace one answer on its own, such as an error or a manifest
 * altered after signing. Until a manifest is set, its path answers 404.
 */
#include "support/updates/fake_update_storage.h"

#include "support/updates/test_release_key.h"

#include <QCryptographicHash>
#include <QStringList>

#include <boost/json/serialize.hpp>

// m_ownServer is declared before m_server, so the server exists when the reference binds to it.
FakeUpdateStorage::FakeUpdateStorage(const TestReleaseKey &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_ownServer(std::make_unique<FakeServer>())
    , m_server(*m_ownServer)
{
    setManifestResponse(FakeServer::Response::json("{}", 404));
}

// m_ownServer stays null here: the given server must outlive this object, as the key must in both
// constructors.
FakeUpdateStorage::FakeUpdateStorage(const TestReleaseKey &key, FakeServer &server, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_server(server)
{
    setManifestResponse(FakeServer::Response::json("{}", 404));
}

FakeUpdateStorage::~FakeUpdateStorage() = default;

boost::json::object FakeUpdateStorage::signedManifest(const QString &version, const QString &file, const QString &sha256,
                                                      qint64 size, const QString &notes) const
{
    // The signature covers these five lines joined by line feeds, with none after the last; notes
    // and published are not among them. Only the signed digest is lower-cased, while the manifest
    // keeps the caller's spelling.
    const QStringList lines{QStringLiteral("tallowen-release"), version, file, sha256.toLower(), QString::number(size)};
    const QByteArray signature = m_key.sign(lines.join(QLatin1Char('\n')).toUtf8());
    boost::json::object manifest;
    manifest["version"] = version.toStdString();
    manifest["file"] = file.toStdString();
    manifest["sha256"] = sha256.toStdString();
    manifest["size"] = size;
    manifest["notes"] = notes.toStdString();
    manifest["published"] = "2026-12-01";
    manifest["signature"] = signature.toBase64().toStdString();
    return manifest;
}

boost::json::object FakeUpdateStorage::publish(const QString &version, const QByteArray &archive, const QString &notes,
                                               const QString &file)
{
    const QString name = file.isEmpty() ? QStringLiteral("Tallowen-%1.zip").arg(version) : file;
    const QString sha256 = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
    FakeServer::Response response;
    response.body = archive;
    response.contentType = "application/zip";
    setArchiveResponse(name, response);
    const boost::json::object manifest = signedManifest(version, name, sha256, archive.size(), notes);
    setManifest(manifest);
    return manifest;
}

void FakeUpdateStorage::setManifest(const boost::json::object &manifest)
{
    setManifestResponse(FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(manifest))));
}

void FakeUpdateStorage::setManifestResponse(const FakeServer::Response &response)
{
    m_server.route("GET", manifestPath(), response);
}

void FakeUpdateStorage::setArchiveResponse(const QString &file, const FakeServer::Response &response)
{
    m_server.route("GET", folderPath() + file, response);
}
