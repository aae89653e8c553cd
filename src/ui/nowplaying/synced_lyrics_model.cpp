/*
 * Works out the current line and word from the player's position and signals only what changed.
 * Position, track and lyrics changes all lead to follow(), which compares the new pair with the
 * stored one and caches the line's neighbours and word times for the getters. Seeks and wheel
 * steps go to the player and leave the current line alone; it moves when the player reports its
 * new position.
 */
#include "synced_lyrics_model.h"

#include "core/time/clock.h"
#include "player/player_interface.h"
#include "ui/kit/env/kit_context.h"

SyncedLyricsModel::SyncedLyricsModel(QObject *parent)
    : QObject(parent)
{
    follow();
}

SyncedLyricsModel::SyncedLyricsModel(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_ownClock(&clock)
{
    follow();
}

Clock &SyncedLyricsModel::clock() const
{
    return m_ownClock ? *m_ownClock : KitContext::clockOf(this);
}

void SyncedLyricsModel::setPlayer(PlayerInterface *player)
{
    if (player == m_player)
        return;
    // Disconnects by handle, so a replaced player can no longer drive follow().
    for (const QMetaObject::Connection &connection : std::as_const(m_playerConnections))
        disconnect(connection);
    m_playerConnections.clear();
    m_player = player;
    if (player) {
        m_playerConnections << connect(player, &PlayerInterface::positionChanged, this, &SyncedLyricsModel::follow)
                            << connect(player, &PlayerInterface::changed, this, &SyncedLyricsModel::follow)
                            << connect(player, &PlayerInterface::stateChanged, this, &SyncedLyricsModel::playingChanged);
    }
    Q_EMIT playerChanged();
    Q_EMIT playingChanged();
    follow();
}

void SyncedLyricsModel::setLyrics(const Lyrics &lyrics)
{
    if (lyrics == m_lyrics)
        return;
    m_lyrics = lyrics;
    // Other lines: the current pair is worked out anew.
    m_line = -2;
    m_word = -1;
    Q_EMIT lyricsChanged();
    follow();
}

qint64 SyncedLyricsModel::positionMs() const
{
    return m_player ? m_player->positionMs() : 0;
}

bool SyncedLyricsModel::playing() const
{
    return m_player && m_player->state() == PlayState::Playing;
}

void SyncedLyricsModel::follow()
{
    const qint64 lead = LyricsTiming::leadPosition(positionMs());
    const int line = LyricsTiming::currentLine(m_lyrics.lines, m_lyrics.synced, lead);
    const LyricsTiming::WordTimes times = LyricsTiming::wordTimes(m_lyrics.lines, line);
    const int word = line >= 0 ? LyricsTiming::currentWord(times, lead) : -1;
    if (line == m_line && word == m_word)
        return;
    // The two are compared apart: going from word 0 of one line to word 0 of the next emits
    // lineChanged alone.
    const bool lineMoved = line != m_line;
    const bool wordMoved = word != m_word;
    m_line = line;
    m_word = word;
    if (lineMoved) {
        m_around = LyricsTiming::neighbours(m_lyrics.lines, line);
        // Stored before either signal, so listeners to both read the new line's times.
        m_times = times;
        Q_EMIT lineChanged();
    }
    if (wordMoved)
        Q_EMIT wordChanged();
}

QString SyncedLyricsModel::textOf(int index) const
{
    return index >= 0 && index < m_lyrics.lines.size() ? m_lyrics.lines.at(index).text : QString();
}

qint64 SyncedLyricsModel::nextTimeMs() const
{
    return m_around.next >= 0 ? m_lyrics.lines.at(m_around.next).timeMs : -1;
}

qint64 SyncedLyricsModel::lineStartMs() const
{
    return m_line >= 0 && m_line < m_lyrics.lines.size() ? m_lyrics.lines.at(m_line).timeMs : 0;
}

QVariantList SyncedLyricsModel::wordStarts() const
{
    QVariantList starts;
    for (qint64 start : m_times.starts)
        starts.append(start);
    return starts;
}

void SyncedLyricsModel::seekToLine(int index)
{
    if (!m_player || index < 0 || index >= m_lyrics.lines.size())
        return;
    m_player->seek(m_lyrics.lines.at(index).timeMs);
}

// A refused notch leaves the stored time alone, so a fast spin still moves on: after a step at
// 1000 ms, a notch at 1200 is refused and one at 1300 is measured from 1000. An accepted notch
// returns true even if there is no line to seek to.
bool SyncedLyricsModel::wheel(int angleDeltaY)
{
    const qint64 now = clock().nowMs();
    if (!LyricsTiming::wheelStepAccepted(now, m_lastWheelStepMs))
        return false;
    m_lastWheelStepMs = now;
    seekToLine(LyricsTiming::wheelTarget(m_lyrics.lines, m_line, LyricsTiming::wheelDirection(angleDeltaY)));
    return true;
}

qint64 SyncedLyricsModel::countdownSeconds(qint64 positionMs) const
{
    const qint64 next = nextTimeMs();
    // The -1 for no next line becomes an empty optional, so it is not taken for a time.
    return LyricsTiming::countdownSeconds(next >= 0 ? std::optional<qint64>(next) : std::nullopt, positionMs).value_or(0);
}

double SyncedLyricsModel::countdownProgress(qint64 gapStartMs, qint64 positionMs) const
{
    const qint64 next = nextTimeMs();
    return LyricsTiming::countdownProgress(gapStartMs, next >= 0 ? std::optional<qint64>(next) : std::nullopt, positionMs);
}
