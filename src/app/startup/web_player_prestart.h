#pragma once

#include "core/time/clock.h"

#include <QObject>

class AppGates;
class QualityModelInterface;
class SpotifyAccount;
class SpotifyPlayback;

// Starts the hidden web player before the first Spotify song is asked for, so that it plays
// without waiting for the browser: a few seconds after the root view runs, and at once when the
// link comes up later. A link that goes away stops it.
class WebPlayerPrestart : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 PrestartDelayMs = 4000;
    // The lite performance mode leaves the first seconds to the screens.
    static constexpr qint64 LitePrestartDelayMs = 15000;

    WebPlayerPrestart(SpotifyPlayback &playback, SpotifyAccount &account, AppGates &gates,
                      QualityModelInterface *quality, Clock &clock, QObject *parent = nullptr);

    // The root view runs: the app counts as started, and the web player starts a little later.
    void schedule();
    // Starts the web player without waiting, when Spotify is linked and nothing else plays it.
    void prestart();

private:
    void onAccountChanged();

    SpotifyPlayback &m_playback;
    SpotifyAccount &m_account;
    AppGates &m_gates;
    QualityModelInterface *m_quality;
    Clock &m_clock;
};
