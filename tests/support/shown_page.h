#pragma once

#include "app/store/app_navigation.h"
#include "support/root_view_window.h"

#include <QList>
#include <QQuickItem>
#include <QString>

#include <memory>

class AppStore;
class ManualClock;

// One of the shell's top-level pages as a screen test meets it: the app's root view
// (RootViewWindow) over the test's store, reduce motion on so pages change at once, the kit's
// timers on the test's clock, and the page with the shell's title `title` shown. The test's binary
// imports the QML plugins.
class ShownPage
{
public:
    ShownPage(AppStore &store, ManualClock &clock, AppPage page, const QString &title,
              QSize size = QSize(1360, 860));

    // The page's item ("page_<title>"); null until it shows.
    QQuickItem *page() const;
    // The items named so that show (visible, not faded to nothing), in tree order; the whole window.
    QList<QQuickItem *> shown(const QString &name) const;
    QQuickItem *one(const QString &name) const;
    // A click in the middle of the item, then settle().
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);
    // Runs the clock's due timers and lets bindings and layout catch up.
    void settle();

    std::unique_ptr<RootViewWindow> shell;

private:
    ManualClock &m_clock;
    QString m_name;
};
