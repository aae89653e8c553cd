// The music information services: Deezer (artist search, radios, related artists, genre radios),
// MusicBrainz and ListenBrainz (similar artists), iTunes (an artist's songs) and Wikipedia
// (biographies), each operation answered with the input; similar_artists.json as the service
// reads it; and the service's readers on the input itself.

#include "answer_server.h"
#include "fuzz_checks.h"
#include "fuzz_flows.h"
#include "fuzz_process.h"

#include "services/metadata/metadata_service.h"

namespace {

FuzzFlows flows;
const QString Artist = QStringLiteral("Lumen Tide");

// A service of its own for each input: it remembers what it learnt for the run.
template<typename Operation>
void withService(Operation operation, bool cacheFile = false)
{
    const AppDataFolder folder = FuzzProcess::freshDataFolder();
    if (cacheFile)
        FuzzProcess::writeFile(folder.file(MetadataService::similarArtistsFileName()), flows.answer());
    MetadataService service(folder, FuzzProcess::clock());
    FuzzProcess::settle(operation(service));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    FuzzProcess::answerServer();
    flows.add("artist radio", [] { withService([](MetadataService &s) { return s.deezerArtistRadio(Artist); }); });
    flows.add("related names", [] { withService([](MetadataService &s) { return s.deezerRelatedNames(Artist); }); });
    flows.add("related artists", [] { withService([](MetadataService &s) { return s.deezerRelatedArtists(Artist); }); });
    flows.add("genre radios", [] { withService([](MetadataService &s) { return s.genreRadios(QStringLiteral("Pop")); }); });
    flows.add("genre radio tracks", [] {
        withService([](MetadataService &s) { return s.genreRadioTracks(QStringLiteral("Lo-Fi"), 0); });
    });
    flows.add("similar artists", [] { withService([](MetadataService &s) { return s.similarArtists(Artist); }); });
    flows.add("listenbrainz", [] { withService([](MetadataService &s) { return s.listenBrainzSimilar(Artist); }); });
    flows.add("itunes songs", [] { withService([](MetadataService &s) { return s.searchItunesSongs(Artist); }); });
    flows.add("wikipedia", [] { withService([](MetadataService &s) { return s.artistSummary(Artist); }); });
    flows.add("cache file", [] {
        withService([](MetadataService &s) { return s.similarArtists(Artist); }, true);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    flows.run(FuzzChecks::bytes(data, size), [](const boost::json::value &value) {
        MetadataService::parseDeezerTracks(value);
        if (value.is_object())
            MetadataService::parseItunesTrack(value.get_object(), Artist);
    });
    return 0;
}
