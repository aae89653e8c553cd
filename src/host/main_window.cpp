/*
 * Joins the window to the app on the other side of the channel. Calls from the app arrive in
 * handleMethodCall, which answers them there or hands them to the answerCover coroutine, while
 * fullscreen changes and media buttons go the other way through invokeMethod. m_fullscreen holds
 * the mode the window should be in, and the window state is made to follow it. Media records go to
 * the taskbar buttons and, once attached, the media controls; the last one is kept for controls
 * that come late.
 */
#include "host/main_window.h"

#include "channel/binary_messenger.h"
#include "host/cover_picker.h"
#include "platform/cover/cover_encoder.h"
#include "platform/media/media_controls.h"

#include <QCoroFuture>
#include <QCursor>
#include <QPointer>
#include <QtConcurrent>
#include <QScreen>
#include <QTimer>

MainWindow::MainWindow(QWindow *parent)
    : QQuickWindow(parent)
{
    setTitle(QStringLiteral("Tallowen"));
    setMinimumSize(MinimumSize);
    setGeometry(QRect(DefaultOrigin, DefaultSize));
    setColor(QColor(QStringLiteral("#16130f")));
    connect(this, &QWindow::windowStateChanged, this, &MainWindow::onWindowStateChanged);
}

MainWindow::~MainWindow()
{
    // The controls go first, as their button signal ends in sendMediaButton, which uses the
    // channel.
    m_mediaControls.reset();
    detachChannel();
}

void MainWindow::setMediaControls(std::unique_ptr<MediaControls> controls)
{
    m_mediaControls = std::move(controls);
    if (!m_mediaControls)
        return;
    connect(m_mediaControls.get(), &MediaControls::buttonPressed, this, &MainWindow::sendMediaButton);
    if (m_lastMedia.isValid())
        showMedia(m_lastMedia);
}

void MainWindow::attachMediaControlsSoon(std::function<std::unique_ptr<MediaControls>()> attach)
{
    m_attachMediaControls = std::move(attach);
    // Both the first frame and the timer call this. Whichever comes first takes the function out
    // and leaves it empty, so the other one returns at once.
    auto attachOnce = [this] {
        if (!m_attachMediaControls)
            return;
        const auto attachNow = std::exchange(m_attachMediaControls, {});
        setMediaControls(attachNow());
    };
    // frameSwapped can be emitted on the render thread; queueing brings the call to the window's
    // thread, and the single-shot flag drops the connection after one frame.
    connect(this, &QQuickWindow::frameSwapped, this, attachOnce,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(MediaControlsDelayMs, this, attachOnce);
}

void MainWindow::attachChannel(BinaryMessenger &messenger)
{
    m_channel = std::make_unique<MethodChannel>(messenger, WindowChannelName);
    m_channel->setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
        handleMethodCall(call, result);
    });
}

void MainWindow::detachChannel()
{
    m_channel.reset();
}

bool MainWindow::wantsWindowed(const QStringList &arguments)
{
    // Joining with spaces can't make a match out of two arguments, because the text searched for
    // has no space in it.
    return arguments.join(QLatin1Char(' ')).contains(QStringLiteral("--windowed"));
}

