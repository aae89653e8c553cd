// The protected JSON store on the files that grow largest: a full 400-listen history.json and a
// 5,000-song likes.json, each written and read back through the protector. Fifty runs each; the
// medians are printed.

#include "bench_tracks.h"

#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "core/records/listen_event.h"
#include "core/records/track.h"
#include "platform/protect/data_protector.h"

#include "support/temp_app_data.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

boost::json::object history()
{
    boost::json::array events;
    for (int i = 0; i < 400; ++i) {
        ListenEvent event;
        event.track = BenchTracks::sample(i);
        event.at = QDateTime::fromMSecsSinceEpoch(1'767'000'000'000 + qint64(i) * 240'000);
        event.ms = 150'000 + i;
        event.end = i % 4 != 0;
        events.push_back(event.toJson());
    }
    return {{"events", std::move(events)}, {"since_mix", 3}};
}

boost::json::object likes()
{
    boost::json::array liked;
    for (int i = 0; i < 5000; ++i)
        liked.push_back(BenchTracks::sample(i).toJson());
    return {{"liked", std::move(liked)}, {"hidden_likes", boost::json::array{}}};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void measure(const AppDataFolder &folder, const QString &name, const boost::json::object &content)
{
    constexpr int Runs = 50;
    std::vector<double> writeMs;
    std::vector<double> readMs;
    size_t keys = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        writeJsonFile(folder, name, content);
        writeMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const boost::json::object back = readJsonFile(folder, name);
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        keys = back.size();
    }
    const qint64 bytes = QFileInfo(folder.file(name)).size();
    std::printf("%-13s %8lld bytes  write median %7.2f ms  read median %7.2f ms  (%zu keys read back, %d runs)\n",
                qPrintable(name), static_cast<long long>(bytes), median(writeMs), median(readMs), keys, Runs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TempAppData appData;
    const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
    if (!folder.protector() || !folder.protector()->hasKey()) {
        std::fprintf(stderr, "no protection key could be made\n");
        return 1;
    }
    measure(folder, QStringLiteral("history.json"), history());
    measure(folder, QStringLiteral("likes.json"), likes());
    return 0;
}
