/*
 * Raises the suggestion to switch to the Lite look through the fixture's quality model and follows
 * it in two ways. The data-driven case runs the real QML shell and traces each way of closing the
 * dialog to the model's answers, the settings file and the toast. The other drives LighterPrompt
 * without a window, watching its signal while the store changes and the shell is hidden.
 * StoreFixture is the shared ground: its quality model raises suggestions and records the answers.
 */
#include "account/security/security_state.h"
#include "app/store/app_store.h"
#include "ui/shell/lighter_prompt.h"
#include "support/store_fixture.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/queued_work.h"
#include "support/screen_contexts.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

class LighterPromptTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDialogAnswersThePrompt_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("yes");

        QTest::newRow("Switch to Lite") << QStringLiteral("switchToLite") << true;
        QTest::newRow("Keep current look") << QStringLiteral("keepCurrentLook") << false;
        // Used as a marker, not looked up as an item: the test body clicks the window at a fixed
        // point for this row.
        QTest::newRow("a click beside the card") << QStringLiteral("dialogBarrier") << false;
    }

    void theDialogAnswersThePrompt()
    {
        QFETCH(QString, choice);
        QFETCH(bool, yes);
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        RootViewWindow shell(store);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QVERIFY(!shell.item(QStringLiteral("makeLighterDialog")));

        fixture.quality->suggest();
        QTRY_VERIFY(shell.item(QStringLiteral("makeLighterDialog")));
        QQuickItem *dialog = shell.item(QStringLiteral("makeLighterDialog"))->parentItem();
        // property() gives an invalid value where an object lacks the name, so the climb stops at
        // the nearest ancestor with "opened", or at null, which the next check catches.
        while (dialog && !dialog->property("opened").isValid())
            dialog = dialog->parentItem();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        // A second notice while it shows opens nothing more.
        fixture.quality->suggest();

        if (choice == QLatin1String("dialogBarrier")) {
            QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        } else {
            QVERIFY(shell.click(choice));
        }
        QTRY_VERIFY(!shell.item(QStringLiteral("makeLighterDialog")));
        // Comparing the whole list also proves that the repeated suggestion and the closing of the
        // dialog added no second answer.
        QCOMPARE(fixture.quality->answers, QList<bool>{yes});
        QCOMPARE(store.qualityModel()->promptAnswered(), true);
        // The answer reaches settings.json at once.
        QCOMPARE(fixture.file(QStringLiteral("settings.json")).at("quality_prompt_answered").as_bool(), true);

        QQuickItem *toast = shell.item(QStringLiteral("toastMessage"));
        QVERIFY(toast);
        if (yes) {
            QTRY_COMPARE(toast->property("text").toString(),
                         QStringLiteral("Switched to Lite. You can change this any time in Settings \u2192 Performance."));
            QCOMPARE(fixture.file(QStringLiteral("settings.json")).at("quality").as_string(), "lite");
        } else {
            // There is no text to wait for here, so pending work runs first; otherwise a toast
            // still on its way would go unnoticed.
            runQueuedWork();
            QCOMPARE(toast->property("text").toString(), QString());
        }
    }

    void thePromptFollowsTheStoreAndTheShell()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        LighterPrompt prompt;
        // The spy must be attached before setStore(), which emits the signal during the call.
        QSignalSpy wanted(&prompt, &LighterPrompt::dialogWanted);
        // A suggestion already standing when the shell starts listening is raised at once.
        fixture.quality->suggest();
        prompt.setStore(&store);
        QCOMPARE(wanted.count(), 1);
        QVERIFY(prompt.showing());
        fixture.quality->suggest();
        QCOMPARE(wanted.count(), 1);
        QVERIFY(!prompt.answer(false));
        QVERIFY(!prompt.showing());

        // A shell no longer shown neither asks nor toasts.
        prompt.setShellShown(false);
        fixture.quality->suggest();
        QCOMPARE(wanted.count(), 1);
        // answer() returns whether to toast: false for a no, and false for this yes because the
        // shell is hidden. The model still receives the yes.
        QVERIFY(!prompt.answer(true));
        QCOMPARE(fixture.quality->answers, (QList<bool>{false, true}));

        // A new store brings a new model, and the prompt follows it.
        prompt.setShellShown(true);
        AppStore &next = fixture.reload();
        prompt.setStore(&next);
        fixture.quality->suggest();
        QCOMPARE(wanted.count(), 2);
        QVERIFY(prompt.answer(true));
    }
};

QTEST_MAIN(LighterPromptTest)
#include "lighter_prompt_test.moc"
