/*
 * Turns the following store's feed into card maps for QML and sends taps on to the app store or
 * the player. A changed signal from the following store runs rebuild(), which refills the cards
 * and emits changed(); the remaining properties read the store when asked. Keys of unseen items go
 * into a set that only grows, so a card keeps its new mark after the store has been told the feed
 * was seen. Card and avatar indexes are positions in the store's own lists, which is why both are
 * built in list order and without gaps.
 */
#include "ui/browse/following_feed_state.h"

#include "app/store/app_store.h"
#include "core/time/clock.h"
#include "player/player_interface.h"

#include <QLocale>
#include <QPointF>
#include <QTimer>

FollowingFeedState::FollowingFeedState(QObject *parent)
    : QObject(parent)
{
}

FollowingFeedState::~FollowingFeedState() = default;

void FollowingFeedState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // Without this the following store of the previous AppStore would go on triggering rebuilds
    // here.
    if (m_store)
        disconnect(m_store->followingStorePointer(), nullptr, this, nullptr);
    m_store = store;
    if (m_store && m_store->followingStorePointer())
        connect(m_store->followingStorePointer(), &FollowingStore::changed, this, &FollowingFeedState::rebuild);
    // Runs for a null store too: the cards are emptied and changed() goes out, which is also the
    // notification for the store property.
    rebuild();
}

QString FollowingFeedState::itemKey(const FeedItem &item)
{
    return item.entryId();
}

Track FollowingFeedState::displaySong(const FeedItem &item)
{
    // The song wins over the release here, whereas the card title in rebuild() takes the release
    // name first.
    if (item.track)
        return *item.track;
    Track song;
    if (item.release) {
        // The id is the release's, not a song's, so this Track serves for display; tapCard() opens
        // the release in this case and does not play it.
        song.id = item.release->id;
        song.title = item.release->name;
        song.artwork = item.release->artwork;
        song.artworkLarge = item.release->artworkLarge;
    }
    song.artist = item.artist.name;
    song.source = QStringLiteral("audius");
    return song;
}

QString FollowingFeedState::releaseKindLabel(const FeedItem &item)
{
    if (!item.release)
        return QStringLiteral("Single");
    const Collection &release = *item.release;
    // The track count separates the two: 3 tracks give "Single", 4 give "EP".
    if (release.albumType == QLatin1String("single"))
        return release.trackCount >= 4 ? QStringLiteral("EP") : QStringLiteral("Single");
    if (release.albumType == QLatin1String("compilation"))
        return QStringLiteral("Compilation");
    return release.isAlbum ? QStringLiteral("Album") : QStringLiteral("Playlist");
}

QString FollowingFeedState::feedAgeLabel(const QDateTime &date, const QDateTime &now)
{
    // Both moments are cut to local dates before subtracting, so an item from 23:50 reads
    // "Yesterday" at 00:10, after only 20 minutes.
    const QDate day = date.toLocalTime().date();
    const qint64 d = day.daysTo(now.toLocalTime().date());
    // Dates ahead of now give a negative difference and land here as well.
    if (d < 1)
        return QStringLiteral("Today");
    if (d == 1)
        return QStringLiteral("Yesterday");
    if (d <= 6)
        return QStringLiteral("%1 days ago").arg(d);
    // Days 7 to 27 become whole weeks, rounded down: 13 / 7 gives "1 week ago", 27 / 7 gives "3
    // weeks ago". From day 28 on the date itself is shown.
    if (d <= 27) {
        const qint64 weeks = d / 7;
        return QStringLiteral("%1 %2 ago").arg(weeks).arg(weeks == 1 ? QStringLiteral("week") : QStringLiteral("weeks"));
    }
    // The C locale keeps the month name English, like the other labels, whatever the system
    // language is.
    return QLocale::c().monthName(day.month(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(day.day());
}

bool FollowingFeedState::following() const
{
    // followingStore() is used as an object, so its pointer has to be checked first. The methods
    // that return early on following() rely on this check and do not repeat it.
    return m_store && m_store->followingStorePointer() && m_store->followingStore().artistCount() > 0;
}

QVariantList FollowingFeedState::avatars() const
{
    QVariantList list;
    if (!following())
        return list;
    const QList<FollowedArtist> &artists = m_store->followingStore().artists();
    for (qsizetype i = 0; i < artists.size() && i < ShownAvatars; ++i) {
        const FollowedArtist &artist = artists.at(i);
        // Trimming matters for the initial alone: leading blanks would otherwise become the
        // letter, and a blank name gives "?". The name itself is handed on unchanged.
        const QString name = artist.name.trimmed();
        list << QVariantMap{{QStringLiteral("id"), artist.id},
                            {QStringLiteral("name"), artist.name},
                            {QStringLiteral("picture"), artist.picture},
                            {QStringLiteral("source"), artist.source},
                            {QStringLiteral("initial"), name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper()}};
    }
    return list;
}

int FollowingFeedState::moreCount() const
{
    // With 9 artists and 6 faces shown this is 3; with 4 artists the difference is negative and
    // becomes 0.
    return following() ? qMax(0, m_store->followingStore().artistCount() - ShownAvatars) : 0;
}

QString FollowingFeedState::subtitle() const
{
    const int count = following() ? m_store->followingStore().artistCount() : 0;
    return QStringLiteral("The last three months from the %1 %2 you follow")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("artist") : QStringLiteral("artists"));
}

bool FollowingFeedState::busy() const
{
    return m_store && m_store->followingStorePointer() && m_store->followingStore().refreshing();
}

// Picks the text by precedence: a running refresh comes before the Spotify hint, and that before
// the plain message. The feed is not looked at, so a text comes back even while there are cards.
QString FollowingFeedState::notice() const
{
    if (!following())
        return QString();
    if (busy())
        return QStringLiteral("Looking for new releases\u2026");
    bool spotifyArtist = false;
    for (const FollowedArtist &artist : m_store->followingStore().artists())
        spotifyArtist = spotifyArtist || artist.source == QLatin1String("spotify");
    // One followed Spotify artist is enough for the hint, even if the others come from elsewhere.
    if (spotifyArtist && !m_store->spotifyUsable())
        return QStringLiteral("Link Spotify in Settings to see what\u2019s new from the Spotify artists you follow.");
    return QStringLiteral("Nothing new in the last three months. New releases will show up here.");
}

void FollowingFeedState::start()
{
    // The call waits for the event loop, so the store is checked again when it runs. Passing this
    // as context drops the call if the object is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_store && m_store->followingStorePointer())
            m_store->followingStore().startRefresh(false);
    });
}

