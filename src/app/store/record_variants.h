#pragma once

#include "core/records/collection.h"
#include "core/records/nav_entry.h"
#include "core/records/track.h"

#include <QVariantMap>

// Records as QML sees them: maps with the records' JSON keys. Only the QML edge converts.
namespace RecordVariants {

QVariantMap fromTrack(const Track &track);
Track toTrack(const QVariantMap &map);
QVariantMap fromCollection(const Collection &collection);
Collection toCollection(const QVariantMap &map);
// {key, kind: "artist", id, name, source, colour} or {key, kind: "release", collection}.
QVariantMap fromNavEntry(const NavEntry &entry);

} // namespace RecordVariants
