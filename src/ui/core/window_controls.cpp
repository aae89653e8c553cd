#include "window_controls.h"

#include "app_context.h"
#include "core/errors/error_hooks.h"
#include "app/bridge/window_bridge.h"

WindowControls *WindowControls::create(QQmlEngine *engine, QJSEngine *)
{
    WindowControls *controls = &AppContext::of(*engine).windowControls();
    QJSEngine::setObjectOwnership(controls, QJSEngine::CppOwnership);
    return controls;
}

void WindowControls::setBridge(WindowBridge *bridge)
{
    if (m_bridge == bridge)
        return;
    const bool before = fullscreen();
    if (m_bridge)
        disconnect(m_bridge, nullptr, this, nullptr);
    m_bridge = bridge;
    if (m_bridge)
        connect(m_bridge, &WindowBridge::fullscreenChanged, this, &WindowControls::fullscreenChanged);
    if (fullscreen() != before)
        Q_EMIT fullscreenChanged();
}

bool WindowControls::fullscreen() const
{
    return m_bridge && m_bridge->fullscreen();
}

void WindowControls::toggleFullscreen()
{
    if (m_bridge)
        ErrorHooks::startDetached(m_bridge->toggleFullscreen());
}

void WindowControls::minimizeWindow()
{
    if (m_bridge)
        m_bridge->minimizeWindow();
}

void WindowControls::closeWindow()
{
    if (m_bridge)
        m_bridge->closeWindow();
}

void WindowControls::startWindowDrag()
{
    if (m_bridge)
        m_bridge->startWindowDrag();
}

QCoro::Task<std::optional<QByteArray>> WindowControls::pickCover(QString title)
{
    const QPointer<WindowBridge> bridge = m_bridge;
    if (!bridge)
        co_return std::nullopt;
    QCoro::Task<std::optional<QByteArray>> picking = bridge->pickCover(std::move(title));
    co_return co_await std::move(picking);
}
