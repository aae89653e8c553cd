/*
 * Ties one callback to the changed() signals of the store, its Spotify client and its account, and
 * cuts those ties again per receiver.
 */
#include "library_follow.h"

#include "app/store/app_store.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"

void LibraryFollow::follow(AppStore *store, QObject *receiver, const std::function<void()> &onChange)
{
    if (!store)
        return;
    // The receiver is the connection's context: once it is destroyed the callback no longer runs,
    // so it may capture the receiver.
    QObject::connect(store, &AppStore::changed, receiver, onChange);
    if (SpotifyClientInterface *client = store->spotifyClient())
        QObject::connect(client, &SpotifyClientInterface::changed, receiver, onChange);
    followAccount(store, receiver, onChange);
}

void LibraryFollow::followAccount(AppStore *store, QObject *receiver, const std::function<void()> &onChange)
{
    if (store && store->spotifyAccount())
        QObject::connect(store->spotifyAccount(), &SpotifyAccountInterface::changed, receiver, onChange);
}

void LibraryFollow::unfollow(AppStore *store, QObject *receiver)
{
    if (!store)
        return;
    // The null signal and slot match everything, so other connections from this sender to the
    // receiver end as well.
    QObject::disconnect(store, nullptr, receiver, nullptr);
    if (store->spotifyClient())
        QObject::disconnect(store->spotifyClient(), nullptr, receiver, nullptr);
    if (store->spotifyAccount())
        QObject::disconnect(store->spotifyAccount(), nullptr, receiver, nullptr);
}