void MainWindow::handleMethodCall(const MethodCodec::MethodCall &call, const MethodResult &result)
{
    const QString &method = call.method;
    if (method == QLatin1String("minimize")) {
        // Queued, so the reply reaches the app before the window changes under it.
        QTimer::singleShot(0, this, [this] { showMinimized(); });
        result.success();
    } else if (method == QLatin1String("close")) {
        QTimer::singleShot(0, this, [this] { close(); });
        result.success();
    } else if (method == QLatin1String("toggleFullscreen")) {
        // The switch happens before the reply, so the reply carries the new mode and
        // "fullscreenChanged" is sent ahead of it.
        setFullscreen(!m_fullscreen);
        result.success(m_fullscreen);
    } else if (method == QLatin1String("isFullscreen")) {
        result.success(m_fullscreen);
    } else if (method == QLatin1String("media")) {
        showMedia(call.arguments);
        result.success();
    } else if (method == QLatin1String("taskbarInfo")) {
        result.success(QVariantMap{
            {QStringLiteral("attached"), m_taskbar.attached()},
            {QStringLiteral("song"), m_taskbar.hasSong()},
            {QStringLiteral("playing"), m_taskbar.isPlaying()},
        });
    } else if (method == QLatin1String("taskbarClick")) {
        clickTaskbarButton(call.arguments);
        result.success();
    } else if (method == QLatin1String("pickCover") || method == QLatin1String("encodeCover")) {
        // The coroutine has its own copies of the arguments and of the result, so it can answer
        // long after this call has returned.
        answerCover(method, call.arguments, result);
    } else if (method == QLatin1String("startDrag")) {
        startDrag();
        result.success();
        // The window manager moves the window with the pointer from here on.
        startSystemMove();
    } else {
        result.notImplemented();
    }
}

void MainWindow::setFullscreen(bool fullscreen)
{
    // Asking for the current mode does nothing, so neither the signal nor the channel message is
    // sent without a change.
    if (m_fullscreen == fullscreen)
        return;
    if (fullscreen) {
        // Only a window the user has seen in its normal state has a placement worth coming back to;
        // a fullscreen start leaves none, and the first switch back centres the window.
        if (isVisible() && !(windowStates() & (Qt::WindowMinimized | Qt::WindowFullScreen))) {
            m_savedGeometry = geometry();
            m_hasSavedGeometry = true;
        }
        // Set before the window state changes: onWindowStateChanged may run during the calls below
        // and reads it to tell whether a maximised window still has to be switched.
        m_fullscreen = true;
        if (isVisible())
            showFullScreen();
        else
            setWindowStates(Qt::WindowFullScreen);
        // Over the whole monitor, not its work area; a window manager would do the same, and
        // without one this is what makes the window cover the screen.
        if (screen())
            setGeometry(screen()->geometry());
    } else {
        m_fullscreen = false;
        setWindowStates(Qt::WindowNoState);
        setGeometry(m_hasSavedGeometry ? m_savedGeometry : centredNormalGeometry());
        if (isVisible())
            showNormal();
    }
    Q_EMIT fullscreenModeChanged(m_fullscreen);
    if (m_channel)
        m_channel->invokeMethod(QStringLiteral("fullscreenChanged"), m_fullscreen);
}

// At most nine tenths of the work area and no larger than DefaultSize. A 1400x900 area at 0,0
// gives 1260x810 at 70,45; a 1920x1040 one gives the full 1360x860 at 280,90.
QRect MainWindow::centredNormalGeometry() const
{
    const QScreen *target = screen();
    const QRect work = target ? target->availableGeometry() : QRect(QPoint(0, 0), DefaultSize);
    const int width = std::min(work.width() * 9 / 10, DefaultSize.width());
    const int height = std::min(work.height() * 9 / 10, DefaultSize.height());
    return QRect(work.left() + (work.width() - width) / 2, work.top() + (work.height() - height) / 2, width, height);
}

void MainWindow::restoreAndRaise()
{
    // A minimised window doesn't show which mode it came from, so m_fullscreen decides how it
    // returns.
    if (windowStates() & Qt::WindowMinimized) {
        if (m_fullscreen)
            showFullScreen();
        else
            showNormal();
    } else if (!isVisible()) {
        show();
    }
    raise();
    requestActivate();
}

void MainWindow::onWindowStateChanged(Qt::WindowStates state)
{
    // The window is never maximised in its normal state: the maximise button and a title-bar
    // double-click make it fullscreen.
    if ((state & Qt::WindowMaximized) && !m_fullscreen)
        QTimer::singleShot(0, this, [this] { setFullscreen(true); });
}

