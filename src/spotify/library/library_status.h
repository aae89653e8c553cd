#pragma once

#include <QString>

// The load state of the user's Spotify library.
enum class LibraryStatus {
    idle,
    loading,
    ready,
    error,
};

// "LibraryStatus." followed by the value's name.
QString libraryStatusText(LibraryStatus status);
