#pragma once

#include "core/records/track.h"
#include "services/lyrics/lyrics.h"

#include <QObject>

#include <QCoroTask>

#include <optional>

// The lyrics as the now-playing lyrics view reads them: what the memory cache already knows of a
// song, and the lookup that fills it. Nothing here fails towards the screens: a failed lookup ends
// in an answer without lyrics and is tried again on the next request. The LyricsService
// implements it.
class LyricsServiceInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The song's lyrics, or none (also for catalogue-only chart songs). Callers asking while a
    // lookup for the same song runs share it.
    virtual QCoro::Task<std::optional<Lyrics>> lyricsFor(Track track) = 0;
    // The memory cache's lyrics for the song; none when it has none or is not known yet.
    virtual std::optional<Lyrics> cachedLyrics(const Track &track) const = 0;
    // Whether the song is known: with lyrics, or known to have none.
    Q_INVOKABLE virtual bool hasCachedLyrics(const Track &track) const = 0;
    // A lookup for the song runs now.
    Q_INVOKABLE virtual bool isPending(const Track &track) const = 0;
    // The cached lyrics for QML: empty (no lines, not instrumental) when none are known.
    Q_INVOKABLE Lyrics cachedLyricsOrEmpty(const Track &track) const { return cachedLyrics(track).value_or(Lyrics()); }
};
