#include "account/security/security_state.h"
#include "app/store/app_store.h"
#include "ui/shell/lighter_prompt.h"
#include "support/store_fixture.h"
#include "support/quick_items.h"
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

namespace {

// The real root view over a store on fake services.
class ShellWindow
{
public:
    explicit ShellWindow(AppStore &store)
    {
        const ScreenContexts contexts(engine, &store);
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1280, 800);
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

    // The render thread stops drawing before the views it draws go.
    ~ShellWindow()
    {
        window.hide();
        QCoreApplication::processEvents();
    }

    QQuickItem *item(const QString &name) const { return itemNamed(window.contentItem(), name); }

    // Clicks the middle of a named item.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace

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
        QTest::newRow("a click beside the card") << QStringLiteral("dialogBarrier") << false;
    }

    void theDialogAnswersThePrompt()
    {
        QFETCH(QString, choice);
        QFETCH(bool, yes);
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        ShellWindow shell(store);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QVERIFY(!shell.item(QStringLiteral("makeLighterDialog")));

        fixture.quality->suggest();
        QTRY_VERIFY(shell.item(QStringLiteral("makeLighterDialog")));
        QQuickItem *dialog = shell.item(QStringLiteral("makeLighterDialog"))->parentItem();
        while (dialog && !dialog->property("opened").isValid())
            dialog = dialog->parentItem();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        // A second notice while it shows opens nothing more.
        fixture.quality->suggest();

        if (choice == QLatin1String("dialogBarrier")) {
            QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        } else {
            shell.click(choice);
        }
        QTRY_VERIFY(!shell.item(QStringLiteral("makeLighterDialog")));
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
            QTest::qWait(50);
            QCOMPARE(toast->property("text").toString(), QString());
        }
    }

    void thePromptFollowsTheStoreAndTheShell()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        LighterPrompt prompt;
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
