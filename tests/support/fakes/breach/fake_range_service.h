#pragma once

#include "support/fake_server.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// A fake breached-password range service on a FakeServer: "GET /range/<5 upper-case hex>" answers
// every known SHA-1 suffix under that prefix as "SUFFIX:COUNT" lines (CRLF between them, as the
// real service sends), padded with made-up suffixes of count 0 when "Add-Padding: true" is sent.
class FakeRangeService : public QObject
{
    Q_OBJECT
public:
    explicit FakeRangeService(QObject *parent = nullptr);
    ~FakeRangeService() override;

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_BREACH_URL"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    void exportEnvironment() const;

    // The service has seen `password` `count` times (0 lists it as a padding entry).
    void addPassword(const QString &password, qint64 count);
    // Every answer fails with this status from now on; 200 serves again.
    void setStatus(int status) { m_status = status; }
    // How many padding lines a padded answer carries.
    void setPaddingLines(int lines) { m_paddingLines = lines; }

    // The upper-case hex SHA-1 of the UTF-8 password.
    static QString sha1Hex(const QString &password);
    // The five characters of every range asked for, in order.
    QStringList requestedPrefixes() const;

private:
    FakeServer::Response answer(const FakeServer::Request &request) const;

    FakeServer m_server;
    QHash<QString, qint64> m_counts; // full digest -> count
    int m_status = 200;
    int m_paddingLines = 40;
};
