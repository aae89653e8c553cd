/*
 * Parameters are kept as plain text in a list, and each call of encoded() escapes them anew, so a
 * builder can be read, extended and read again.
 */
#include "core/net/query_builder.h"

QueryBuilder &QueryBuilder::add(const QString &key, const QString &value)
{
    m_items.append({key, value});
    return *this;
}

QueryBuilder &QueryBuilder::add(const QString &key, qint64 value)
{
    return add(key, QString::number(value));
}

QByteArray QueryBuilder::encoded() const
{
    QByteArray query;
    for (const auto &[key, value] : m_items) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return query;
}

QUrl QueryBuilder::applyTo(const QUrl &base) const
{
    QUrl url = base;
    // Already encoded: strict mode keeps every escape as it is.
    url.setQuery(QString::fromLatin1(encoded()), QUrl::StrictMode);
    return url;
}

QByteArray QueryBuilder::encodePathSegment(const QString &segment)
{
    QByteArray encoded = QUrl::toPercentEncoding(segment);
    // Dots are unreserved, so toPercentEncoding() leaves them alone, and a segment ".." could be
    // resolved as a step up the path. It becomes "%2E%2E"; a longer id such as "a..b" stays as it
    // is.
    if (encoded == "." || encoded == "..")
        encoded.replace(".", "%2E");
    return encoded;
}

QUrl QueryBuilder::join(const QUrl &base, const QByteArray &encodedPath)
{
    // Plain concatenation: no slash is inserted, so encodedPath has to bring its own leading one.
    return QUrl::fromEncoded(base.toEncoded() + encodedPath, QUrl::StrictMode);
}
