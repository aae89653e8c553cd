#pragma once

#include <stdexcept>

// The Web API answered 404 for the device a request named: it no longer knows it.
class SpotifyDeviceNotFound : public std::runtime_error
{
public:
    SpotifyDeviceNotFound() : std::runtime_error("Spotify device not found") {}
};
