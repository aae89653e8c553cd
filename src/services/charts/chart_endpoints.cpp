/*
 * Pairs the name of each chart feed's override with its default address and leaves the choice
 * between the two to Endpoints::base, asked anew on each call.
 */
#include "services/charts/chart_endpoints.h"

#include "core/net/endpoints.h"

QUrl ChartEndpoints::spotifyCharts()
{
    return Endpoints::base(QStringLiteral("SPOTIFY_CHARTS"), QUrl(QStringLiteral("https://charts-spotify-com-service.spotify.com")));
}

QUrl ChartEndpoints::appleRss()
{
    return Endpoints::base(QStringLiteral("APPLE_RSS"), QUrl(QStringLiteral("https://rss.applemarketingtools.com")));
}

QUrl ChartEndpoints::itunes()
{
    return Endpoints::base(QStringLiteral("ITUNES_FEEDS"), QUrl(QStringLiteral("https://itunes.apple.com")));
}
