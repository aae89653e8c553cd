#include "host/main_window.h"

#include "channel/binary_messenger.h"

#include <QCursor>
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
    detachChannel();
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
        setFullscreen(!m_fullscreen);
        result.success(m_fullscreen);
    } else if (method == QLatin1String("isFullscreen")) {
        result.success(m_fullscreen);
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
    if (m_fullscreen == fullscreen)
        return;
    if (fullscreen) {
        // Only a window the user has seen in its normal state has a placement worth coming back to;
        // a fullscreen start leaves none, and the first switch back centres the window.
        if (isVisible() && !(windowStates() & (Qt::WindowMinimized | Qt::WindowFullScreen))) {
            m_savedGeometry = geometry();
            m_hasSavedGeometry = true;
        }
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
    const QPoint cursor = QCursor::pos(screen());
    const QRect monitor = screen() ? screen()->geometry() : QRect();
    const double fraction = double(cursor.x() - monitor.left()) / std::max(monitor.width(), 1);
    setFullscreen(false);
    // Keep the pointer over the same part of the window as it leaves fullscreen.
    const int left = cursor.x() - int(width() * fraction);
    setPosition(left, monitor.top());
}
