#pragma once

#include <QUrl>

// Base addresses of the chart feeds; each can be pointed at a fake with TALLOWEN_<NAME>_URL.
class ChartEndpoints
{
public:
    // Spotify's public charts service (TALLOWEN_SPOTIFY_CHARTS_URL).
    static QUrl spotifyCharts();
    // Apple's RSS v2 feed service (TALLOWEN_APPLE_RSS_URL).
    static QUrl appleRss();
    // The iTunes host for the legacy RSS feeds and the lookup service (TALLOWEN_ITUNES_FEEDS_URL;
    // the search of the metadata service has its own variable, so each can have its own fake).
    static QUrl itunes();
};
