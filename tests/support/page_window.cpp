#include "support/page_window.h"

#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/tracks/kit_tracks.h"
#include "ui/shell/store_track_actions.h"

#include <QQmlComponent>
#include <QTest>

PageWindow::PageWindow(AppStore &store, Clock &clock, QSize size)
    : kit(&ScreenContexts(engine, &store, &clock).kit)
    , m_actions(std::make_unique<StoreTrackActions>(store))
{
    kit->environment().setReduceMotion(true);
    kit->tracks().setActions(m_actions.get());
    engine.addImportPath(QStringLiteral("qrc:/"));
    window.resize(size);
    window.show();
    exposed = QTest::qWaitForWindowExposed(&window);
}

PageWindow::~PageWindow()
{
    page.reset();
    kit->tracks().setActions(nullptr);
}

bool PageWindow::load(const QUrl &file)
{
    page.reset();
    QQmlComponent component(&engine, file);
    page.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!page) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    page->setParentItem(window.contentItem());
    page->setSize(window.size());
    return true;
}

QList<QQuickItem *> PageWindow::shown(const QString &name) const
{
    return shownItemsNamed(window.contentItem(), name);
}

QQuickItem *PageWindow::one(const QString &name) const
{
    return firstShownItemNamed(window.contentItem(), name);
}
