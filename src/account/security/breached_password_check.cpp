/*
 * Asks the range service how often a password has leaked and turns the number into a warning.
 * breachedPasswordMessage calls the stored count function, by default breachCount, which hashes
 * the password, fetches the list for the hash prefix and searches it locally for the rest. Along
 * this path "none" means the count is unknown and 0 means not found; messageForCount stays silent
 * for both.
 */
#include "account/security/breached_password_check.h"

#include "account/security/input_rules.h"
#include "core/net/endpoints.h"
#include "core/net/http_client.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QStringDecoder>
#include <QStringList>

namespace {

// A padded answer holds about a thousand lines; anything far larger is not the range service.
constexpr qint64 MaxRangeBytes = 1024 * 1024;

} // namespace

// The lambda keeps a reference to the clock, so the clock must outlive this object. The service
// address is looked up at each count, not once at construction.
BreachedPasswordCheck::BreachedPasswordCheck(Clock &clock)
    : m_count([&clock](QString password) { return breachCount(std::move(password), serviceBase(), clock); })
{
}

QUrl BreachedPasswordCheck::serviceBase()
{
    return Endpoints::base(QStringLiteral("BREACH"), QUrl(QStringLiteral("https://api.pwnedpasswords.com")));
}

// For "password" the digest starts 5BAA61E4, so the prefix is "5BAA6" and the suffix begins "1E4".
// Upper case matters because countInRange compares the suffix case-sensitively.
BreachedPasswordCheck::RangeKey BreachedPasswordCheck::rangeKey(const QString &password)
{
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    return {digest.left(5), digest.mid(5)};
}

std::optional<qint64> BreachedPasswordCheck::countInRange(const QByteArray &body, const QString &suffix)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion takes place when the result is assigned to a QString, so hasError() is only
    // meaningful after this line. In stateless mode a character cut off at the end of the body
    // counts as an error too.
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(u':');
        // Skips lines without a colon and lines with nothing in front of it.
        if (colon <= 0)
            continue;
        if (QStringView(line).left(colon) != suffix)
            continue;
        bool isNumber = false;
        const qint64 count = QStringView(line).mid(colon + 1).trimmed().toLongLong(&isNumber);
        // The first matching line decides. A count that cannot be read is treated like a suffix
        // that is not listed.
        return isNumber ? count : 0;
    }
    return 0;
}

QCoro::Task<std::optional<BreachedPasswordCheck::RangeReply>> BreachedPasswordCheck::fetchRange(QUrl url, Clock &clock)
{
    // A client of its own for the one request; it goes (and closes the reply) on every path. It
    // goes later, not here: after a time-out this code runs inside the reply's own abort(), which
    // must not see its reply deleted under it.
    QScopedPointer<HttpClient, QScopedPointerDeleteLater> client(new HttpClient(HttpMessages{}, clock));
    client->setUserAgent(QByteArrayLiteral("Tallowen"));
    HttpRequestOptions options;
    options.connectTimeoutMs = ConnectTimeoutMs;
    options.responseTimeoutMs = ResponseTimeoutMs;
    options.bodyTimeoutMs = ResponseTimeoutMs;
    options.maxBodyBytes = MaxRangeBytes;
    options.headers = {{QByteArrayLiteral("Add-Padding"), QByteArrayLiteral("true")}};
    try {
        QCoro::Task<HttpResponse> request = client->get(url, options);
        const HttpResponse response = co_await std::move(request);
        co_return RangeReply{response.status, response.body};
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<qint64>> BreachedPasswordCheck::breachCount(QString password, QUrl base, Clock &clock)
{
    const RangeKey key = rangeKey(password);
    QUrl url = base;
    // One trailing slash of the base path is dropped before joining: both "" and "/" lead to
    // "/range/5BAA6" for the prefix above.
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + QStringLiteral("/range/") + key.prefix);
    QCoro::Task<std::optional<RangeReply>> fetching = fetchRange(url, clock);
    const std::optional<RangeReply> reply = co_await std::move(fetching);
    // Another status gives none rather than 0, because such an answer says nothing about the
    // password.
    if (!reply || reply->status != 200)
        co_return std::nullopt;
    co_return countInRange(reply->body, key.suffix);
}

// A count of 1 gives the sentence without a number, while 2500 adds "2 thousand times". Padding
// entries with count 0 give no warning.
std::optional<QString> BreachedPasswordCheck::messageForCount(std::optional<qint64> count)
{
    if (!count || *count < 1)
        return std::nullopt;
    QString message = QStringLiteral("This password has shown up in data leaks");
    if (*count >= 2)
        message += QLatin1Char(' ') + compactCount(*count) + QStringLiteral(" times");
    return message + QStringLiteral(". Choose another.");
}

QCoro::Task<std::optional<QString>> BreachedPasswordCheck::breachedPasswordMessage(QString password) const
{
    // A look-up that fails in any way only means no warning; it never holds up the new password.
    std::optional<qint64> count;
    // Catches everything because setCountFunction accepts any callable, which may throw any type.
    // `count` then keeps its initial none.
    try {
        QCoro::Task<std::optional<qint64>> counting = m_count(std::move(password));
        count = co_await std::move(counting);
    } catch (...) {
    }
    co_return messageForCount(count);
}
