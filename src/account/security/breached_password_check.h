#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class Clock;

// Looks a new password up in the public breached-password range service without ever sending it:
// only the first five hex characters of its SHA-1 leave the machine, and the service answers with
// every suffix it knows under that prefix (padded with made-up ones of count 0).
class BreachedPasswordCheck
{
public:
    // How often the service has seen a password: 0 when never, none on any failure.
    using CountFunction = std::function<QCoro::Task<std::optional<qint64>>(QString password)>;

    // Counts through breachCount on the service that Endpoints names ("BREACH").
    explicit BreachedPasswordCheck(Clock &clock);

    // Replaces the counting, for tests and callers that have one of their own.
    void setCountFunction(CountFunction count) { m_count = std::move(count); }

    // A warning when the service knows the password, else none, also when it cannot be reached:
    // a password is never refused for lack of network.
    QCoro::Task<std::optional<QString>> breachedPasswordMessage(QString password) const;
    static std::optional<QString> messageForCount(std::optional<qint64> count);

    static QCoro::Task<std::optional<qint64>> breachCount(QString password, QUrl base, Clock &clock);
    // The service's base address: the real one unless TALLOWEN_BREACH_URL points elsewhere.
    static QUrl serviceBase();

    // The upper-case hex SHA-1 of the UTF-8 password cut into the 5 characters that are sent and
    // the 35 that never leave.
    struct RangeKey {
        QString prefix;
        QString suffix;
    };
    static RangeKey rangeKey(const QString &password);
    // The count of `suffix` in a range answer ("SUFFIX:COUNT" lines), 0 when it is not listed; none
    // when the body is not UTF-8.
    static std::optional<qint64> countInRange(const QByteArray &body, const QString &suffix);

    static constexpr qint64 ConnectTimeoutMs = 6000;
    static constexpr qint64 ResponseTimeoutMs = 8000;

private:
    struct RangeReply {
        int status = 0;
        QByteArray body;
    };
    // The one step that talks HTTP: the range request for `prefix`; none on any failure.
    static QCoro::Task<std::optional<RangeReply>> fetchRange(QUrl url, Clock &clock);

    CountFunction m_count;
};
