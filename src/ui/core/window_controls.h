#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <QCoroTask>

#include <optional>

class WindowBridge;

// The window commands as QML calls them: `WindowBridge.fullscreen`, `WindowBridge.startWindowDrag()`.
// Without a host (the gallery, some screen tests) the window is not fullscreen and every command
// does nothing. One lives in each engine's AppContext.
class WindowControls : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WindowBridge)
    QML_SINGLETON
    Q_PROPERTY(bool fullscreen READ fullscreen NOTIFY fullscreenChanged)

public:
    // The window commands of the engine's AppContext.
    static WindowControls *create(QQmlEngine *engine, QJSEngine *);

    // The app's bridge to its host window, set before the root view is built.
    void setBridge(WindowBridge *bridge);

    bool fullscreen() const;
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void minimizeWindow();
    Q_INVOKABLE void closeWindow();
    // Leaves fullscreen if needed, then the system moves the window with the pointer.
    Q_INVOKABLE void startWindowDrag();
    // A photo the user chooses in the host's picker, as JPEG bytes; none when they cancelled or
    // there is no host. Throws PhotoPickError with the host's sentence.
    QCoro::Task<std::optional<QByteArray>> pickCover(QString title);

Q_SIGNALS:
    void fullscreenChanged();

private:
    // Private, so QML takes the singleton from create(): Qt prefers a public default constructor
    // to the factory. Only the context makes one.
    friend class AppContext;
    WindowControls() = default;

    QPointer<WindowBridge> m_bridge;
};
