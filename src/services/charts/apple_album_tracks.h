#pragma once

#include "core/records/track.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <boost/json/object.hpp>

class AudiusClient;

// The songs of an Apple album, by its key "<country>:<album id>" (FreshDrop::appleAlbumKey, or
// the id of a Collection whose source is "apple"), from the iTunes lookup service. A key that is
// not a two-letter country and a numeric id is never sent; every failure gives an empty list.
QCoro::Task<QList<Track>> fetchAppleAlbumTracks(AudiusClient &webClient, QString albumKey, QString label = QString());

// The lookup answer's songs, by disc and then track number, as catalogue-only tracks.
QList<Track> parseAppleAlbumTracks(const boost::json::object &lookup, const QString &label);
