#pragma once

#include "channel/method_channel.h"
#include "host/taskbar_buttons.h"

#include <QCoroTask>

#include <QQuickWindow>

#include <functional>
#include <memory>

class BinaryMessenger;
class MediaControls;

// The host's one top-level window. It carries the app's view, switches between fullscreen and a
// normal window (a maximise request always becomes fullscreen) and answers the window channel.
class MainWindow : public QQuickWindow
{
    Q_OBJECT
public:
    static constexpr QPoint DefaultOrigin{60, 40};
    static constexpr QSize DefaultSize{1360, 860};
    static constexpr QSize MinimumSize{850, 650};

    explicit MainWindow(QWindow *parent = nullptr);
    ~MainWindow() override;

    // Opens the window channel on the messenger that talks to the app.
    void attachChannel(BinaryMessenger &messenger);
    void detachChannel();

    // The desktop's media controls; none leaves "media" answering without showing anything. What
    // the app reported before they came is shown on them at once.
    void setMediaControls(std::unique_ptr<MediaControls> controls);
    // Calls `attach` for the media controls after the first frame was drawn, or after
    // MediaControlsDelayMs when no frame comes (a window that starts hidden), once.
    static constexpr int MediaControlsDelayMs = 1000;
    void attachMediaControlsSoon(std::function<std::unique_ptr<MediaControls>()> attach);
    MediaControls *mediaControls() const { return m_mediaControls.get(); }
    const TaskbarButtons &taskbarButtons() const { return m_taskbar; }

    bool isFullscreenMode() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen);

    // Restores a minimised window and brings it to the front (a second start asks for this).
    void restoreAndRaise();

    // "--windowed" anywhere in the raw command line, even inside a longer argument.
    static bool wantsWindowed(const QStringList &arguments);

    void handleMethodCall(const MethodCodec::MethodCall &call, const MethodResult &result);

Q_SIGNALS:
    void fullscreenModeChanged(bool fullscreen);

private:
    void onWindowStateChanged(Qt::WindowStates state);
    void startDrag();
    void showMedia(const QVariant &arguments);
    void clickTaskbarButton(const QVariant &arguments);
    void sendMediaButton(const QString &name);
    QCoro::Task<> answerCover(QString method, QVariant arguments, MethodResult result);
    QRect centredNormalGeometry() const;

    std::unique_ptr<MethodChannel> m_channel;
    std::unique_ptr<MediaControls> m_mediaControls;
    TaskbarButtons m_taskbar;
    QVariant m_lastMedia; // the last "media" record, for media controls that come later
    std::function<std::unique_ptr<MediaControls>()> m_attachMediaControls;
    bool m_fullscreen = false;
    bool m_hasSavedGeometry = false;
    QRect m_savedGeometry;
};
