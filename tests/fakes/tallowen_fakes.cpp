// Serves every fake web service on 127.0.0.1 and prints, one per line, the environment that points
// Tallowen at them (NAME=value), then "ready". Runs until it is stopped. Used by
// scripts/run --fake-services to see and hear the app work without the internet.

#include "support/fakes/audius/fake_audius.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });

    // Every fake service that exists, in start order.
    FakeAudius audius;

    const QList<std::pair<QString, QUrl>> environment{
        {FakeAudius::environmentVariable(), audius.baseUrl()},
    };
    for (const auto &[name, url] : environment)
        std::printf("%s=%s\n", qPrintable(name), url.toEncoded().constData());
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
