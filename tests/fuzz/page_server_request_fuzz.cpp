// The web player's page server on any request a local process sends. "{host}", "{token}" and
// "{launch}" in the input stand for the server's own host, the page's path token and the launch
// token, so the fuzzer reaches every page as the browser does; the reports (ready, state,
// progress, log lines, errors) then move the server's state, and the estimate stays sane.

#include "fuzz_checks.h"
#include "fuzz_process.h"
#include "raw_exchange.h"

#include "spotify/webplayer/player_log.h"
#include "spotify/webplayer/player_page_server.h"
#include "spotify/webplayer/web_player_settings.h"

#include <QDir>

namespace {

QCoro::Task<std::optional<QString>> pageToken()
{
    co_return QStringLiteral("fuzz-page-access");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    QByteArray input = FuzzChecks::bytes(data, size);

    PlayerLog log(FuzzProcess::path(QStringLiteral("player.log")), FuzzProcess::clock());
    PlayerPageServer server(WebPlayerSettings::fromEnvironment(), log, FuzzProcess::clock(), pageToken, [] {});
    if (!server.startPageServer()) {
        std::fprintf(stderr, "page_server_request: could not listen\n");
        std::abort();
    }
    const PlayerPageServer::ReadyWait wait = server.beginReadyWait();
    const QString launchPath = server.launchUrl().path();
    input.replace("{host}", "127.0.0.1:" + QByteArray::number(server.pageUrl().port()));
    input.replace("{token}", server.pathToken().toLatin1());
    input.replace("{launch}", launchPath.mid(launchPath.lastIndexOf(QLatin1Char('/')) + 1).toLatin1());

    rawExchange(quint16(server.pageUrl().port()), requestChunks(input));

    const PlayerPageServer::Estimate &estimate = server.estimate();
    require(estimate.durationMs >= 0, "page_server_request", "a negative duration");
    require(server.volume() >= 0.0 && server.volume() <= 1.0, "page_server_request", "a volume outside 0 to 1");
    if (const std::optional<QString> device = server.deviceId())
        require(!device->isEmpty(), "page_server_request", "an empty device id");
    server.shutdown();
    return 0;
}
