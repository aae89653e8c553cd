#include "app/startup/web_player_prestart.h"

#include "app/performance/quality_model_interface.h"
#include "app/store/app_gates.h"
#include "core/errors/error_hooks.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/playback/spotify_playback.h"

#include <QPointer>

WebPlayerPrestart::WebPlayerPrestart(SpotifyPlayback &playback, SpotifyAccount &account, AppGates &gates,
                                     QualityModelInterface *quality, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_playback(playback)
    , m_account(account)
    , m_gates(gates)
    , m_quality(quality)
    , m_clock(clock)
{
    connect(&account, &SpotifyAccount::changed, this, &WebPlayerPrestart::onAccountChanged);
}

void WebPlayerPrestart::schedule()
{
    m_gates.setStarted();
    const bool lite = m_quality && m_quality->mode() == Quality::Lite;
    m_clock.singleShot(lite ? LitePrestartDelayMs : PrestartDelayMs, this, [this] { prestart(); });
}

void WebPlayerPrestart::prestart()
{
    if (!m_account.isConnected())
        return;
    if (!m_playback.deviceId().isEmpty() || m_playback.target())
        return;
    [](QPointer<SpotifyPlayback> playback) -> QCoro::Task<void> {
        try {
            auto starting = playback->ensureReady();
            co_await std::move(starting);
        } catch (...) {
            // The first song tried starts it again and shows why it failed.
        }
    }(&m_playback);
}

void WebPlayerPrestart::onAccountChanged()
{
    if (!m_account.isConnected()) {
        if (!m_playback.deviceId().isEmpty() || m_playback.isBrowserRunning())
            ErrorHooks::startDetached(m_playback.shutdown());
        return;
    }
    if (m_gates.started())
        prestart();
}
