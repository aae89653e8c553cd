/*
 * Forwards the player interface's property reads and transport calls to the MediaControls it was
 * built on, keeping no state of its own. Each transport slot passes its MPRIS method name to
 * press().
 */
#include "platform/media/mpris_player_adaptor.h"

#include "platform/media/media_controls.h"

MprisPlayerAdaptor::MprisPlayerAdaptor(MediaControls *controls)
    : QDBusAbstractAdaptor(controls)
    , m_controls(controls)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_controls->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_controls->metadata();
}

bool MprisPlayerAdaptor::hasSong() const
{
    return m_controls->hasSong();
}

void MprisPlayerAdaptor::Play()
{
    // The text must match a name that press() compares with, or the request is dropped there.
    m_controls->press(QStringLiteral("Play"));
}

void MprisPlayerAdaptor::Pause()
{
    m_controls->press(QStringLiteral("Pause"));
}

void MprisPlayerAdaptor::PlayPause()
{
    m_controls->press(QStringLiteral("PlayPause"));
}

void MprisPlayerAdaptor::Stop()
{
    m_controls->press(QStringLiteral("Stop"));
}

void MprisPlayerAdaptor::Next()
{
    m_controls->press(QStringLiteral("Next"));
}

void MprisPlayerAdaptor::Previous()
{
    m_controls->press(QStringLiteral("Previous"));
}
