#include "support/root_view_window.h"

#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "ui/core/window_controls.h"

#include <QQmlComponent>
#include <QTest>

#include <memory>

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
    window.show();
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
