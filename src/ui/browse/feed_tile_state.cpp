/*
 * Keeps a tile's song and play state in step with a song list, an index and a player. A change of
 * list, its contents or the index leads to readTrack, and a change of player, its song or its
 * state leads to readPlayState. Both compare with the stored answer and emit only on a difference.
 * readTrack goes on to readPlayState when the song changed, since the play state depends on it.
 */
#include "ui/browse/feed_tile_state.h"

#include "player/player_interface.h"
#include "ui/browse/feed_list.h"
#include "ui/kit/env/ui_task_guard.h"
#include "ui/kit/text/text_formats.h"

FeedTileState::FeedTileState(QObject *parent)
    : QObject(parent)
{
}

PlayerInterface *FeedTileState::player() const
{
    return m_player;
}

void FeedTileState::setPlayer(PlayerInterface *player)
{
    if (player == m_player)
        return;
    // The old player is disconnected first, or its signals would go on triggering reads for this
    // tile.
    disconnect(m_songConnection);
    disconnect(m_stateConnection);
    m_player = player;
    if (player) {
        m_songConnection = connect(player, &PlayerInterface::currentTrackChanged, this, &FeedTileState::readPlayState);
        m_stateConnection = connect(player, &PlayerInterface::stateChanged, this, &FeedTileState::readPlayState);
    }
    Q_EMIT playerChanged();
    readPlayState();
}

FeedList *FeedTileState::items() const
{
    return m_items;
}

void FeedTileState::setItems(FeedList *items)
{
    if (items == m_items)
        return;
    disconnect(m_itemsConnection);
    m_items = items;
    if (items)
        m_itemsConnection = connect(items, &FeedList::tracksChanged, this, &FeedTileState::readTrack);
    Q_EMIT itemsChanged();
    readTrack();
}

void FeedTileState::setIndex(int index)
{
    if (index == m_index)
        return;
    // rank follows indexChanged, while the song's texts wait for trackChanged, which comes only if
    // the new index holds a different song.
    m_index = index;
    Q_EMIT indexChanged();
    readTrack();
}

QString FeedTileState::title() const
{
    return TextFormats::stripFeaturing(m_track.title);
}

QString FeedTileState::timeText() const
{
    return timeTextOf(m_track);
}

QString FeedTileState::timeTextOf(const Track &track)
{
    if (track.duration <= 0)
        return {};
    QString text = TextFormats::formatTrackTime(double(track.duration));
    if (track.plays > 0)
        text += QStringLiteral("  \u00B7  ") + TextFormats::abbreviatedCount(track.plays) + QStringLiteral(" plays");
    return text;
}

QString FeedTileState::accessibleName() const
{
    if (!valid())
        return {};
    const QString name = title();
    return m_track.artist.isEmpty() ? name : name + QStringLiteral(", ") + m_track.artist;
}

QString FeedTileState::accessibleDescription() const
{
    // Playing implies current, so it is tested first; current alone then means paused.
    if (m_playing)
        return QStringLiteral("Playing");
    return m_current ? QStringLiteral("Paused") : QString();
}

void FeedTileState::activate()
{
    if (!m_player || !m_items || !valid())
        return;
    if (m_player->isCurrentTrack(m_track)) {
        m_player->togglePlay();
        return;
    }
    // The whole list goes along with the index, so the player has the songs around this one too.
    UiTaskGuard::start(m_player->play(m_track, m_items->tracks(), m_index), QStringLiteral("Playing a song"));
}

void FeedTileState::readTrack()
{
    // Without a list, or with an index outside it, the track is empty and valid() turns false.
    const Track track = m_items ? m_items->at(m_index) : Track();
    // Songs appended further down leave this tile's song equal, so its face isn't told.
    if (track == m_track)
        return;
    m_track = track;
    Q_EMIT trackChanged();
    readPlayState();
}

void FeedTileState::readPlayState()
{
    // The valid() test keeps an empty tile from ever counting as current.
    const bool current = m_player && valid() && m_player->isCurrentTrack(m_track);
    const bool playing = current && m_player->state() == PlayState::Playing;
    if (current == m_current && playing == m_playing)
        return;
    m_current = current;
    m_playing = playing;
    Q_EMIT playStateChanged();
}
