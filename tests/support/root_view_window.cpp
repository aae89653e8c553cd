#include "support/root_view_window.h"

#include "support/quick_items.h"
#include "support/screen_contexts.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QTest>

RootViewWindow::RootViewWindow(AppStore &store, QSize size, Clock *kitClock)
{
    const ScreenContexts contexts(engine, &store, kitClock);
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
    window.hide();
    QCoreApplication::processEvents();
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
