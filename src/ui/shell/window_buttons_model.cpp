#include "window_buttons_model.h"

#include "app/store/app_store.h"
#include "player/player_interface.h"
#include "ui/kit/env/kit.h"

WindowButtonsModel::WindowButtonsModel(QObject *parent)
    : QObject(parent)
    , m_closeColour(closeColourFor(QString()))
{
}

QColor WindowButtonsModel::closeColourFor(const QString &trackId)
{
    if (trackId.isEmpty())
        return QColor(0xE2, 0xAB, 0x56);
    return Kit().placeholderColorFor(trackId);
}

void WindowButtonsModel::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store && m_store->player())
        disconnect(m_store->player(), nullptr, this, nullptr);
    m_store = store;
    if (m_store && m_store->player())
        connect(m_store->player(), &PlayerInterface::currentTrackChanged, this, &WindowButtonsModel::readPlayer);
    readPlayer();
    Q_EMIT storeChanged();
}

void WindowButtonsModel::readPlayer()
{
    PlayerInterface *player = m_store ? m_store->player() : nullptr;
    const std::optional<Track> track = player ? player->currentTrack() : std::nullopt;
    const QColor colour = closeColourFor(track ? track->id : QString());
    if (colour == m_closeColour)
        return;
    m_closeColour = colour;
    Q_EMIT closeColourChanged();
}

AppStore *WindowButtonsModel::store() const
{
    return m_store;
}
