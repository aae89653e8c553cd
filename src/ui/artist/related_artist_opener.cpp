/*
 * A suggestion with an id goes to the store within the call; a bare name starts a coroutine that
 * ends in openArtist() or runSearch(). The coroutine holds the store and the card as QPointers,
 * since either may be destroyed while the lookup runs.
 */
#include "ui/artist/related_artist_opener.h"

#include "app/store/app_store.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/kit/env/ui_task_guard.h"

#include <optional>

RelatedArtistOpener::RelatedArtistOpener(QObject *parent)
    : ArtistCardAction(parent)
{
}

void RelatedArtistOpener::open(const QString &name, const QString &id, const QString &source, const QColor &colour,
                               const QVariant &origin)
{
    // This stands before the id is looked at, so during a lookup even a suggestion with an id
    // opens nothing.
    if (!store() || busy())
        return;
    if (!id.isEmpty()) {
        store()->openArtist(id, QVariant(colour), origin, name, source);
        return;
    }
    if (begin())
        UiTaskGuard::start(findAndOpen(this, store(), name, colour, origin), QStringLiteral("Opening a suggested artist"));
}

QCoro::Task<void> RelatedArtistOpener::findAndOpen(QPointer<RelatedArtistOpener> self, QPointer<AppStore> store,
                                                   QString name, QColor colour, QVariant origin)
{
    // Whatever happens below, the card stops being busy when it is still there.
    const BusyScope busy(self.data());

    std::optional<Artist> found;
    if (store && store->spotifyUsable() && store->spotifyClient()) {
        try {
            found = co_await store->spotifyClient()->findArtist(name);
        } catch (...) {
            found.reset();
        }
    }
    // Both ways on from here need the store, which may have gone during the lookup.
    if (!store)
        co_return;
    if (found && !found->id.isEmpty()) {
        store->openArtist(found->id, QVariant(colour), origin, found->name, QStringLiteral("spotify"));
        co_return;
    }
    store->runSearch(name, false);
}
