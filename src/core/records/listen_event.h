#pragma once

#include "core/records/track.h"

#include <QDateTime>

#include <optional>

// One listen: the song, when it started (local time), how long it was heard, and whether it ran to
// its end.
struct ListenEvent
{
    Track track;
    QDateTime at;
    qint64 ms = 0;
    bool end = false;

    boost::json::value toJson() const;
    // None unless the value is an object whose "track" is an object; the entry is then dropped.
    static std::optional<ListenEvent> fromJson(const boost::json::value &json);
};
