#include "support/page_scene.h"

#include "support/manual_clock.h"
#include "support/screen_contexts.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/popups/toast_host_base.h"
#include "ui/shell/kit_feed.h"

#include <QQmlComponent>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>

namespace {

std::unique_ptr<QQuickItem> make(QQmlEngine &engine, const QUrl &file, QQuickItem *parent)
{
    QQmlComponent component(&engine, file);
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
    if (!item) {
        qWarning().noquote() << "cannot load" << file.toString() << component.errorString();
        return nullptr;
    }
    item->setParentItem(parent);
    return item;
}

void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        if (child->objectName() == name)
            found.append(child);
        collect(child, name, found);
    }
}

} // namespace

PageScene::PageScene(AppStore &store, ManualClock &clock, const QUrl &page, QSize size)
    : m_clock(clock)
{
    m_kit = &ScreenContexts(qml, &store, &clock).kit;
    m_feed = std::make_unique<KitFeed>(*m_kit);
    m_feed->setStore(&store);
    // After the feed, which copies the store's setting.
    m_kit->environment().setReduceMotion(true);
    qml.addImportPath(QStringLiteral("qrc:/"));
    window.resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("the page's window was never shown");
    m_page = make(qml, page, window.contentItem());
    if (m_page)
        m_page->setSize(size);
    // Above the page, as in the app's root view.
    m_toasts = make(qml, QUrl(QStringLiteral("qrc:/Tallowen/Kit/ToastHost.qml")), window.contentItem());
    settle();
}

PageScene::~PageScene()
{
    m_page.reset();
    m_toasts.reset();
    m_feed.reset();
}

ToastHostBase *PageScene::toasts() const
{
    return qobject_cast<ToastHostBase *>(m_toasts.get());
}

QList<QQuickItem *> PageScene::shown(const QString &name) const
{
    QList<QQuickItem *> found;
    collect(window.contentItem(), name, found);
    return found;
}

QQuickItem *PageScene::one(const QString &name) const
{
    const QList<QQuickItem *> found = shown(name);
    return found.isEmpty() ? nullptr : found.first();
}

void PageScene::click(QQuickItem *item, Qt::MouseButton button, QPointF at)
{
    if (!item)
        return;
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(&window, button, Qt::NoModifier, item->mapToScene(at).toPoint());
    settle();
}

void PageScene::settle()
{
    m_clock.runDue();
    QTest::qWait(20);
    QQuickTest::qWaitForPolish(&window);
}
