#pragma once

#include <QStringList>

// Up to 16 similar-artist names from two sources: the names both lists hold come first, those
// high in both lists before the rest, then the two lists take turns. Names compare lower-cased
// and trimmed; each name appears once, spelled as its first source spells it.
QStringList mergeSimilarArtistLists(const QStringList &deezerNames, const QStringList &listenBrainzNames);
