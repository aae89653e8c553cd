#pragma once

#include <QtGlobal>

// Every wait of the charts load, on the service's Clock. Tests shorten or lengthen them; the app
// uses these defaults.
struct ChartsTimings {
    // A refresh without force does nothing this long after the last load.
    qint64 freshForMs = 600'000;
    // The Spotify chart request as a whole, wherever it is waited for.
    qint64 spotifyCapMs = 40'000;
    // The Spotify response itself (its own client: connection, answer and body).
    qint64 spotifyResponseMs = 20'000;
    // How long the first pass waits for Spotify when no usable cache stands in.
    qint64 spotifyFirstPassWaitMs = 8'000;
    // How long the first pass waits for a country without a usable cache.
    qint64 countryFirstPassWaitMs = 5'000;
    qint64 audiusCapMs = 12'000;
    // The Apple RSS v2 songs feed before the legacy iTunes feed is tried.
    qint64 appleFeedCapMs = 8'000;
    // Before the second attempt for India and the US.
    qint64 secondAttemptDelayMs = 15'000;
};
