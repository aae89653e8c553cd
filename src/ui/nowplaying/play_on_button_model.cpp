/*
 * Turns the player's current output into the button's state and tooltip, reading the player afresh
 * on each call and passing its outputChanged on as changed.
 */
#include "play_on_button_model.h"

#include "player/player_interface.h"

void PlayOnButtonModel::setPlayer(PlayerInterface *player)
{
    if (player == m_player)
        return;
    // Drops the old player's signal first, so it can no longer refresh this button.
    disconnect(m_outputChanges);
    m_player = player;
    if (player)
        m_outputChanges = connect(player, &PlayerInterface::outputChanged, this, &PlayOnButtonModel::changed);
    Q_EMIT changed();
}

QString PlayOnButtonModel::name() const
{
    return m_player ? m_player->playingOn() : QString();
}

bool PlayOnButtonModel::hasChoice() const
{
    // Without a player there is no choice, so the button is inactive.
    return m_player && (m_player->connectDevice() || m_player->localOutput());
}

QString PlayOnButtonModel::tooltipFor(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Play on…") : QStringLiteral("Playing on ") + name;
}
