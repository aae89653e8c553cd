// The LRC parser and the romanisation of its lines on any text, as LRCLIB or the lyrics cache
// could hand it over: the lines come out in time order with times that are never negative.

#include "fuzz_checks.h"

#include "services/lyrics/indic_romanizer.h"
#include "services/lyrics/lrc_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    const QString text = QString::fromUtf8(FuzzChecks::bytes(data, size));
    const LyricLines lines = parseLrc(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        require(lines[i].timeMs >= 0, "lrc", "a line before the start");
        require(i == 0 || lines[i - 1].timeMs <= lines[i].timeMs, "lrc", "lines out of time order");
        romanizeIndicLine(lines[i].text);
    }
    romanizeIndicLine(text);
    return 0;
}
