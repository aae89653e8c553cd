#include "support/root_view_window.h"

#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "ui/core/window_controls.h"

#include <QCursor>
#include <QEvent>
#include <QQmlComponent>
#include <QTest>

#include <memory>

namespace {

// Notes the pointer coming into a window.
class EnterWatch : public QObject
{
public:
    bool entered = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            entered = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

RootViewWindow::RootViewWindow(AppStore &store, QSize size, Clock *kitClock, WindowBridge *bridge)
{
    const ScreenContexts contexts(engine, &store, kitClock);
    contexts.app.windowControls().setBridge(bridge);
    engine.addImportPath(QStringLiteral("qrc:/"));
    window.resize(size);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tallowen/Shell/Root.qml")));
    root.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!root) {
        qWarning() << component.errorString();
        return;
    }
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    // A window mapped under the display's pointer gets the pointer's crossing from the server, at
    // a moment of the server's choosing; coming after the pointer moves a test makes, it would take
    // the hover the test set away again. The window is the test's once that crossing is in.
    EnterWatch watch;
    window.installEventFilter(&watch);
    window.show();
    if (QTest::qWaitForWindowExposed(&window) && window.geometry().contains(QCursor::pos())) {
        if (!QTest::qWaitFor([&watch] { return watch.entered; }, 5000))
            qWarning("the display's pointer never came into the window");
    }
    window.removeEventFilter(&watch);
}

RootViewWindow::~RootViewWindow()
{
    root.reset();
}

QQuickItem *RootViewWindow::item(const QString &name) const
{
    return itemNamed(window.contentItem(), name);
}

void RootViewWindow::click(QQuickItem *item, QPointF at)
{
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
}

bool RootViewWindow::click(const QString &name)
{
    QQuickItem *target = item(name);
    if (!target)
        return false;
    click(target);
    return true;
}

bool RootViewWindow::waitForFrame(int timeoutMs)
{
    // The render thread swaps; the word comes over to this thread, where the wait reads it. A word
    // still queued when the wait ends finds its flag alive.
    const auto swapped = std::make_shared<bool>(false);
    const QMetaObject::Connection connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [swapped] { *swapped = true; }, Qt::QueuedConnection);
    window.update();
    const bool drawn = QTest::qWaitFor([&swapped] { return *swapped; }, timeoutMs);
    QObject::disconnect(connection);
    return drawn;
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
