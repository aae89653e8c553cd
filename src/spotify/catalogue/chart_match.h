#pragma once

#include "core/records/track.h"

#include <QString>

// Matching a catalogue-only chart song to a playable one: pure functions over texts and tracks.

// Lower-cased, without bracketed parts (and the white space before them), white space runs as one
// blank, trimmed: "Night Drive [Live] (feat. Someone)" gives "night drive".
QString normalizeChartTitle(const QString &title);

// The chart song's artist key: the first artist of its artist text, trimmed and lower-cased.
QString chartArtistKey(const QString &artist);

// Whether `candidate` is the chart song: the title matches as whole words, the artists contain
// one another, and it is no edit, remix, cover or the like (unless the chart song is an edit or
// remix itself). `artistKey` and `normalizedTitle` are the chart song's, formed once by the caller.
bool chartMatches(const Track &candidate, const Track &chart, const QString &artistKey, const QString &normalizedTitle);

// Plays like `found` and shows the chart entry's label, movement and (when `found` has none) artwork.
Track withChartInfo(const Track &found, const Track &chart);
