#pragma once

#include <QList>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

class AppStore;
class ManualClock;
class KitContext;
class KitFeed;
class ToastHostBase;

// One page of the app (a QML file of a screen module) in a window of its own over a test's store,
// as the shell shows it: the kit fed from the store (song rows, likes, the Player's song, the
// Spotify link), its timers on the test's clock, reduce motion on, and the window's messenger for
// toasts. The test's binary imports the QML plugins the page needs.
class PageScene
{
public:
    PageScene(AppStore &store, ManualClock &clock, const QUrl &page, QSize size = QSize(1300, 900));
    ~PageScene();

    // Null when the page did not load (the reason is logged).
    QQuickItem *page() const { return m_page.get(); }
    KitContext &kit() const { return *m_kit; }
    ToastHostBase *toasts() const;

    // The shown items named so, in tree order (the whole window, overlays included).
    QList<QQuickItem *> shown(const QString &name) const;
    // The first of them; null when none shows.
    QQuickItem *one(const QString &name) const;
    // A click in the middle of the item (or at `at`, in its own coordinates).
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton, QPointF at = QPointF(-1, -1));
    // Lets bindings, polish and the kit's due timers run.
    void settle();

    QQmlEngine qml;
    QQuickWindow window;

private:
    ManualClock &m_clock;
    KitContext *m_kit = nullptr;
    std::unique_ptr<KitFeed> m_feed;
    std::unique_ptr<QQuickItem> m_toasts;
    std::unique_ptr<QQuickItem> m_page;
};
