#pragma once

#include "core/time/clock.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <functional>

class QNetworkReply;

// Streams one update archive into a file: a GET with connect, header and idle time-outs on the
// Clock, written piece by piece, stopped as soon as it grows past the announced size plus 1 KiB.
// Every failure is an UpdateError with the updater's sentence for it; the file is closed either way.
class ArchiveFetch : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 ConnectTimeoutMs = 20000;
    static constexpr qint64 HeaderTimeoutMs = 30000;
    static constexpr qint64 IdleTimeoutMs = 30000;
    static constexpr qint64 SizeSlackBytes = 1024;

    explicit ArchiveFetch(Clock &clock, QObject *parent = nullptr);
    ~ArchiveFetch() override;

    // Fetches `url` into `path` (created, or emptied) once the server has answered 200. Calls
    // `onReceived` with the running count after each piece. Returns the bytes received.
    QCoro::Task<qint64> run(QUrl url, QString path, qint64 expectedSize, std::function<void(qint64)> onReceived);

Q_SIGNALS:
    void ended();

private:
    enum class Outcome { Running, Done, Refused, TooBig, ConnectTimeout, Timeout, Network, FileError };

    void onSent();
    void onHeaders();
    void onData();
    void onFinished();
    void stop(Outcome outcome);
    void arm(qint64 delayMs, Outcome outcome = Outcome::Timeout);
    void disarm();

    Clock &m_clock;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    Outcome m_outcome = Outcome::Running;
    bool m_ended = false;
    bool m_headersSeen = false;
    bool m_sent = false;
    int m_status = 0;
    qint64 m_expectedSize = 0;
    qint64 m_received = 0;
    Clock::TimerId m_timer = 0;
    std::function<void(qint64)> m_onReceived;
};
