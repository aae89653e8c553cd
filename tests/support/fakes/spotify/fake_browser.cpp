/*
 * Takes over Desktop's URL opener for its lifetime, notes each address and passes it to the
 * reaction, which can call visit() to fetch pages.
 */
#include "support/fakes/spotify/fake_browser.h"

#include "platform/desktop/desktop.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

FakeBrowser::FakeBrowser(QObject *parent)
    : QObject(parent)
{
    QPointer<FakeBrowser> self(this);
    Desktop::setUrlOpener([self](const QUrl &url) {
        if (!self || self->m_refusing)
            return false;
        self->m_opened.append(url);
        // Deferred so that the opener returns to the app before the reaction runs.
        QTimer::singleShot(0, self, [self, url] {
            if (self && self->m_reaction)
                self->m_reaction(url);
        });
        return true;
    });
}

FakeBrowser::~FakeBrowser()
{
    Desktop::setUrlOpener({});
}

void FakeBrowser::visit(const QUrl &url)
{
    ++m_inFlight;
    // Redirects are followed, as a browser does.
    QNetworkRequest request(url);
    QNetworkReply *reply = m_network.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        Page page;
        // The address asked for, even when redirects ended elsewhere.
        page.url = url;
        page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        page.contentType = reply->rawHeader("Content-Type");
        page.cacheControl = reply->rawHeader("Cache-Control");
        page.body = reply->readAll();
        m_pages.append(page);
        // Lowered after the page is stored, so once the count is zero, the answers of all visits
        // are in pages().
        --m_inFlight;
        reply->deleteLater();
    });
}
