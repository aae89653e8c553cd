#pragma once

#include "channel/method_channel.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

class BridgePlayer;

// The app's side of the window channel: window commands to the host, the now-playing record for
// the desktop's media controls, the media buttons coming back, and photos chosen by the user.
// One per process, living as long as it.
class WindowBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool fullscreen READ fullscreen NOTIFY fullscreenChanged)
public:
    using MediaButtonHandler = std::function<void(const QString &button)>;
    // True while media buttons must do nothing (the app is locked or not set up yet).
    using BlockedGetter = std::function<bool()>;

    explicit WindowBridge(MethodChannel &channel, QObject *parent = nullptr);
    ~WindowBridge() override;

    bool fullscreen() const { return m_fullscreen; }
    std::optional<QString> lastNowPlaying() const { return m_lastNowPlaying; }

    // Handles the host's calls from now on, then asks whether the window is fullscreen.
    QCoro::Task<> init();

    QCoro::Task<> toggleFullscreen();
    void minimizeWindow();
    void closeWindow();
    void startWindowDrag();

    // Sends "media" when the record differs from the last one sent.
    QCoro::Task<> sendNowPlaying(bool song, bool playing, QString title, QString artist, QString art);

    // JPEG bytes of a photo the user chose, none when they cancelled; throws PhotoPickError.
    QCoro::Task<std::optional<QByteArray>> pickCover(std::optional<QString> title = std::nullopt);

    void setMediaButtonHandler(MediaButtonHandler handler);

    // Ties the bridge to the player: media buttons drive it (unless blocked) and
    // publishNowPlaying reports it.
    void connectPlayer(BridgePlayer *player, BlockedGetter blocked);
    // Run on every change the player announces.
    void publishNowPlaying();
    void handleMediaButton(const QString &button);

    // The host's result, or none when the call failed in any way.
    QCoro::Task<std::optional<QVariant>> invoke(QString method, QVariant argument = {});

    static QString nowPlayingKey(bool song, bool playing, const QString &title, const QString &artist, const QString &art);

Q_SIGNALS:
    void fullscreenChanged(bool fullscreen);

private:
    void onHostCall(const MethodCodec::MethodCall &call, const MethodResult &result);
    void setFullscreen(bool fullscreen);
    QCoro::Task<MethodCodec::Reply> call(QString method, QVariant argument);

    MethodChannel &m_channel;
    bool m_fullscreen = false;
    std::optional<QString> m_lastNowPlaying;
    MediaButtonHandler m_mediaButtonHandler;
    BridgePlayer *m_player = nullptr;
    BlockedGetter m_blocked;
};
