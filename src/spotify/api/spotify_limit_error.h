#pragma once

#include <exception>

// A listing refused the page size it was asked for; the caller asks again with a smaller one.
// Never shown: it carries no sentence.
class SpotifyLimitError : public std::exception
{
public:
    const char *what() const noexcept override { return "Spotify refused the page size"; }
};
