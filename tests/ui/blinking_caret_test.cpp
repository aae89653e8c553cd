// The kit's caret in a real window on the manual clock: it blinks while the user works in the
// field, rests steadily shown ten seconds after the last input, and then draws nothing.

#include "support/frame_counter.h"
#include "support/manual_clock.h"
#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "ui/kit/text/caret_blink.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_SettingsPlugin)

namespace {

// Half of the desktop's flash time: the caret's time shown, then hidden.
qint64 halfPeriod()
{
    return QGuiApplication::styleHints()->cursorFlashTime() / 2;
}

// A window with one QML scene on a fresh kit on the test's clock, its frames counted. The scene's
// field, "field", takes the focus.
class FieldWindow
{
public:
    explicit FieldWindow(const QByteArray &qml)
        : contexts(engine, nullptr, &clock)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(420, 160);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tallowen.Kit\nimport Tallowen.Settings\n" + qml, QUrl());
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root) {
            qWarning() << component.errors();
            return;
        }
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        frames = std::make_unique<FrameCounter>(&window);
    }

    bool ready()
    {
        return root && QTest::qWaitForWindowActive(&window) && field()
            && QTest::qWaitFor([this] { field()->forceActiveFocus(); return field()->hasActiveFocus(); });
    }
    QQuickItem *field() const { return itemNamed(root.get(), QStringLiteral("field")); }
    // The caret's timing, once the field made its caret.
    CaretBlink *blink() const
    {
        QQuickItem *input = field();
        return input ? input->findChild<CaretBlink *>(QStringLiteral("caretBlink")) : nullptr;
    }
    // The frames asked for while real time passes without the manual clock moving: the toolkit's
    // own timers, which no test can step.
    int framesInRealTime(int ms)
    {
        frames->reset();
        QTest::qWait(ms);
        return frames->asked();
    }

    ManualClock clock;
    QQmlEngine engine;
    ScreenContexts contexts;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    std::unique_ptr<FrameCounter> frames;
};

} // namespace

class BlinkingCaretTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The desktop's default: a caret that blinks once a second.
        QGuiApplication::styleHints()->setCursorFlashTime(1000);
    }

    // The reason for the kit's caret: the field's own caret blinks on a timer of its own for as
    // long as the field has the focus, and every blink is a frame.
    void theFieldsOwnCaretDrawsForever()
    {
        FieldWindow scene("Item { width: 400; height: 60\n"
                          "    TextInput { objectName: \"field\"; width: 300; height: 30; text: \"abc\" } }");
        QVERIFY(scene.ready());
        QTest::qWait(300);
        QVERIFY(scene.framesInRealTime(2000) >= 2);
    }

    // With a delegate of any kind the field's own blink timer does not run: a field that draws no
    // caret of its own (the code boxes show the next box instead) rests as it is.
    void aDelegateStopsTheFieldsOwnBlink_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("empty delegate") << QByteArray(
            "Item { width: 400; height: 60\n"
            "    TextInput { objectName: \"field\"; width: 300; height: 30; text: \"abc\"\n"
            "        cursorDelegate: Item {} } }");
        QTest::newRow("code boxes") << QByteArray(
            "Item { width: 400; height: 60\n"
            "    CodeBoxes { id: code; inputEnabled: true }\n"
            "    Binding { target: code.input; property: \"objectName\"; value: \"field\" } }");
    }

    void aDelegateStopsTheFieldsOwnBlink()
    {
        QFETCH(QByteArray, qml);
        FieldWindow scene(qml);
        QVERIFY(scene.ready());
        QVERIFY2(scene.frames->settle(scene.clock), "the field did not come to rest");
        QCOMPARE(scene.framesInRealTime(2000), 0);
        QTest::keyClick(&scene.window, Qt::Key_1);
        QVERIFY2(scene.frames->settle(scene.clock), "the field did not come to rest after a key");
        QCOMPARE(scene.framesInRealTime(2000), 0);
    }

    void blinksWhileTypingThenRests_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("text input") << QByteArray(
            "Item { width: 400; height: 60\n"
            "    TextInput { objectName: \"field\"; width: 300; height: 30; text: \"abc\"\n"
            "        cursorDelegate: BlinkingCaret {} } }");
        QTest::newRow("password field") << QByteArray(
            "Item { width: 400; height: 60\n"
            "    PasswordField { id: password; label: \"Password\"; autofocus: true }\n"
            "    Binding { target: password.input; property: \"objectName\"; value: \"field\" } }");
    }

    void blinksWhileTypingThenRests()
    {
        QFETCH(QByteArray, qml);
        FieldWindow scene(qml);
        QVERIFY(scene.ready());
        QTRY_VERIFY(scene.blink());
        CaretBlink &blink = *scene.blink();
        QVERIFY(blink.blinking());
        QVERIFY(blink.shown());
        // Drawn where the field's own caret would be, as tall as its line.
        auto *caret = qobject_cast<QQuickItem *>(blink.parent());
        QVERIFY(caret);
        QCOMPARE(caret->height(), scene.field()->property("cursorRectangle").toRectF().height());
        QVERIFY(caret->height() > 0);
        QVERIFY(caret->isVisible());

        // Typing keeps it blinking: a key at 9 s gives it ten more seconds from there.
        scene.clock.advance(9000);
        QVERIFY(blink.blinking());
        QTest::keyClick(&scene.window, Qt::Key_1);
        QVERIFY(blink.shown());
        scene.clock.advance(halfPeriod());
        QVERIFY(!blink.shown());
        QVERIFY(!caret->isVisible());
        scene.clock.advance(halfPeriod());
        QVERIFY(blink.shown());
        QVERIFY(scene.frames->framesOver(scene.clock, 2000) > 0);

        // Ten seconds after the key it stays shown, and the window draws nothing more: neither
        // on the kit's clock nor on the toolkit's own timers in real time.
        scene.clock.advance(CaretBlink::TimeoutMs - 2000 - 2 * halfPeriod() - 1);
        QVERIFY(blink.blinking());
        scene.clock.advance(halfPeriod());
        QVERIFY(!blink.blinking());
        QVERIFY(blink.shown());
        QVERIFY2(scene.frames->settle(scene.clock), "the field did not come to rest");
        QCOMPARE(scene.frames->framesOver(scene.clock, 2000), 0);
        QCOMPARE(scene.framesInRealTime(1500), 0);

        // A key that changes nothing starts it again.
        QTest::keyClick(&scene.window, Qt::Key_Shift);
        QVERIFY(blink.blinking());
        QVERIFY(blink.shown());
        scene.clock.advance(halfPeriod());
        QVERIFY(!blink.shown());
    }

    // A click in the field and the focus coming back start the blink again; without the focus the
    // caret is not drawn at all.
    void clicksAndFocusStartIt()
    {
        FieldWindow scene("Item { width: 400; height: 100\n"
                          "    TextInput { objectName: \"field\"; width: 300; height: 30; text: \"abc\"\n"
                          "        cursorDelegate: BlinkingCaret {} }\n"
                          "    TextInput { objectName: \"other\"; y: 50; width: 300; height: 30 } }");
        QVERIFY(scene.ready());
        QTRY_VERIFY(scene.blink());
        CaretBlink &blink = *scene.blink();
        scene.clock.advance(CaretBlink::TimeoutMs);
        QVERIFY(!blink.blinking());

        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(20, 15));
        QVERIFY(blink.blinking());
        QVERIFY(blink.shown());
        scene.clock.advance(CaretBlink::TimeoutMs);
        QVERIFY(!blink.blinking());

        // A caret moved from code (a paste, a field emptied) shows at once.
        const int at = scene.field()->property("cursorPosition").toInt();
        scene.field()->setProperty("cursorPosition", at == 0 ? 1 : 0);
        QVERIFY(blink.blinking());
        QVERIFY(blink.shown());

        itemNamed(scene.root.get(), QStringLiteral("other"))->forceActiveFocus();
        QVERIFY(!blink.blinking());
        QVERIFY(!blink.shown());
        scene.field()->forceActiveFocus();
        QVERIFY(blink.blinking());
        QVERIFY(blink.shown());
    }

    // A desktop that turned blinking off gets a steady caret from the start.
    void aDesktopWithoutBlinkGetsASteadyCaret()
    {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        FieldWindow scene("Item { width: 400; height: 60\n"
                          "    TextInput { objectName: \"field\"; width: 300; height: 30\n"
                          "        cursorDelegate: BlinkingCaret {} } }");
        QVERIFY(scene.ready());
        QTRY_VERIFY(scene.blink());
        QVERIFY(scene.blink()->shown());
        QVERIFY(!scene.blink()->blinking());
        QGuiApplication::styleHints()->setCursorFlashTime(1000);
    }
};

QTEST_MAIN(BlinkingCaretTest)
#include "blinking_caret_test.moc"
