#pragma once

#include "core/records/track.h"

#include <QList>
#include <QSet>
#include <QString>

class SeenTracker;

// Several song lists merged round-robin (the first occurrence of a song wins), then ordered by
// how long ago each song was shown: never-shown songs first in merged order, then shown songs
// from the longest ago, and songs in `recentKeys` (played lately) last.
QList<Track> interleaveCandidates(const QList<QList<Track>> &lists, SeenTracker &tracker, const QSet<QString> &recentKeys);
