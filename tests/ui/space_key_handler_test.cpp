/*
 * Loads a small QML scene into a real window, moves the keyboard focus to a named item and sends
 * Space, then reads counters on the scene's root to learn who acted on the key. One data-driven
 * test varies the focused item, the modifiers and the auto-repeat flag; the other holds the key
 * down. Each run builds its own engine, window and scene, so the counters start at zero. The
 * window has to be exposed and the focus set before the key events go out.
 */
#include "support/quick_items.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <QTest>

// References each statically linked QML module by name; without such a reference the linker can
// drop a plugin, and an import in the scene would then fail.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// The counters tell the outcomes apart: toggles counts what SpaceKeyHandler triggered, spacesSeen
// the Space presses that reached root's own Keys handler, and presses the taps on the item named
// "pressable". The C++ side looks items and properties up by string, so a rename here shows up
// only when the tests run.
const QByteArray Scene = R"(
import QtQuick
import QtQuick.Controls
import Tallowen.Kit
import Tallowen.Shell
FocusScope {
    id: root
    objectName: "root"
    width: 400; height: 300
    focus: true
    property int toggles: 0
    property int spacesSeen: 0
    property int presses: 0
    Keys.onPressed: event => { if (event.key === Qt.Key_Space) root.spacesSeen++ }
    SpaceKeyHandler { rootFocus: root; onTriggered: root.toggles++ }
    Column {
        TextField { objectName: "field" }
        Button { objectName: "button"; text: "Go" }
        Item { objectName: "plain"; width: 10; height: 10 }
        HoverScale { objectName: "pressable"; width: 10; height: 10; tappable: true; onTapped: root.presses++ }
        HoverScale { width: 10; height: 10; tappable: true; Item { objectName: "insidePressable"; width: 5; height: 5 } }
        Item { objectName: "ownButton"; width: 10; height: 10
               Accessible.role: Accessible.Button; Accessible.name: "Unlock" }
        Item { objectName: "ownCheckBox"; width: 10; height: 10
               Accessible.role: Accessible.CheckBox; Accessible.name: "Remember me" }
    }
    Popup {
        objectName: "popup"
        Item { objectName: "inPopup"; width: 10; height: 10; focus: true }
    }
}
)";

} // namespace

class SpaceKeyHandlerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spaceTogglesOnlyWhereItMeansNothingElse_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<bool>("passedOn");

        // Nothing at the focus has a use for Space in this row and the next, so one press gives
        // one toggle.
        QTest::newRow("root") << "root" << int(Qt::NoModifier) << false << 1 << false;
        QTest::newRow("a plain focused item") << "plain" << int(Qt::NoModifier) << false << 1 << false;
        // A control that Tab moves to presses itself with Space.
        QTest::newRow("a kit pressable") << "pressable" << int(Qt::NoModifier) << false << 0 << false;
        // The focused item is a bare Item and the pressable is its parent, so looking at the
        // focused item alone would not be enough to rule the toggle out.
        QTest::newRow("inside a kit pressable") << "insidePressable" << int(Qt::NoModifier) << false << 0 << false;
        QTest::newRow("text field") << "field" << int(Qt::NoModifier) << false << 0 << false;
        QTest::newRow("button") << "button" << int(Qt::NoModifier) << false << 0 << false;
        // Only the accessible role and name set this Item apart from "plain", which does toggle.
        // The same goes for the tick box.
        QTest::newRow("a button of our own") << "ownButton" << int(Qt::NoModifier) << false << 0 << false;
        QTest::newRow("a tick box of our own") << "ownCheckBox" << int(Qt::NoModifier) << false << 0 << false;
        // With a modifier the key is not the handler's: no toggle, and the press goes on to root.
        QTest::newRow("with Ctrl") << "root" << int(Qt::ControlModifier) << false << 0 << true;
        QTest::newRow("with Alt") << "root" << int(Qt::AltModifier) << false << 0 << true;
        // A repeat is swallowed, neither toggling nor passed on, unlike a press with a modifier.
        QTest::newRow("auto-repeat") << "root" << int(Qt::NoModifier) << true << 0 << false;
        QTest::newRow("under a pop-over") << "inPopup" << int(Qt::NoModifier) << false << 0 << false;
    }

    void spaceTogglesOnlyWhereItMeansNothingElse()
    {
        QFETCH(QString, focus);
        QFETCH(int, modifiers);
        QFETCH(bool, repeat);

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow view;
        view.resize(400, 300);
        QQmlComponent component(&engine);
        component.setData(Scene, QUrl(QStringLiteral("qrc:/space.qml")));
        // setParentItem below sets only the visual parent, so this pointer keeps ownership. Being
        // declared last, it deletes the scene before the component, window and engine go.
        std::unique_ptr<QQuickItem> rootOwner(qobject_cast<QQuickItem *>(component.create()));
        QQuickItem *root = rootOwner.get();
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(view.contentItem());
        view.show();
        view.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // A Popup is not an Item, hence the lookup as a plain QObject. "opened" turns true only
        // once the popup has finished opening, so the test waits for it.
        if (focus == QLatin1String("inPopup")) {
            QObject *popup = root->findChild<QObject *>(QStringLiteral("popup"));
            QMetaObject::invokeMethod(popup, "open");
            QTRY_VERIFY(popup->property("opened").toBool());
        }
        // An open popup shows its content in the window's overlay, outside root's item tree, so
        // that search starts from the window's content item.
        QQuickItem *target = itemNamed(focus == QLatin1String("inPopup") ? view.contentItem() : root, focus);
        QVERIFY(target);
        target->forceActiveFocus();
        QTRY_COMPARE(view.activeFocusItem(), target);

        // The text " " matters as well as the key code: it is what a text field inserts.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::KeyboardModifiers(modifiers), QStringLiteral(" "), repeat);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::KeyboardModifiers(modifiers), QStringLiteral(" "), repeat);
        // sendEvent delivers synchronously, so the counters can be read straight after the
        // release.
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::sendEvent(&view, &release);

        QTEST(root->property("toggles").toInt(), "toggles");
        // A Space the handler takes never reaches the views; one it passes on does.
        QFETCH(bool, passedOn);
        // Compared only for rows focused on root: plain Space must leave spacesSeen at 0, Ctrl or
        // Alt must raise it. In other rows the passedOn column has no effect.
        if (focus == QLatin1String("root"))
            QCOMPARE(root->property("spacesSeen").toInt() > 0, passedOn);
        // Zero toggles alone could also mean a lost key; the typed blank shows that the field
        // received it.
        if (focus == QLatin1String("field"))
            QCOMPARE(itemNamed(root, QStringLiteral("field"))->property("text").toString(), QStringLiteral(" "));
        if (focus == QLatin1String("pressable"))
            QCOMPARE(root->property("presses").toInt(), 1);
    }

    void holdingSpaceTogglesOnce()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow view;
        view.resize(400, 300);
        QQmlComponent component(&engine);
        component.setData(Scene, QUrl(QStringLiteral("qrc:/space.qml")));
        std::unique_ptr<QQuickItem> rootOwner(qobject_cast<QQuickItem *>(component.create()));
        QQuickItem *root = rootOwner.get();
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(view.contentItem());
        view.show();
        view.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        root->forceActiveFocus();
        QTest::sendKeyEvent(QTest::Press, &view, Qt::Key_Space, ' ', Qt::NoModifier);
        // The repeats are built by hand because the last argument marks them as auto-repeat. One
        // real press and five repeats must add up to one toggle, not six.
        for (int i = 0; i < 5; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QCoreApplication::sendEvent(&view, &repeat);
        }
        QTest::sendKeyEvent(QTest::Release, &view, Qt::Key_Space, ' ', Qt::NoModifier);
        QCOMPARE(root->property("toggles").toInt(), 1);
    }
};

QTEST_MAIN(SpaceKeyHandlerTest)
#include "space_key_handler_test.moc"
