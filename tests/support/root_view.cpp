/*
 * Points the store singleton at the test's store, loads the root QML into a window and shows it;
 * the destructor takes this down in a fixed order.
 */
#include "support/root_view.h"

#include "app/store/app_store.h"
#include "support/quick_items.h"
#include "ui/core/app_store_singleton.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QtDebug>

RootView::RootView(AppStore &store, QSize size)
{
    // Comes before the component is created, so the views find this store while they load.
    AppStoreSingleton::setInstance(&store);
    engine.addImportPath(QStringLiteral("qrc:/"));
    window.resize(size);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tallowen/Shell/Root.qml")));
    root.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!root) {
        qWarning() << component.errorString();
        // Leaves root null and the window unshown, which isValid() reports.
        return;
    }
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();
    window.requestActivate();
}

RootView::~RootView()
{
    window.hide();
    QCoreApplication::processEvents();
    root.reset();
}

QQuickItem *RootView::item(const QString &name) const
{
    return itemNamed(window.contentItem(), name);
}
