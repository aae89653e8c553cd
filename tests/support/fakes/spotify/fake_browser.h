#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <functional>

// Stands in for the user's browser while it lives: every address the app opens through Desktop
// lands here instead of in a real browser, and a reaction may then visit pages (a sign-in
// callback, say) with real HTTP requests whose answers it keeps.
class FakeBrowser : public QObject
{
    Q_OBJECT
public:
    struct Page {
        QUrl url;
        int status = 0; // 0: no answer (refused, cut)
        QByteArray contentType;
        QByteArray cacheControl;
        QByteArray body;
    };
    using Reaction = std::function<void(const QUrl &opened)>;

    explicit FakeBrowser(QObject *parent = nullptr);
    ~FakeBrowser() override;

    // Runs after each opened address, on the next turn of the event loop.
    void setReaction(Reaction reaction) { m_reaction = std::move(reaction); }
    // Refuse to open anything, as when no browser can be started.
    void setRefusing(bool refusing) { m_refusing = refusing; }

    QList<QUrl> opened() const { return m_opened; }
    // GET `url`, following redirects; the last answer is added to pages() when it has arrived.
    void visit(const QUrl &url);
    QList<Page> pages() const { return m_pages; }
    int visitsInFlight() const { return m_inFlight; }

private:
    QNetworkAccessManager m_network;
    Reaction m_reaction;
    bool m_refusing = false;
    QList<QUrl> m_opened;
    QList<Page> m_pages;
    int m_inFlight = 0;
};
