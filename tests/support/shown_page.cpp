/*
 * Builds the root window over the store, asks the store for a page and waits until its item shows
 * up by name. Clicks end in settle(), so a test can read the result at once.
 */
#include "support/shown_page.h"

#include "app/store/app_store.h"
#include "support/manual_clock.h"
#include "support/quick_items.h"

#include <QTest>
#include <QtQuickTest/quicktest.h>

ShownPage::ShownPage(AppStore &store, ManualClock &clock, AppPage page, const QString &title, QSize size)
    : m_clock(clock)
    , m_name(QStringLiteral("page_") + title)
{
    // Set before the window exists, so the views load with it on.
    store.setReduceMotion(true);
    shell = std::make_unique<RootViewWindow>(store, size, &clock);
    store.showPage(page);
    // A page that never comes only logs a warning; page() then stays null for the test to check.
    if (!QTest::qWaitFor([this] { return this->page() != nullptr; }, 5000))
        qWarning().noquote() << title << "did not show";
    settle();
}

QQuickItem *ShownPage::page() const
{
    return shell->item(m_name);
}

QList<QQuickItem *> ShownPage::shown(const QString &name) const
{
    return shownItemsNamed(shell->window.contentItem(), name);
}

QQuickItem *ShownPage::one(const QString &name) const
{
    return firstShownItemNamed(shell->window.contentItem(), name);
}

void ShownPage::click(QQuickItem *item, Qt::MouseButton button)
{
    if (!item) {
        qWarning("a click on no item");
        return;
    }
    QTest::mouseClick(&shell->window, button, Qt::NoModifier, centreOf(item));
    settle();
}

void ShownPage::settle()
{
    // Due timers run first, so the real wait and the polish after it cover what they changed.
    m_clock.runDue();
    QTest::qWait(20);
    QQuickTest::qWaitForPolish(&shell->window);
}
