/*
 * Derives an album key from a drop's web address and converts drops to and from JSON. The JSON
 * carries no isQuote, so a drop read back is never a quotation, and callers must leave quotations
 * out before storing.
 */
#include "services/charts/fresh_drop.h"

#include "core/net/reply_json.h"
#include "core/records/json_fields.h"

#include <QRegularExpression>

QString FreshDrop::appleAlbumKey() const
{
    // The digits must fill a whole path segment at the end of the path: "/1712345678?l=en" gives
    // 1712345678, while "/12ab" gives nothing.
    static const QRegularExpression albumId(QStringLiteral("/(\\d{5,})(?:[?#]|$)"));
    static const QRegularExpression country(QStringLiteral("music\\.apple\\.com/([a-z]{2})/"));
    const QRegularExpressionMatch id = albumId.match(url);
    if (!id.hasMatch())
        return QString();
    const QRegularExpressionMatch cc = country.match(url);
    // An address without a country part counts as "us"; an Indian one might give "in:1712345678".
    return (cc.hasMatch() ? cc.captured(1) : QStringLiteral("us")) + QLatin1Char(':') + id.captured(1);
}

boost::json::object FreshDrop::toJson() const
{
    boost::json::object json;
    json["title"] = JsonFields::string(title);
    json["artist"] = JsonFields::string(artist);
    json["art"] = JsonFields::string(art);
    json["kind"] = JsonFields::string(kind);
    json["date"] = JsonFields::string(date);
    json["chart"] = JsonFields::string(chart);
    json["url"] = JsonFields::string(url);
    return json;
}

std::optional<FreshDrop> FreshDrop::fromJson(const boost::json::value &json)
{
    if (!json.is_object())
        return std::nullopt;
    const boost::json::object &object = json.get_object();
    // The title alone is required; a missing kind falls back to "Album".
    const std::optional<QString> title = ReplyJson::text(object, "title");
    if (!title)
        return std::nullopt;
    FreshDrop drop;
    drop.title = *title;
    drop.artist = ReplyJson::text(object, "artist", QString());
    drop.art = ReplyJson::text(object, "art", QString());
    drop.kind = ReplyJson::text(object, "kind", QStringLiteral("Album"));
    drop.date = ReplyJson::text(object, "date", QString());
    drop.chart = ReplyJson::text(object, "chart", QString());
    drop.url = ReplyJson::text(object, "url", QString());
    return drop;
}
