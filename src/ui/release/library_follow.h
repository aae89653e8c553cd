#pragma once

#include <QObject>

#include <functional>

class AppStore;

// How the library screens' models follow what they show: the store, the Spotify link and the
// Spotify library. Each change calls back on the receiver, and goes with it.
class LibraryFollow
{
public:
    // Every change of the store, the Spotify link or the Spotify library.
    static void follow(AppStore *store, QObject *receiver, const std::function<void()> &onChange);
    // Every change of the Spotify link only.
    static void followAccount(AppStore *store, QObject *receiver, const std::function<void()> &onChange);
    // Ends both for the receiver.
    static void unfollow(AppStore *store, QObject *receiver);
};
