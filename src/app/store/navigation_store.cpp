/*
 * Keeps track of where the user is: a page, a stack of artists and releases opened over it, the
 * Now playing overlay and the search query. Methods that navigate take a snapshot, change the
 * fields and hand the snapshot to announceSince(), which emits a signal for each part that differs
 * and then navigated() once. Listeners therefore hear of a step only after all its fields are set.
 */
#include "app/store/navigation_store.h"

NavigationStore::NavigationStore(AppPage startPage, SongLoaded songLoaded, QObject *parent)
    : QObject(parent)
    , m_songLoaded(std::move(songLoaded))
    , m_page(startPage)
{
}

// Stack entries are reduced to their keys, so two stacks count as equal when their keys match,
// whatever colour or name the entries carry.
NavigationStore::Snapshot NavigationStore::snapshot() const
{
    QStringList keys;
    keys.reserve(m_navStack.size());
    for (const NavEntry &entry : m_navStack)
        keys.append(navEntryKey(entry));
    return {m_page, m_navKind, keys, m_transitionOrigin, m_backColour, m_nowPlayingOpen, m_query};
}

// Must be called after the last field was changed. If nothing differs, navigated() is not emitted
// either.
void NavigationStore::announceSince(const Snapshot &before)
{
    bool any = false;
    auto announce = [&any](bool differs, auto emitter) {
        if (differs) {
            any = true;
            emitter();
        }
    };
    announce(before.page != m_page, [this] { Q_EMIT pageChanged(); });
    announce(before.kind != m_navKind, [this] { Q_EMIT navKindChanged(); });
    announce(before.keys != snapshot().keys, [this] { Q_EMIT navStackChanged(); });
    announce(before.origin != m_transitionOrigin, [this] { Q_EMIT transitionOriginChanged(); });
    announce(before.backColour != m_backColour, [this] { Q_EMIT backColourChanged(); });
    announce(before.nowPlayingOpen != m_nowPlayingOpen, [this] { Q_EMIT nowPlayingOpenChanged(); });
    announce(before.query != m_query, [this] { Q_EMIT queryChanged(); });
    if (any)
        Q_EMIT navigated();
}

// Emits nothing itself; the caller needs a snapshot from before this call.
void NavigationStore::clearStackForPage()
{
    m_navStack.clear();
    m_navKind = NavKind::Page;
}

void NavigationStore::showPage(AppPage page, std::optional<QPointF> origin)
{
    const Snapshot before = snapshot();
    m_nowPlayingOpen = false;
    // The same page with nothing over it: only a closed overlay is a change.
    if (page != m_page || !m_navStack.isEmpty()) {
        // Choosing the current page while an artist is open over it also lands here: the stack
        // empties, but pageChanged() stays quiet because the page is the same.
        clearStackForPage();
        m_transitionOrigin = origin;
        m_page = page;
        // The query belongs to Explore and is dropped on the way to another page.
        if (page != AppPage::Explore)
            m_query.clear();
    }
    announceSince(before);
}

void NavigationStore::openArtist(const QString &id, std::optional<QColor> colour, std::optional<QPointF> origin,
                                 const QString &name, const QString &source)
{
    if (id.isEmpty())
        return;
    ArtistNavEntry entry{id, name, colour, source};
    // Only the top entry is compared, so a second click on the same artist adds nothing, while
    // going from A to B and on to A again gives three entries.
    if (!m_navStack.isEmpty() && navEntryKey(m_navStack.last()) == entry.key())
        return;
    const Snapshot before = snapshot();
    m_navStack.append(entry);
    m_transitionOrigin = origin;
    m_navKind = NavKind::OpenArtist;
    announceSince(before);
}

void NavigationStore::openRelease(const Collection &collection, std::optional<QPointF> origin)
{
    ReleaseNavEntry entry{collection};
    if (!m_navStack.isEmpty() && navEntryKey(m_navStack.last()) == entry.key())
        return;
    const Snapshot before = snapshot();
    m_navStack.append(entry);
    m_transitionOrigin = origin;
    m_navKind = NavKind::OpenRelease;
    announceSince(before);
}

// Undoes one layer per call, the overlay before the stack, and answers false when only the page is
// left, so the caller can tell that nothing was there to go back from.
bool NavigationStore::goBack(std::optional<QPointF> origin)
{
    if (m_nowPlayingOpen) {
        closeNowPlaying();
        return true;
    }
    if (m_navStack.isEmpty())
        return false;
    const Snapshot before = snapshot();
    // Taken by value, as the entry leaves the stack while its colour is still needed below.
    const NavEntry top = m_navStack.takeLast();
    m_transitionOrigin = origin;
    if (const auto *artist = std::get_if<ArtistNavEntry>(&top)) {
        m_navKind = NavKind::BackFromArtist;
        // Set only when leaving an artist; going back from a release keeps the previous colour.
        m_backColour = artist->colour;
    } else {
        m_navKind = NavKind::BackFromRelease;
    }
    announceSince(before);
    return true;
}

void NavigationStore::openNowPlaying()
{
    // Without a songLoaded callback the overlay may open; with one, it must answer true.
    if (m_nowPlayingOpen || (m_songLoaded && !m_songLoaded()))
        return;
    const Snapshot before = snapshot();
    m_nowPlayingOpen = true;
    announceSince(before);
}

void NavigationStore::closeNowPlaying()
{
    if (!m_nowPlayingOpen)
        return;
    const Snapshot before = snapshot();
    m_nowPlayingOpen = false;
    announceSince(before);
}

void NavigationStore::showSearch(const QString &query)
{
    const Snapshot before = snapshot();
    m_query = query;
    // A new query typed on a bare Explore page skips this, so kind and origin stay and only
    // queryChanged() and navigated() are emitted. Otherwise the stack is cleared, and the origin
    // of an earlier step must not be used for this one.
    if (!m_navStack.isEmpty() || m_page != AppPage::Explore) {
        clearStackForPage();
        m_transitionOrigin.reset();
    }
    m_page = AppPage::Explore;
    announceSince(before);
}
