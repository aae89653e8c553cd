#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <string>

// The items of `first` and then of `second`, keeping only the first item of each key.
boost::json::array unionBy(const boost::json::array &first, const boost::json::array &second,
                           const std::function<std::string(const boost::json::value &)> &key);

// The union of two library snapshots, the local one first: nothing is removed and the local
// side wins ties and comes first.
boost::json::object mergeLibrarySnapshots(const boost::json::object &local, const boost::json::object &remote);

// A snapshot as it came from the server holds the library's keys with their JSON types. A
// damaged row (another type, or none of the keys) is refused, never read as an empty library.
bool isLibrarySnapshot(const boost::json::value &data);
