#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// Builds a query string in the order the parameters are added, every key and value
// percent-encoded as UTF-8 (so "+", "&", "=", blanks and any script travel as themselves).
class QueryBuilder
{
public:
    QueryBuilder &add(const QString &key, const QString &value);
    QueryBuilder &add(const QString &key, qint64 value);

    bool isEmpty() const { return m_items.isEmpty(); }
    // "k=v&k2=v2", encoded.
    QByteArray encoded() const;
    // `base` with this query (any query it had is replaced).
    QUrl applyTo(const QUrl &base) const;

    // One path component: everything but the unreserved characters encoded, so an id can never
    // add a segment, a query or a fragment; "." and ".." are encoded as well.
    static QByteArray encodePathSegment(const QString &segment);
    // `base` (no trailing slash) followed by `encodedPath`, whose text must already be encoded.
    static QUrl join(const QUrl &base, const QByteArray &encodedPath);

private:
    QList<std::pair<QString, QString>> m_items;
};
