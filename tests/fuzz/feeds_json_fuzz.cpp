// Apple's feeds: the albums charts behind the fresh-drops ticker (RSS v2 and the legacy iTunes
// feed), the iTunes lookup of an album's songs, the ticker's cache file fresh_drops.json, and the
// legacy feeds' and the lookup's readers on the input itself.

#include "answer_server.h"
#include "fuzz_checks.h"
#include "fuzz_flows.h"
#include "fuzz_process.h"

#include "core/appdata/json_files.h"
#include "services/audius/audius_client.h"
#include "services/charts/apple_album_tracks.h"
#include "services/charts/chart_feeds.h"
#include "services/charts/fresh_drops_loader.h"

namespace {

AudiusClient *webClient = nullptr;
FuzzFlows flows;

// The ticker of the Explore page, as far as the loader sees it.
class Ticker : public FreshDropsView
{
public:
    bool isShown() const override { return true; }
    QList<FreshDrop> items() const override { return m_items; }
    void showItems(const QList<FreshDrop> &items) override { m_items = items; }
    bool isRotating() const override { return m_rotating; }
    void startRotation() override { m_rotating = true; }

private:
    QList<FreshDrop> m_items;
    bool m_rotating = false;
};

void albums(const QString &code)
{
    FreshDropsLoader loader(FuzzProcess::freshDataFolder(), *webClient, FuzzProcess::clock());
    FuzzProcess::settle(loader.fetchCountryTopAlbums(code));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    FuzzProcess::answerServer();
    webClient = new AudiusClient(FuzzProcess::clock());
    flows.add("albums in", [] { albums(QStringLiteral("in")); });
    flows.add("albums us", [] { albums(QStringLiteral("us")); });
    flows.add("new albums", [] {
        FreshDropsLoader loader(FuzzProcess::freshDataFolder(), *webClient, FuzzProcess::clock());
        Ticker ticker;
        FuzzProcess::settle(loader.loadFreshDrops(&ticker));
        // What it saved, as the next start reads it.
        loader.loadCachedFreshDrops();
    });
    flows.add("album tracks", [] {
        FuzzProcess::settle(fetchAppleAlbumTracks(*webClient, QStringLiteral("us:1440857781"), QStringLiteral("Fresh drop")));
    });
    flows.add("cache file", [] {
        const AppDataFolder folder = FuzzProcess::freshDataFolder();
        FuzzProcess::writeFile(folder.file(FreshDropsLoader::fileName()), flows.answer());
        FreshDropsLoader loader(folder, *webClient, FuzzProcess::clock());
        const QList<FreshDrop> drops = loader.loadCachedFreshDrops();
        for (const FreshDrop &drop : drops)
            drop.appleAlbumKey();
        loader.mixInQuotes(drops);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    flows.run(FuzzChecks::bytes(data, size), [](const boost::json::value &value) {
        if (!value.is_object())
            return;
        // (The songs feeds are the charts target's.)
        const boost::json::object &object = value.get_object();
        for (const boost::json::value &entry : ChartFeeds::legacyEntries(object)) {
            if (entry.is_object()) {
                ChartFeeds::legacyImage(entry.get_object());
                ChartFeeds::legacyLabel(entry.get_object(), "im:name");
            }
        }
        parseAppleAlbumTracks(object, QStringLiteral("Fresh drop"));
        FreshDrop::fromJson(object);
    });
    return 0;
}
