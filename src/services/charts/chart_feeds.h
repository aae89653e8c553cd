#pragma once

#include "core/records/track.h"
#include "services/charts/country_chart.h"

#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <functional>

// The readers of the chart feeds: Spotify's public chart, Apple's RSS v2 songs feed and the
// legacy iTunes RSS feed. Every reader takes hostile input: wrong types read as missing.
namespace ChartFeeds {

// The 24 countries, in the order of the page and of the Mix's interleaving.
const QList<ChartCountry> &countries();

// The Spotify chart's songs; `onChartWeek` receives a non-empty "latestDate".
QList<Track> parseSpotifyChart(const boost::json::object &chart, const std::function<void(const QString &)> &onChartWeek);
// The songs of an RSS v2 object {"feed": {"results": [...]}}.
QList<Track> parseAppleSongsFeed(const boost::json::object &feed, const QString &code, const QString &name);
// A legacy iTunes RSS object in the RSS v2 shape.
boost::json::object convertItunesSongsFeed(const boost::json::object &legacy);

// The legacy feeds' image address at 100 x 100 (AppleArtwork::resized), always ending ".jpg".
QString legacyArtwork100(const QString &url);
// A legacy feed's "entry": a list, or one map taken as a list of one, else nothing.
boost::json::array legacyEntries(const boost::json::object &legacy);
// The "label" of a legacy member ({"label": text}), else empty.
QString legacyLabel(const boost::json::object &entry, std::string_view key);
// The "label" of the last "im:image" element at 100 x 100, else empty.
QString legacyImage(const boost::json::object &entry);

} // namespace ChartFeeds
