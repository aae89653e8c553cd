// The on-device work behind the stats page and the lyrics view: computeListeningStats over a full
// history of 400 listens, and parseLrc plus romanisation of a 120-line Hindi song. Median of 200.

#include "services/lyrics/indic_romanizer.h"
#include "services/lyrics/lrc_parser.h"
#include "services/stats/listening_stats.h"

#include <QElapsedTimer>

#include <algorithm>
#include "bench_stats.h"

#include <cstdio>
#include <vector>

// Both inputs are built before any timing starts, so the medians cover just the calls inside the
// two lambdas. Apart from the current time, the inputs depend on the loop indices alone, which
// keeps runs comparable.
int main()
{
    QList<ListenEvent> history;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 400; ++i) {
        // Songs repeat every 120 listens, artists every 37 and genres every 9, so there are
        // repeats to add up: listens 0 and 120 share song 0 but carry artists 0 and 9.
        ListenEvent listen;
        listen.track.id = QString::number(i % 120);
        listen.track.title = QStringLiteral("Song %1").arg(i % 120);
        listen.track.artist = QStringLiteral("Artist %1 feat. Guest").arg(i % 37);
        listen.track.genre = QStringLiteral("Genre %1").arg(i % 9);
        listen.track.duration = 200;
        // Newest first, 90 minutes apart: the last entry lies 399 * 90 minutes, just under 25
        // days, before now.
        listen.at = now.addSecs(-i * 5400);
        // Stays between 30,000 and 199,999 ms, below the 200 s duration; listen 1 gets 37,919.
        listen.ms = 30000 + (i * 7919) % 170000;
        listen.end = i % 3 == 0;
        history.append(listen);
    }

    // Devanagari lines of a few words each, as a synced song would have them.
    const QString words[] = {
        QString::fromUtf8("\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87"),
        QString::fromUtf8("\xe0\xa4\x9c\xe0\xa4\xbc\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa4\x97\xe0\xa5\x80"),
        QString::fromUtf8("\xe0\xa4\xa6\xe0\xa4\xbf\xe0\xa4\xb2"),
        QString::fromUtf8("\xe0\xa4\xb9\xe0\xa5\x88\xe0\xa4\x82"),
    };
    QString lrc;
    for (int line = 0; line < 120; ++line) {
        lrc += QStringLiteral("[%1:%2.%3]").arg(line / 30, 2, 10, QLatin1Char('0')).arg((line * 2) % 60, 2, 10, QLatin1Char('0')).arg(line % 100, 2, 10, QLatin1Char('0'));
        for (int w = 0; w < 6; ++w)
            lrc += words[(line + w) % 4] + QLatin1Char(' ');
        lrc += QLatin1Char('\n');
    }

    // Volatile, so the compiler can't drop calls whose results nothing else reads.
    volatile double sink = 0;
    const double stats = BenchStats::medianMicroseconds(200, [&] {
        sink = sink + computeListeningStats(history, StatsPeriod::All, now).minutes;
    });
    const double lyrics = BenchStats::medianMicroseconds(200, [&] {
        const LyricLines lines = parseLrc(lrc);
        qsizetype total = 0;
        for (const LyricLine &line : lines)
            total += romanizeIndicLine(line.text).size();
        sink = sink + double(total);
    });
    std::printf("listening: computeListeningStats over 400 listens, median of 200: %.1f us\n", stats);
    std::printf("listening: parseLrc + romanisation of a 120-line song, median of 200: %.1f us\n", lyrics);
    return 0;
}
