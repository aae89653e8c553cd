/*
 * Loads the root QML over a store in its own window, going through two process-wide singletons:
 * the store's and the kit environment's. The clock and the store are set before the QML is
 * created, so the views load with both in place.
 */
#include "support/shell_window.h"

#include "ui/core/app_store_singleton.h"
#include "support/quick_items.h"
#include "ui/kit/env/kit_environment.h"

#include <QCoreApplication>
#include <QQmlComponent>

ShellWindow::ShellWindow(AppStore &store, QSize size, ManualClock *clock)
{
    if (clock)
        KitEnvironment::instance().setClock(*clock);
    AppStoreSingleton::setInstance(&store);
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

ShellWindow::~ShellWindow()
{
    window.hide();
    QCoreApplication::processEvents();
    root.reset();
    // The environment outlives this window, so it is reset for the next user, after the views are
    // gone.
    KitEnvironment::instance().reset();
}

QQuickItem *ShellWindow::item(const QString &name) const
{
    return itemNamed(window.contentItem(), name);
}
