/*
 * Maps SHA-1 digests to counts and serves them by five-character prefix. Passwords added through
 * addPassword become digest keys in m_counts; each request under "/range/" reaches answer, which
 * filters those keys by prefix and adds padding on demand. Counts, status and padding size are
 * read per request, so a test may change them between two calls.
 */
#include "support/fakes/breach/fake_range_service.h"

#include <QCryptographicHash>
#include <QRegularExpression>

FakeRangeService::FakeRangeService(QObject *parent)
    : QObject(parent)
{
    m_server.routePrefix("GET", QStringLiteral("/range/"),
                         [this](const FakeServer::Request &request) { return answer(request); });
}

FakeRangeService::~FakeRangeService() = default;

void FakeRangeService::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

void FakeRangeService::addPassword(const QString &password, qint64 count)
{
    m_counts.insert(sha1Hex(password), count);
}

QString FakeRangeService::sha1Hex(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

QStringList FakeRangeService::requestedPrefixes() const
{
    QStringList prefixes;
    // Requests that were refused with 400 or an error status are listed too, as the filter looks
    // at the path alone.
    for (const FakeServer::Request &request : m_server.requests()) {
        if (request.path.startsWith(QLatin1String("/range/")))
            prefixes.append(request.path.mid(7));
    }
    return prefixes;
}

FakeServer::Response FakeRangeService::answer(const FakeServer::Request &request) const
{
    static const QRegularExpression prefixPattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-F]{5}")));
    const QString prefix = request.path.mid(7);
    // The format check comes before the status check, so a lower-case or short prefix gets 400
    // even while another failure is set.
    if (!prefixPattern.match(prefix).hasMatch())
        return FakeServer::Response::text("The hash prefix was not in a valid format", 400);
    if (m_status != 200)
        return FakeServer::Response::text("Service unavailable", m_status);

    QStringList lines;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        if (it.key().startsWith(prefix))
            lines.append(it.key().mid(5) + u':' + QString::number(it.value()));
    }
    if (request.header("add-padding") == "true") {
        // Made-up suffixes, stable per prefix, that no real password under it has.
        for (int i = 0; i < m_paddingLines; ++i) {
            const QByteArray seed = (prefix + QString::number(i)).toLatin1();
            const QString suffix =
                QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().toUpper()).left(35);
            // The modulus keeps the index between 0 and the current size. With one real line, i =
            // 0, 1, 2 insert at 0, 1 and 2, which mixes padding among the real lines.
            lines.insert((i * 7) % (lines.size() + 1), suffix + QStringLiteral(":0"));
        }
    }
    return FakeServer::Response::text(lines.join(QStringLiteral("\r\n")).toLatin1());
}