void FollowingFeedState::rebuild()
{
    m_cards.clear();
    if (following()) {
        const FollowingStore &store = m_store->followingStore();
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_store->clock().nowMs());
        bool anyFresh = false;
        // Unseen keys are copied into m_freshKeys because isNew below reads that set and not
        // seen(), which moves on once the feed is marked.
        for (const FeedItem &item : store.feed()) {
            if (!store.seen().contains(itemKey(item))) {
                m_freshKeys.insert(itemKey(item));
                anyFresh = true;
            }
        }
        // Each feed item gives exactly one card, even without a title, since tapCard() uses the
        // card index directly on the feed.
        for (qsizetype i = 0; i < store.feed().size(); ++i) {
            const FeedItem &item = store.feed().at(i);
            const bool isNew = m_freshKeys.contains(itemKey(item));
            const QString title = item.release ? item.release->name : (item.track ? item.track->title : QString());
            m_cards << QVariantMap{{QStringLiteral("key"), itemKey(item)},
                                   {QStringLiteral("title"), title},
                                   {QStringLiteral("kindLine"), releaseKindLabel(item) + QStringLiteral(" \u00B7 ") + item.artist.name},
                                   {QStringLiteral("age"), feedAgeLabel(item.date, now)},
                                   {QStringLiteral("isNew"), isNew},
                                   {QStringLiteral("isRelease"), bool(item.release)},
                                   {QStringLiteral("song"), QVariant::fromValue(displaySong(item))}};
        }
        // The feed counts as shown once it has been drawn.
        if (anyFresh && !m_markPending) {
            // Several rebuilds before the event loop turns share one pending call. The flag is
            // cleared before markFeedSeen(), so a rebuild caused by that call can queue another.
            // Deferring also keeps the store from being modified while its feed is still being
            // read here.
            m_markPending = true;
            QTimer::singleShot(0, this, [this] {
                m_markPending = false;
                if (m_store && m_store->followingStorePointer())
                    m_store->followingStore().markFeedSeen();
            });
        }
    }
    Q_EMIT changed();
}

QList<Track> FollowingFeedState::songQueue() const
{
    QList<Track> queue;
    if (!following())
        return queue;
    for (const FeedItem &item : m_store->followingStore().feed()) {
        // An item with both a song and a release is left out, in step with tapCard(), which opens
        // the release for it.
        if (item.track && !item.release)
            queue << *item.track;
    }
    return queue;
}

void FollowingFeedState::tapCard(int index, const QVariant &origin)
{
    if (!following() || index < 0 || index >= m_store->followingStore().feed().size())
        return;
    // A copy, so the item stays valid if opening or playing changes the feed.
    const FeedItem item = m_store->followingStore().feed().at(index);
    if (item.release) {
        m_store->openRelease(*item.release, origin);
        return;
    }
    if (!item.track)
        return;
    PlayerInterface *player = m_store->player();
    if (!player)
        return;
    // A tap on the song that is already current pauses or resumes it and leaves the queue alone.
    if (player->isCurrentTrack(*item.track)) {
        player->togglePlay();
        return;
    }
    // The feed index cannot be used as the queue position because releases are skipped: in
    // release, song, release, song, a tap on index 3 is position 1. With a repeated id the first
    // match counts.
    const QList<Track> queue = songQueue();
    const int position = int(std::find_if(queue.begin(), queue.end(), [&](const Track &song) { return song.id == item.track->id; })
                             - queue.begin());
    player->play(*item.track, queue, qBound(0, position, int(queue.size()) - 1));
}

void FollowingFeedState::openArtist(int index, const QVariant &colour, const QVariant &origin)
{
    if (!following() || index < 0 || index >= m_store->followingStore().artists().size())
        return;
    // The index counts in the full artist list, which avatars() follows from its start, so a
    // face's index fits here unchanged.
    const FollowedArtist artist = m_store->followingStore().artists().at(index);
    m_store->openArtist(artist.id, colour, origin, artist.name, artist.source);
}