void MainWindow::startDrag()
{
    if (!m_fullscreen)
        return;
    // Pointer and monitor are read while the window still fills the screen; width() further down
    // is read after the switch, when the normal geometry has been set.
    const QPoint cursor = QCursor::pos(screen());
    const QRect monitor = screen() ? screen()->geometry() : QRect();
    // With the pointer at 960 on a monitor 1920 wide this is 0.5, so a window 1360 wide gets its
    // left edge at 960 - 680 = 280. The lower bound of 1 avoids dividing by zero when there is no
    // screen.
    const double fraction = double(cursor.x() - monitor.left()) / std::max(monitor.width(), 1);
    setFullscreen(false);
    // Keep the pointer over the same part of the window as it leaves fullscreen.
    const int left = cursor.x() - int(width() * fraction);
    setPosition(left, monitor.top());
}

void MainWindow::showMedia(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return;
    // Kept even when controls are present, so that setMediaControls can replay it on new ones. A
    // record that isn't a map has already been dropped and leaves the earlier one in place.
    m_lastMedia = arguments;
    const QVariantMap record = arguments.toMap();
    // A key of another type reads as false or as the empty text.
    const auto flag = [&record](const char *key) {
        const QVariant value = record.value(QLatin1String(key));
        return value.typeId() == QMetaType::Bool && value.toBool();
    };
    const auto text = [&record](const char *key) {
        const QVariant value = record.value(QLatin1String(key));
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    const bool song = flag("song");
    const bool playing = flag("playing");
    if (m_mediaControls)
        m_mediaControls->update(song, playing, text("title"), text("artist"), text("art"));
    m_taskbar.setState(song, playing);
}

void MainWindow::clickTaskbarButton(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::LongLong && arguments.typeId() != QMetaType::Int)
        return;
    // The index counts from PreviousId, so 0 means that button. Values outside 32 bits are
    // ignored, though the caller still replies with success.
    const qint64 index = arguments.toLongLong();
    if (index < std::numeric_limits<qint32>::min() || index > std::numeric_limits<qint32>::max())
        return;
    // Handled after the reply, as a click from the desktop would be.
    QTimer::singleShot(0, this, [this, index] {
        if (const auto name = m_taskbar.commandName(TaskbarButtons::PreviousId + index))
            sendMediaButton(*name);
    });
}

void MainWindow::sendMediaButton(const QString &name)
{
    if (m_channel)
        m_channel->invokeMethod(QStringLiteral("mediaButton"), name);
}

// Parameters are taken by value because references would dangle once the coroutine is first
// suspended. The text argument is the dialog title for "pickCover" and the picture's path for
// "encodeCover"; an argument of another type counts as empty.
QCoro::Task<> MainWindow::answerCover(QString method, QVariant arguments, MethodResult result)
{
    const QString text = arguments.typeId() == QMetaType::QString ? arguments.toString() : QString();
    QString path = text;
    if (method == QLatin1String("pickCover")) {
        CoverPicker picker(this);
        // The window may be destroyed while the user is choosing. The coroutine then ends without
        // answering, and past this check it no longer touches the window.
        QPointer<MainWindow> self(this);
        path = co_await picker.pickFile(text);
        if (!self)
            co_return;
    }
    // A cancelled choice or an empty path is answered as a success without a value, not as an
    // error.
    if (path.isEmpty()) {
        result.success();
        co_return;
    }
    // Decoding and encoding a camera photo takes a while; the window keeps drawing meanwhile.
    QFuture<CoverEncoder::Result> encoding = QtConcurrent::run([path] { return CoverEncoder().encode(path); });
    const CoverEncoder::Result encoded = co_await encoding;
    // Empty JPEG data marks a failed encoding; the encoder's text then becomes the error message.
    if (encoded.jpeg.isEmpty())
        result.error(QStringLiteral("cover"), encoded.error);
    else
        result.success(encoded.jpeg);
}
