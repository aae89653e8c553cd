#pragma once

#include <boost/json/object.hpp>

class FollowingStore;
class LibraryStore;
class SettingsStore;

// The library as one JSON document, the form it travels in between PCs: likes, hidden likes,
// songs marked "Not interested", pins, folders and followed artists. The listening history stays
// on each PC.
class LibrarySnapshot
{
public:
    LibrarySnapshot(LibraryStore &library, SettingsStore &settings, FollowingStore &following);

    boost::json::object build() const;
    // Replaces exactly those parts with the snapshot's (a missing key counts as empty); throws
    // when the files could not be written.
    void apply(const boost::json::object &snapshot);

private:
    LibraryStore &m_library;
    SettingsStore &m_settings;
    FollowingStore &m_following;
};
