// Audius answers: each operation of the Audius client answered with the input, and the client's
// readers on each object of the answer and of its "data".

#include "answer_server.h"
#include "fuzz_checks.h"
#include "fuzz_flows.h"
#include "fuzz_process.h"

#include "services/audius/audius_client.h"

namespace {

// Set once in LLVMFuzzerInitialize and never deleted, so it outlives every registered flow; as a
// global it needs no capture in their lambdas.
AudiusClient *client = nullptr;
FuzzFlows flows;

// What the readers return is dropped: this only shows that they get through any object. For
// {"data":[{"id":"a"},7]} they run on the outer object and on {"id":"a"}, and 7 is skipped.
void readObjects(const boost::json::value &value)
{
    // All three readers get the same object whatever it describes, so each also meets fields that
    // are absent or meant for another kind.
    const auto read = [](const boost::json::object &object) {
        AudiusClient::parseAudiusTrack(object);
        AudiusClient::parseAudiusCollection(object);
        AudiusClient::parseAudiusArtist(object);
    };
    // get_object() does not check the kind itself, so each call needs an is_object() test before
    // it.
    if (!value.is_object())
        return;
    read(value.get_object());
    const boost::json::value *data = value.get_object().if_contains("data");
    if (data && data->is_object())
        read(data->get_object());
    if (data && data->is_array()) {
        for (const boost::json::value &element : data->get_array()) {
            if (element.is_object())
                read(element.get_object());
        }
    }
}

} // namespace

// libFuzzer calls this once before the first input, so the flows are registered once and reused
// for every input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    FuzzProcess::answerServer();
    // One client for the run, as the app has: it keeps no memory between requests.
    client = new AudiusClient(FuzzProcess::clock());
    // Captured by value below, because the lambdas run after this function has returned.
    const QString user = QStringLiteral("nV3kq");
    flows.add("search", [] { FuzzProcess::settle(client->searchAudiusTracks(QStringLiteral("night drive"), 10)); });
    flows.add("trending", [] {
        FuzzProcess::settle(client->fetchAudiusTrending(10, QStringLiteral("week"), QStringLiteral("Electronic")));
    });
    flows.add("user tracks", [user] { FuzzProcess::settle(client->fetchAudiusUserTracks(user)); });
    flows.add("playlist tracks", [] { FuzzProcess::settle(client->fetchAudiusPlaylistTracks(QStringLiteral("PlN2y"))); });
    flows.add("artist", [user] { FuzzProcess::settle(client->fetchAudiusArtist(user)); });
    flows.add("collections", [user] { FuzzProcess::settle(client->fetchAudiusUserCollections(user)); });
    flows.add("related users", [user] { FuzzProcess::settle(client->fetchAudiusRelatedUsers(user)); });
    flows.add("related artists", [user] { FuzzProcess::settle(client->fetchAudiusRelatedArtists(user)); });
    flows.add("artist tracks", [user] { FuzzProcess::settle(client->fetchAudiusArtistTracks(user)); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    flows.run(FuzzChecks::bytes(data, size), readObjects);
    return 0;
}
