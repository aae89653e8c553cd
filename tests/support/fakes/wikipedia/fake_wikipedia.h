#pragma once

#include "support/fake_server.h"

#include <QList>
#include <QString>
#include <QUrl>

// A fake English Wikipedia on a FakeServer: the search of "/w/api.php" (list=search) finds pages
// whose title or text holds the words of the search, and "/api/rest_v1/page/summary/<title>"
// answers a page summary, disambiguation pages included. Page links point at the fake itself.
class FakeWikipedia
{
public:
    FakeWikipedia();

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_WIKIPEDIA_URL"); }
    static QString summaryPath(const QString &title);

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    void exportEnvironment() const;

    struct Page {
        QString title;
        QString type; // "standard" or "disambiguation"
        QString description;
        QString extract;
    };
    void addPage(const Page &page);
    void clearPages() { m_pages.clear(); }

private:
    FakeServer::Response search(const FakeServer::Request &request) const;
    FakeServer::Response summary(const FakeServer::Request &request) const;

    FakeServer m_server;
    QList<Page> m_pages;
};
