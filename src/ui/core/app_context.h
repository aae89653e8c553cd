#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class AppStore;
class QQmlEngine;
class WindowControls;

// The app's objects for the views of one QML engine: the store and the window commands, which the
// `AppStore` and `WindowBridge` singletons of Tallowen.Core hand out. The app's runtime fills it
// before the root view loads. It owns the window commands; the store belongs to the app.
class AppContext : public QObject
{
    Q_OBJECT
public:
    explicit AppContext(QObject *parent = nullptr);
    ~AppContext() override;

    // Null until the app's store is built. Set before the first view that imports Tallowen.Core.
    AppStore *store() const;
    void setStore(AppStore *store);
    WindowControls &windowControls() const { return *m_windowControls; }

    // Makes this the context of the engine's views; before anything loads into the engine. The
    // context must outlive the views of the engine.
    void attach(QQmlEngine &engine);

    // The engine's context. An engine that was given none gets an empty one of its own (no store,
    // window commands that do nothing), which goes with the engine.
    static AppContext &of(QQmlEngine &engine);

private:
    QPointer<AppStore> m_store;
    std::unique_ptr<WindowControls> m_windowControls;
};
