/*
 * Decides what the lyrics panel shows for a song. ask starts a lookup when the song's id is new,
 * and lookUp records how it ended. update gathers the track, cache, lookup result and player state
 * into one Inputs value, lets decide turn it into a state with lyrics, and emits changed only if
 * the outcome differs. A generation number ties each lookup to the request that started it, so
 * late answers are dropped.
 */
#include "lyrics_panel_model.h"

#include "lyrics_timing.h"
#include "player/player_interface.h"
#include "services/lyrics/lyrics_service_interface.h"
#include "ui/kit/env/ui_task_guard.h"

namespace {

// The instrumental flag is tested before `synced`, so it wins when both are set.
LyricsPanelModel::Decision shown(const std::optional<Lyrics> &lyrics)
{
    using State = LyricsPanelModel::State;
    if (!lyrics)
        return {State::NoLyrics, {}};
    if (lyrics->instrumental)
        return {State::Instrumental, *lyrics};
    return {lyrics->synced ? State::Synced : State::Plain, *lyrics};
}

} // namespace

void LyricsPanelModel::setService(LyricsServiceInterface *service)
{
    if (service == m_service)
        return;
    m_service = service;
    // Forgetting the id lets ask query the new service about a song the old one was already asked
    // for.
    m_askedId.clear();
    Q_EMIT inputsChanged();
    ask();
}

void LyricsPanelModel::setPlayer(PlayerInterface *player)
{
    if (player == m_player)
        return;
    // Without this, a replaced player's changes would go on triggering update.
    disconnect(m_playerChanges);
    m_player = player;
    if (player)
        m_playerChanges = connect(player, &PlayerInterface::changed, this, &LyricsPanelModel::update);
    Q_EMIT inputsChanged();
    update();
}

void LyricsPanelModel::setTrack(const Track &track)
{
    // The whole track is compared here but only the id in ask, so new details under the same id
    // refresh the panel without a second lookup.
    if (track == m_track)
        return;
    m_track = track;
    Q_EMIT inputsChanged();
    ask();
}

void LyricsPanelModel::ask()
{
    // Once per song: a new panel, or a song with another id.
    if (!m_service || m_track.id.isEmpty() || m_track.id == m_askedId) {
        // No lookup is due, but the service or track may have changed, so the decision is still
        // made again.
        update();
        return;
    }
    m_askedId = m_track.id;
    // Raising the number makes lookUp discard an answer still on its way for the previous request.
    const int generation = ++m_generation;
    m_lookupEnded = false;
    m_lookupValue.reset();
    // Runs after the old result is cleared, so the panel shows the cached lyrics or a waiting
    // state, not the previous song's result.
    update();
    UiTaskGuard::start(lookUp(m_track, generation), QStringLiteral("Looking up lyrics"));
}

void LyricsPanelModel::retry()
{
    if (m_state != State::Failed)
        return;
    // ask would otherwise take the unchanged id as already asked and start nothing.
    m_askedId.clear();
    ask();
}

QCoro::Task<void> LyricsPanelModel::lookUp(Track track, int generation)
{
    // The panel can be destroyed while the coroutine waits. This guard lives in the coroutine's
    // own frame and must be tested before any member is read, m_generation included. The track is
    // a by-value parameter for the same reason.
    QPointer<LyricsPanelModel> self(this);
    QPointer<LyricsServiceInterface> service = m_service;
    if (!service)
        co_return;
    auto looking = service->lyricsFor(track);
    std::optional<Lyrics> value = co_await std::move(looking);
    // After a change of song the panel follows the new lookup only.
    if (!self || generation != m_generation)
        co_return;
    m_lookupEnded = true;
    m_lookupValue = std::move(value);
    update();
}

LyricsPanelModel::Decision LyricsPanelModel::decide(const Inputs &inputs)
{
    // A cached answer comes first, so it is shown at once even for a chart song or while a lookup
    // is running.
    if (inputs.cached)
        return shown(*inputs.cached);
    // A catalogue-only chart song is never looked up: the Player finds a playable version (whose
    // lyrics come with it) or fails.
    if (inputs.track.isChart())
        return {inputs.playerFailedOnTrack ? State::NoLyrics : State::Loading, {}};
    if (!inputs.lookupEnded)
        return {State::Loading, {}};
    // The server could not be reached: what an older cache file held, else a retry.
    if (inputs.lookupValue)
        return shown(inputs.lookupValue);
    return {State::Failed, {}};
}

void LyricsPanelModel::update()
{
    // decide works from this snapshot alone, so whatever should influence the panel has to be
    // added to it here.
    Inputs inputs;
    inputs.track = m_track;
    if (m_service && !m_track.id.isEmpty() && m_service->hasCachedLyrics(m_track))
        inputs.cached = m_service->cachedLyrics(m_track);
    // A lookup started since (the store's prefetch, another panel) is still an answer to wait for.
    inputs.lookupEnded = m_lookupEnded && !(m_service && m_service->isPending(m_track));
    inputs.lookupValue = m_lookupValue;
    // An error counts only while the player's current track is this one; a failure on another song
    // leaves the panel alone.
    inputs.playerFailedOnTrack = m_player && m_player->state() == PlayState::Error && m_player->isCurrentTrackId(m_track.id);
    // Without a song the panel stays in the loading state and decide is not consulted.
    const Decision decision = m_track.id.isEmpty() ? Decision{State::Loading, {}} : decide(inputs);
    // The player's changed signal lands here too, and most of what it reports need not alter the
    // lyrics, so an equal result stays silent.
    if (decision.state == m_state && decision.lyrics == m_lyrics)
        return;
    m_state = decision.state;
    m_lyrics = decision.lyrics;
    Q_EMIT changed();
}

QString LyricsPanelModel::viewKey() const
{
    // The id is part of the key only where lyrics are shown: moving between two plain songs
    // changes the key, while two songs that are both loading share one.
    switch (m_state) {
    case State::Loading:
        return QStringLiteral("loading");
    case State::NoLyrics:
        return QStringLiteral("none");
    case State::Instrumental:
        return QStringLiteral("instrumental");
    case State::Plain:
        return QStringLiteral("plain-") + m_track.id;
    case State::Synced:
        return QStringLiteral("stage-") + m_track.id;
    case State::Failed:
        break;
    }
    return QStringLiteral("failed");
}

QString LyricsPanelModel::message() const
{
    // Loading, Plain and Synced have no message and give an empty string.
    switch (m_state) {
    case State::NoLyrics:
        return NoLyricsMessage;
    case State::Instrumental:
        return InstrumentalMessage;
    case State::Failed:
        return FailedMessage;
    default:
        return QString();
    }
}

QStringList LyricsPanelModel::plainLines() const
{
    QStringList lines;
    // Synced lyrics have lines as well, but they are not offered as plain text.
    if (m_state != State::Plain)
        return lines;
    for (const LyricLine &line : m_lyrics.lines)
        lines.append(line.text);
    return lines;
}

double LyricsPanelModel::plainFontSize(double windowHeight)
{
    return LyricsTiming::plainFontSize(windowHeight);
}
