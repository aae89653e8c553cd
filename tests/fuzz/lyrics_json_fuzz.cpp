// Lyrics: LRCLIB's answers to the get and the two searches, a cache file in either of its forms
// (and any other bytes) as the next lookup reads it, and the lyrics readers on the input itself.

#include "answer_server.h"
#include "fuzz_checks.h"
#include "fuzz_flows.h"
#include "fuzz_process.h"

#include "services/lyrics/lyrics.h"
#include "services/lyrics/lyrics_cache_file.h"
#include "services/lyrics/lyrics_matching.h"
#include "services/lyrics/lyrics_service.h"

#include <QDir>

namespace {

FuzzFlows flows;
int folders = 0;

Track song()
{
    Track track;
    track.id = QStringLiteral("aud:lyrics");
    track.title = QStringLiteral("Running Up That Hill (Official Video)");
    track.artist = QStringLiteral("Kate Bush feat. Nobody");
    track.duration = 299;
    return track;
}

// A cache folder and a service of their own for each input: the service remembers for the run.
QString freshFolder()
{
    QDir(FuzzProcess::path(QStringLiteral("lyrics-%1").arg(folders))).removeRecursively();
    return FuzzProcess::path(QStringLiteral("lyrics-%1").arg(++folders));
}

void lookUp(bool cacheFile)
{
    const QString folder = freshFolder();
    const Track track = song();
    if (cacheFile)
        FuzzProcess::writeFile(folder + QLatin1Char('/') + lyricsCacheKey(track) + QStringLiteral(".json"), flows.answer());
    LyricsService service(folder, FuzzProcess::clock());
    FuzzProcess::settle(service.lyricsFor(track));
    // The second time comes from memory, and from what the first wrote for the next start.
    FuzzProcess::settle(service.lyricsFor(track));
    LyricsService next(folder, FuzzProcess::clock());
    FuzzProcess::settle(next.lyricsFor(track));
    next.purgeOldCache();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    FuzzProcess::answerServer();
    flows.add("lookup", [] { lookUp(false); });
    flows.add("cache file", [] { lookUp(true); });
    flows.add("search", [] {
        LyricsService service(freshFolder(), FuzzProcess::clock());
        FuzzProcess::settle(service.fetchLrclibLyrics(song()));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    flows.run(FuzzChecks::bytes(data, size), [](const boost::json::value &value) {
        if (!value.is_object())
            return;
        const boost::json::object &record = value.get_object();
        buildLyrics(record);
        isUsableLrclibResult(record);
        LyricsCacheFile::foundForm(record);
        LyricsCacheFile::isNotFound(record);
        LyricsCacheFile::isFreshNotFound(record, FuzzProcess::clock().nowMs());
        LyricsCacheFile::version(record);
        LyricsCacheFile::parseLocalTime(lyricsJsonText(record, "at"));
    });
    return 0;
}
