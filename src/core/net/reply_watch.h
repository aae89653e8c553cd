#pragma once

#include "core/net/http_request_options.h"
#include "core/time/clock.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QNetworkReply;

// Follows one reply through its phases (connecting, waiting for headers, reading the body) with a
// time-out for each, collects the body within its cap, and aborts the reply when a limit is hit.
// QNetworkAccessManager itself only knows a transfer time-out.
class ReplyWatch : public QObject
{
    Q_OBJECT
public:
    enum class Failure { None, ConnectTimeout, ResponseTimeout, BodyTimeout, TotalTimeout, TooLarge };

    ReplyWatch(QNetworkReply *reply, Clock &clock, const HttpRequestOptions &options);
    ~ReplyWatch() override;

    Failure failure() const { return m_failure; }
    // The body read so far plus whatever the finished reply still holds.
    QByteArray takeBody();

private:
    enum class Phase { Connecting, Waiting, Reading };

    void onConnected();
    void onHeaders();
    void onData();
    void onRedirected();
    void arm(Clock::TimerId &timer, qint64 delayMs, Failure failure);
    void disarm(Clock::TimerId &timer);
    void fail(Failure failure);

    QPointer<QNetworkReply> m_reply;
    Clock &m_clock;
    HttpRequestOptions m_options;
    Phase m_phase = Phase::Connecting;
    Failure m_failure = Failure::None;
    QByteArray m_body;
    Clock::TimerId m_phaseTimer = 0;
    Clock::TimerId m_totalTimer = 0;
};
