#pragma once

#include <QString>

struct Track;

// How a song is recognised across sources: likes, "Not interested", the history and every
// de-duplication compare these keys, so their rules must never drift apart.

// The lower-cased, trimmed first artist of an artist text ("Alpha feat. Beta" -> "alpha").
QString primaryArtistKey(const QString &artistText);
// The lower-cased, trimmed title, "|", and the primary artist key.
QString songKey(const Track &track);
