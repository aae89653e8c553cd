#pragma once

// Shared by the benchmarks that run the store with no services at all: every service address
// points at a closed loopback port, so nothing reaches the internet.

#include <QByteArray>

namespace BenchOffline {

inline void pointEveryServiceNowhere()
{
    for (const char *service : {"LRCLIB", "AUDIUS", "SPOTIFY_API", "SPOTIFY_ACCOUNTS", "DEEZER", "MUSICBRAINZ", "LISTENBRAINZ",
                                "WIKIPEDIA", "ITUNES", "ITUNES_FEEDS", "APPLE_RSS", "SPOTIFY_CHARTS", "ACCOUNT", "EMAILJS", "BREACH"})
        qputenv(QByteArray("TALLOWEN_") + service + "_URL", "http://127.0.0.1:9");
}

} // namespace BenchOffline
