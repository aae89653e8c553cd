/*
 * Downloads one archive as a coroutine driven by the reply's signals. run() starts the request and
 * waits for ended(), while the handlers go through sending, headers and data, replacing one timer
 * with the next. The first failure is recorded in m_outcome and later ones do not overwrite it.
 * When the reply finishes, onFinished() queues ended(), and run() then closes the file and turns
 * the outcome into a byte count or an UpdateError. Outcome, counters and flags are not reset, so
 * one object serves one run().
 */
#include "updater/download/archive_fetch.h"

#include "core/net/endpoints.h"
#include "updater/update_error.h"
#include "updater/update_messages.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroSignal>

#include <unistd.h>

namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

ArchiveFetch::ArchiveFetch(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ArchiveFetch::~ArchiveFetch()
{
    disarm();
    if (m_reply) {
        // abort() can emit finished() at once; still connected, it would call onFinished() on an
        // object that is being destroyed.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
}

QCoro::Task<qint64> ArchiveFetch::run(QUrl url, QString path, qint64 expectedSize, std::function<void(qint64)> onReceived)
{
    if (!url.isValid() || !Endpoints::isAllowed(url))
        throw UpdateError(UpdateMessages::noConnection());
    m_expectedSize = expectedSize;
    m_onReceived = std::move(onReceived);
    m_file.setFileName(path);

    // No key, token or header of our own goes with the request.
    QNetworkRequest request(url);
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::requestSent, this, &ArchiveFetch::onSent);
    connect(m_reply, &QNetworkReply::encrypted, this, &ArchiveFetch::onSent);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ArchiveFetch::onHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &ArchiveFetch::onData);
    connect(m_reply, &QNetworkReply::finished, this, &ArchiveFetch::onFinished);
    // Each redirect leads to a new request, perhaps to another host, so it gets the full 20 s to
    // connect and its own wait for headers.
    connect(m_reply, &QNetworkReply::redirected, this, [this] {
        m_headersSeen = false;
        m_sent = false;
        arm(ConnectTimeoutMs, Outcome::ConnectTimeout);
    });
    arm(ConnectTimeoutMs, Outcome::ConnectTimeout);

    if (!m_ended)
        co_await qCoro(this, &ArchiveFetch::ended);

    if (m_file.isOpen()) {
        // Done stands only once the bytes have been pushed to the disk. A failed flush replaces
        // Done alone, so an earlier failure keeps its own message.
        const bool flushed = m_file.flush() && ::fsync(m_file.handle()) == 0;
        m_file.close();
        if (!flushed && m_outcome == Outcome::Done)
            m_outcome = Outcome::FileError;
    }
    if (m_reply)
        m_reply->deleteLater();

    switch (m_outcome) {
    case Outcome::Done: co_return m_received;
    case Outcome::Refused: throw UpdateError(UpdateMessages::fileMissing(m_status));
    case Outcome::TooBig: throw UpdateError(UpdateMessages::fileTooBig());
    case Outcome::Timeout: throw UpdateError(UpdateMessages::tooSlow());
    case Outcome::ConnectTimeout:
    case Outcome::Network: throw UpdateError(UpdateMessages::noConnection());
    case Outcome::FileError:
    case Outcome::Running: break;
    }
    throw UpdateError(UpdateMessages::couldNotCheck());
}

// Bound to both encrypted and requestSent: the first to arrive replaces the connect time-out with
// the 30 s header wait, and m_sent makes the other a no-op.
void ArchiveFetch::onSent()
{
    if (m_outcome != Outcome::Running || m_sent)
        return;
    m_sent = true;
    if (!m_headersSeen)
        arm(HeaderTimeoutMs);
}

void ArchiveFetch::onHeaders()
{
    if (m_outcome != Outcome::Running || m_headersSeen)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_status = status.toInt();
    // m_headersSeen stays false, so the answer that follows the redirect is the one judged.
    if (isRedirect(m_status))
        return;
    m_headersSeen = true;
    if (m_status != 200) {
        stop(Outcome::Refused);
        return;
    }
    // Opened only after a 200, so a refused request leaves a file already at this path as it was.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        stop(Outcome::FileError);
        return;
    }
    arm(IdleTimeoutMs);
}

void ArchiveFetch::onData()
{
    if (m_outcome != Outcome::Running)
        return;
    // Data can be handled before the headers were; the file is opened in there, so it has to run
    // before the first write.
    if (!m_headersSeen)
        onHeaders();
    if (m_outcome != Outcome::Running || !m_headersSeen)
        return;
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray piece = m_reply->read(64 * 1024);
        if (piece.isEmpty())
            break;
        if (m_file.write(piece) != piece.size()) {
            stop(Outcome::FileError);
            return;
        }
        m_received += piece.size();
        // With 1000000 bytes announced, a count of 1001024 still passes and 1001025 stops the
        // fetch. The piece is written by then, but onReceived does not hear of it.
        if (m_received > m_expectedSize + SizeSlackBytes) {
            stop(Outcome::TooBig);
            return;
        }
        if (m_onReceived)
            m_onReceived(m_received);
    }
    // onFinished() also calls this, after its disarm(); arming then would leave a timer running
    // past the end of the fetch.
    if (!m_reply->isFinished())
        arm(IdleTimeoutMs);
}

void ArchiveFetch::onFinished()
{
    disarm();
    // An outcome set by stop() stays: the abort it queued brings an error of its own, which must
    // not replace the real reason.
    if (m_outcome == Outcome::Running) {
        onData();
        if (m_outcome == Outcome::Running) {
            const QNetworkReply::NetworkError error = m_reply->error();
            const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Tested before the error because Qt reports statuses such as 404 as errors too, and
            // Refused carries the number into the message.
            if (status != 0 && status != 200) {
                m_status = status;
                m_outcome = Outcome::Refused;
            } else if (error != QNetworkReply::NoError || !m_headersSeen) {
                m_outcome = Outcome::Network;
            } else {
                m_outcome = Outcome::Done;
            }
        }
    }
    // Queued: the waiting run may end, and its owner let go of this fetch, only once the reply
    // has finished emitting.
    QMetaObject::invokeMethod(this, [this] {
        if (m_ended)
            return;
        m_ended = true;
        Q_EMIT ended();
    }, Qt::QueuedConnection);
}

void ArchiveFetch::stop(Outcome outcome)
{
    if (m_outcome != Outcome::Running)
        return;
    m_outcome = outcome;
    disarm();
    if (!m_reply || m_reply->isFinished())
        return;
    // Queued: aborting finishes the reply, which resumes the waiting run; never inside our own
    // signal handler or timer callback.
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void ArchiveFetch::arm(qint64 delayMs, Outcome outcome)
{
    disarm();
    m_timer = m_clock.singleShot(delayMs, this, [this, outcome] {
        // Cleared first because stop() calls disarm(), which would otherwise cancel a timer that
        // has already fired.
        m_timer = 0;
        stop(outcome);
    });
}

void ArchiveFetch::disarm()
{
    if (m_timer)
        m_clock.cancel(m_timer);
    m_timer = 0;
}
