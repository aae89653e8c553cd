#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

class AppStore;
class Clock;
class KitContext;
class StoreTrackActions;

// One page of the app (qrc:/Tallowen/<Module>/<Page>.qml) in a window of its own over a test's
// store: the engine's kit on the test's clock with reduce motion on, the song rows' actions on the
// store, as the running app gives them. load() makes the page (again); `page` is empty when it did
// not load (the reason is logged). The test's binary imports the QML plugins.
class PageWindow
{
public:
    PageWindow(AppStore &store, Clock &clock, QSize size);
    ~PageWindow();

    bool load(const QUrl &file);
    // The page's property that holds its C++ state, as that type.
    template<typename T>
    T *state(const char *name) const
    {
        return page ? qobject_cast<T *>(page->property(name).value<QObject *>()) : nullptr;
    }
    // Every item named `name` that shows, in tree order; the first, or null.
    QList<QQuickItem *> shown(const QString &name) const;
    QQuickItem *one(const QString &name) const;

    QQmlEngine engine;
    KitContext *kit = nullptr;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    bool exposed = false;

private:
    std::unique_ptr<StoreTrackActions> m_actions;
};
