/*
 * Turns one listen into a JSON object and back, keeping the start time as milliseconds since the
 * epoch.
 */
#include "core/records/listen_event.h"

#include "core/records/json_fields.h"

using JsonFields::find;

boost::json::value ListenEvent::toJson() const
{
    boost::json::object json;
    json["track"] = track.toJson();
    json["at"] = at.toMSecsSinceEpoch();
    json["ms"] = ms;
    json["end"] = end;
    return json;
}

std::optional<ListenEvent> ListenEvent::fromJson(const boost::json::value &json)
{
    const auto *track = find(json, "track");
    if (!track || !track->is_object())
        return std::nullopt;
    // From here on nothing fails: a missing "at" reads as 0, the epoch itself, and a missing "end"
    // as false.
    ListenEvent event;
    event.track = Track::fromJson(*track);
    event.at = QDateTime::fromMSecsSinceEpoch(JsonFields::integer(find(json, "at")));
    event.ms = JsonFields::integer(find(json, "ms"));
    event.end = JsonFields::isTrue(find(json, "end"));
    return event;
}
