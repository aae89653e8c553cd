#include "core/net/reply_watch.h"

#include <QNetworkReply>

ReplyWatch::ReplyWatch(QNetworkReply *reply, Clock &clock, const HttpRequestOptions &options)
    : m_reply(reply)
    , m_clock(clock)
    , m_options(options)
{
    connect(reply, &QNetworkReply::requestSent, this, &ReplyWatch::onConnected);
    connect(reply, &QNetworkReply::encrypted, this, &ReplyWatch::onConnected);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::onHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::onData);
    connect(reply, &QNetworkReply::redirected, this, &ReplyWatch::onRedirected);
    connect(reply, &QNetworkReply::finished, this, [this] {
        disarm(m_phaseTimer);
        disarm(m_totalTimer);
    });
    arm(m_phaseTimer, m_options.connectTimeoutMs, Failure::ConnectTimeout);
    if (m_options.totalTimeoutMs > 0)
        arm(m_totalTimer, m_options.totalTimeoutMs, Failure::TotalTimeout);
}

ReplyWatch::~ReplyWatch()
{
    disarm(m_phaseTimer);
    disarm(m_totalTimer);
}

QByteArray ReplyWatch::takeBody()
{
    if (m_reply && m_failure == Failure::None)
        onData();
    return std::exchange(m_body, {});
}

void ReplyWatch::onConnected()
{
    if (m_phase != Phase::Connecting)
        return;
    m_phase = Phase::Waiting;
    arm(m_phaseTimer, m_options.responseTimeoutMs, Failure::ResponseTimeout);
}

void ReplyWatch::onHeaders()
{
    if (m_failure != Failure::None)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_options.maxBodyBytes) {
        fail(Failure::TooLarge);
        return;
    }
    if (m_phase != Phase::Reading) {
        m_phase = Phase::Reading;
        arm(m_phaseTimer, m_options.bodyTimeoutMs, Failure::BodyTimeout);
    }
}

void ReplyWatch::onData()
{
    if (m_failure != Failure::None || !m_reply)
        return;
    if (m_phase != Phase::Reading)
        onHeaders();
    if (m_failure != Failure::None)
        return;
    // Read at most one byte past the cap: enough to know it was passed.
    const qint64 room = m_options.maxBodyBytes - m_body.size() + 1;
    m_body += m_reply->read(room);
    if (m_body.size() > m_options.maxBodyBytes) {
        m_body.truncate(m_options.maxBodyBytes);
        fail(Failure::TooLarge);
        return;
    }
    if (!m_reply->isFinished())
        arm(m_phaseTimer, m_options.bodyTimeoutMs, Failure::BodyTimeout);
}

void ReplyWatch::onRedirected()
{
    // A new request to the next address: it gets the connect and response time-outs again.
    m_phase = Phase::Connecting;
    m_body.clear();
    arm(m_phaseTimer, m_options.connectTimeoutMs, Failure::ConnectTimeout);
}

void ReplyWatch::arm(Clock::TimerId &timer, qint64 delayMs, Failure failure)
{
    disarm(timer);
    timer = m_clock.singleShot(delayMs, this, [this, &timer, failure] {
        timer = 0;
        fail(failure);
    });
}

void ReplyWatch::disarm(Clock::TimerId &timer)
{
    if (timer)
        m_clock.cancel(timer);
    timer = 0;
}

void ReplyWatch::fail(Failure failure)
{
    if (m_failure != Failure::None)
        return;
    m_failure = failure;
    disarm(m_phaseTimer);
    disarm(m_totalTimer);
    if (!m_reply || m_reply->isFinished())
        return;
    // Queued: aborting finishes the reply, which resumes the waiting request and may destroy this
    // watch; that must not happen inside our own timer callback. The late error of the aborted
    // reply is then read as this failure, never as an error of its own.
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
