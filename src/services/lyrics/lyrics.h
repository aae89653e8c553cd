#pragma once

#include "services/lyrics/lyric_line.h"

#include <boost/json/object.hpp>

#include <optional>

// The lyrics of one song as the lyrics view shows them: timed lines, plain lines (time 0), or
// the instrumental marker. Every line is already in Latin letters where it was Hindi or Punjabi.
struct Lyrics {
    Q_GADGET
    Q_PROPERTY(QList<LyricLine> lines MEMBER lines)
    Q_PROPERTY(bool synced MEMBER synced)
    Q_PROPERTY(bool instrumental MEMBER instrumental)

public:
    LyricLines lines;
    bool synced = false;
    bool instrumental = false;

    // The one instrumental record: no lines, not synced.
    static const Lyrics &instrumentalRecord();

    bool operator==(const Lyrics &other) const = default;
};

// Lyrics from a cache entry or an LRCLIB answer turned into its "synced", "plain" and
// "instrumental" members; none when it holds no words and is not instrumental. Members of the
// wrong type count as missing.
std::optional<Lyrics> buildLyrics(const boost::json::object &entry);
