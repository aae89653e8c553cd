#include "app/store/record_variants.h"

#include "core/records/json_fields.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <boost/json.hpp>

namespace {

QVariantMap toMap(const boost::json::value &json)
{
    const std::string text = JsonFields::compact(json);
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object().toVariantMap();
}

boost::json::value toJson(const QVariantMap &map)
{
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(std::string_view(text.constData(), size_t(text.size())), error);
    return error ? boost::json::value(boost::json::object()) : value;
}

} // namespace

namespace RecordVariants {

QVariantMap fromTrack(const Track &track)
{
    QVariantMap map = toMap(track.toJson());
    // The in-memory fields travel too: the screens show them.
    map.insert(QStringLiteral("source"), track.source);
    map.insert(QStringLiteral("uri"), track.uri);
    map.insert(QStringLiteral("label"), track.label);
    map.insert(QStringLiteral("isNew"), track.isNew);
    map.insert(QStringLiteral("rankChange"), track.rankChange ? QVariant(track.rankChange.value()) : QVariant());
    return map;
}

Track toTrack(const QVariantMap &map)
{
    Track track = Track::fromJson(toJson(map));
    track.label = map.value(QStringLiteral("label")).toString();
    track.isNew = map.value(QStringLiteral("isNew")).toBool();
    const QVariant rankChange = map.value(QStringLiteral("rankChange"));
    if (rankChange.isValid() && !rankChange.isNull())
        track.rankChange = rankChange.toLongLong();
    return track;
}

QVariantMap fromCollection(const Collection &collection)
{
    QVariantMap map = toMap(collection.toJson());
    map.insert(QStringLiteral("description"), collection.description);
    map.insert(QStringLiteral("ownerId"), collection.ownerId);
    map.insert(QStringLiteral("collaborative"), collection.collaborative);
    return map;
}

Collection toCollection(const QVariantMap &map)
{
    Collection collection = Collection::fromJson(toJson(map));
    collection.description = map.value(QStringLiteral("description")).toString();
    collection.ownerId = map.value(QStringLiteral("ownerId")).toString();
    collection.collaborative = map.value(QStringLiteral("collaborative")).toBool();
    return collection;
}

QVariantMap fromNavEntry(const NavEntry &entry)
{
    QVariantMap map;
    map.insert(QStringLiteral("key"), navEntryKey(entry));
    if (const auto *artist = std::get_if<ArtistNavEntry>(&entry)) {
        map.insert(QStringLiteral("kind"), QStringLiteral("artist"));
        map.insert(QStringLiteral("id"), artist->id);
        map.insert(QStringLiteral("name"), artist->name);
        map.insert(QStringLiteral("source"), artist->source);
        map.insert(QStringLiteral("colour"), artist->colour ? QVariant(*artist->colour) : QVariant());
    } else {
        map.insert(QStringLiteral("kind"), QStringLiteral("release"));
        map.insert(QStringLiteral("collection"), fromCollection(std::get<ReleaseNavEntry>(entry).collection));
    }
    return map;
}

} // namespace RecordVariants
