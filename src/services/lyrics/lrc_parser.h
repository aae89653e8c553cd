#pragma once

#include "services/lyrics/lyric_line.h"

// Turns LRC text into timed lines sorted by time. Every time tag of a line gives one line with the
// text after the last tag; lines without a time tag (metadata such as [ar:...] or [offset:...])
// are skipped, and an offset tag has no effect.
LyricLines parseLrc(const QString &text);
