#pragma once

#include "core/records/artist.h"
#include "core/records/collection.h"
#include "core/records/track.h"

#include <QString>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <utility>

// Readers of the Web API's track, album, playlist and artist objects. They never fail on a
// missing or mistyped key: every field has a default, and only a track without an identity (or a
// local file, or a podcast episode) is dropped.

// None for a track without "id", for a local file and for anything whose "type" is not "track"
// (a podcast episode). `album` is the album answer the track came in (the tracks of an album
// answer carry no album of their own).
std::optional<Track> parseSpotifyTrack(const boost::json::object &track, const boost::json::object *album = nullptr);
// (artwork, artworkLarge) of an "images" value: the widest picture that fits in 320 pixels (else
// the widest), and the widest.
std::pair<QString, QString> pickArtwork(const boost::json::value *images);
Collection parseSpotifyCollection(const boost::json::object &collection, bool isAlbum);
// A description without markup tags and with the three escapes Spotify uses undone.
QString cleanDescription(const QString &description);
Artist parseSpotifyArtist(const boost::json::object &artist);
