#pragma once

#include "core/records/listen_event.h"
#include "core/records/track.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the listening history, the liked songs and the "Not interested" songs say about the user's
// taste. Everything is worked out on demand from the current state; nothing here is stored.

struct ArtistAffinity {
    QString name;
    double score = 0;
    QString audiusUserId;
};

using ArtistAffinityMap = QHash<QString, ArtistAffinity>; // keyed by primaryArtistKey

namespace TasteModel {

// Only the first this many liked songs count towards artist scores.
inline constexpr int LikedSongsCounted = 400;
inline constexpr int TopArtistCount = 6;

// The artist's name as the taste screens show it: the first name of the artist text, case kept.
// Unlike primaryArtistKey this split has no " and " alternative, on purpose.
QString displayArtistName(const QString &artistText);

// A listen that was abandoned early: not played to its end, under 30 s, and under half the song
// (or the song's length is unknown).
bool isShortListen(const ListenEvent &listen);

// How much one listen counts for its artist at `now`: a half-life of 14 days, a bonus for the same
// time of day, more for a listen to the end and a penalty for a short one. A listen dated in the
// future counts as fresh, never as more than fresh.
double listenWeight(const ListenEvent &listen, const QDateTime &now);

} // namespace TasteModel

ArtistAffinityMap artistAffinity(const QList<ListenEvent> &listens, const QList<Track> &likedSongs,
                                 const QDateTime &now, const QSet<QString> &hiddenSongKeys);
QSet<QString> dislikedArtists(const ArtistAffinityMap &affinity);
QSet<QString> skippedSongs(const QList<ListenEvent> &listens);
QStringList genreAffinity(const QList<ListenEvent> &listens);
// At most six artists with a score above 0.2, best first.
QList<ArtistAffinity> topArtists(const QList<ListenEvent> &listens, const QList<Track> &likedSongs,
                                 const QDateTime &now, const QSet<QString> &hiddenSongKeys);
