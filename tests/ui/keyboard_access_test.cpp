// The kit's keyboard pieces on their own: the keys that press a focused control, and the trap that
// keeps Tab inside a dialog, menu or pop-over.

#include "ui/kit/access/focus_trap.h"
#include "ui/kit/access/press_keys.h"

#include "support/quick_items.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Loads a small tree of focusable items into a real window, sends it keys, and checks how often a
// control is pressed or which item ends up with the focus. Scene builds the engine, the window and
// the items. Each test, and each data row, makes a Scene of its own, so no focus or press count
// carries over. A test first checks that the root was built, then waits for the window to be
// active, then sets the focus and sends keys, because active focus depends on the window.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

namespace {

// Tab follows the order of declaration: with the trap off it goes before, control, first, last,
// after. The invisible item sits between first and last so that a trap which failed to skip it
// would land there. The root counts activations in presses and exposes the trap's switch as
// trapOn, so tests reach both as plain properties.
const QByteArray SceneQml = R"(
import QtQuick
import Tallowen.Kit
Item {
    id: root
    width: 400; height: 300
    property int presses: 0
    property alias trapOn: trap.enabled
    Item { objectName: "before"; width: 10; height: 10; activeFocusOnTab: true }
    Item {
        objectName: "control"; width: 10; height: 10; activeFocusOnTab: true
        PressKeys { objectName: "keys"; onActivated: root.presses++ }
    }
    Item {
        objectName: "dialog"; y: 50; width: 100; height: 100
        FocusTrap { id: trap }
        Item { objectName: "first"; width: 10; height: 10; activeFocusOnTab: true }
        Item { objectName: "hidden"; width: 10; height: 10; activeFocusOnTab: true; visible: false }
        Item { objectName: "last"; width: 10; height: 10; activeFocusOnTab: true }
    }
    Item { objectName: "after"; width: 10; height: 10; activeFocusOnTab: true }
}
)";

// The members' order matters: they are destroyed in reverse, so the items go before the window
// that shows them and the engine that made them.
class Scene
{
public:
    Scene()
    {
        // The component's import of Tallowen.Kit is resolved through this path, so it has to be
        // set before the component is created.
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(400, 300);
        QQmlComponent component(&engine);
        component.setData(SceneQml, QUrl(QStringLiteral("qrc:/keyboard.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        // A check macro here would only leave the constructor and the test would run on. The error
        // is logged and root stays null, which is why each test verifies root before anything
        // else.
        if (!root) {
            qWarning() << component.errorString();
            return;
        }
        // An item created from a component belongs to no window until it gets a visual parent.
        // This does not pass on ownership: root still deletes it.
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
    }

    QQuickItem *item(const QString &name) const { return itemNamed(root.get(), name); }
    // Builds the event by hand to set the auto-repeat flag, and delivers it synchronously, so the
    // result can be read as soon as this returns.
    void send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        QCoreApplication::sendEvent(&window, &event);
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace

class KeyboardAccessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pressKeysPressOncePerKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");

        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // The keypad's Enter carries a modifier of its own, so a rule that refuses every modifier
        // would break this row; only Ctrl and Alt are expected to block a press.
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 1;
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier) << 0;
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
    }

    void pressKeysPressOncePerKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Scene scene;
        QVERIFY(scene.root);
        QVERIFY(QTest::qWaitForWindowActive(&scene.window));
        scene.item(QStringLiteral("control"))->forceActiveFocus();
        const auto held = Qt::KeyboardModifiers(modifiers);
        scene.send(QEvent::KeyPress, key, held);
        // A key held down repeats its press events: the control is pressed once all the same.
        scene.send(QEvent::KeyPress, key, held, true);
        scene.send(QEvent::KeyPress, key, held, true);
        // The release belongs to the count too: a control that acted on both press and release
        // would give 2 for Space instead of 1.
        scene.send(QEvent::KeyRelease, key, held);
        // Compares with this row's value in the presses column.
        QTEST(scene.root->property("presses").toInt(), "presses");
    }

    void pressKeysWaitWhileDisabled()
    {
        Scene scene;
        QVERIFY(scene.root);
        QVERIFY(QTest::qWaitForWindowActive(&scene.window));
        scene.item(QStringLiteral("control"))->forceActiveFocus();
        // Only the key handler is switched off. The control itself stays enabled and focused, so
        // the key still reaches it and the count of 0 is the handler's doing.
        scene.root->findChild<PressKeys *>(QStringLiteral("keys"))->setEnabled(false);
        scene.send(QEvent::KeyPress, Qt::Key_Space);
        QCOMPARE(scene.root->property("presses").toInt(), 0);
    }

    void theTrapKeepsTabInside_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QString>("to");

        QTest::newRow("on from the first") << "first" << false << "last";
        QTest::newRow("round from the last") << "last" << false << "first";
        QTest::newRow("back round from the first") << "first" << true << "last";
        // Focus outside the dialog is drawn in as well: without the trap, Tab from before would go
        // to control, as the last test shows.
        QTest::newRow("in from outside") << "before" << false << "first";
        QTest::newRow("back in from outside") << "after" << true << "last";
        // The dialog item is no Tab stop, but it can be given the focus from code; Tab then enters
        // at the first item inside.
        QTest::newRow("in from the dialog itself") << "dialog" << false << "first";
    }

    void theTrapKeepsTabInside()
    {
        QFETCH(QString, from);
        QFETCH(bool, backward);
        Scene scene;
        QVERIFY(scene.root);
        QVERIFY(QTest::qWaitForWindowActive(&scene.window));
        scene.item(from)->forceActiveFocus();
        // The starting point is confirmed first, otherwise a focus that never moved there could
        // pass for a wrong or right jump.
        QTRY_COMPARE(scene.window.activeFocusItem(), scene.item(from));
        if (backward)
            QTest::keyClick(&scene.window, Qt::Key_Tab, Qt::ShiftModifier);
        else
            QTest::keyClick(&scene.window, Qt::Key_Tab);
        QFETCH(QString, to);
        QCOMPARE(scene.window.activeFocusItem(), scene.item(to));
    }

    void aTrapThatIsOffOrHiddenLetsTabGo()
    {
        Scene scene;
        QVERIFY(scene.root);
        QVERIFY(QTest::qWaitForWindowActive(&scene.window));
        scene.root->setProperty("trapOn", false);
        scene.item(QStringLiteral("last"))->forceActiveFocus();
        QTest::keyClick(&scene.window, Qt::Key_Tab);
        QCOMPARE(scene.window.activeFocusItem(), scene.item(QStringLiteral("after")));

        // The trap is on again, so only the dialog being hidden can explain why Tab passes it by.
        // The focus then starts at before, where a working trap would have led to first.
        scene.root->setProperty("trapOn", true);
        scene.item(QStringLiteral("dialog"))->setVisible(false);
        scene.item(QStringLiteral("before"))->forceActiveFocus();
        QTest::keyClick(&scene.window, Qt::Key_Tab);
        QCOMPARE(scene.window.activeFocusItem(), scene.item(QStringLiteral("control")));
        // Nothing to go to inside an empty scope.
        QCOMPARE(FocusTrap::nextWithin(scene.item(QStringLiteral("hidden")), nullptr, true), nullptr);
    }
};

QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
