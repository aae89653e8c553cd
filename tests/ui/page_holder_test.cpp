/*
 * Checks that a page holder keeps its page's state across hiding and showing, pauses the
 * animations inside while it is off stage, and makes a page given as a component on first show.
 * Two tests load one shared QML scene into a real window through build(), which fills in pointers
 * to the scene's inner objects; the third loads a small scene of its own with no window. Checks
 * straight after a property change expect the effect at once, while the QTRY ones run the event
 * loop so that a fade can progress.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// In a static build these macros link each module's plugin into the executable, so that the QML
// imports below can be resolved.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// QML ids cannot be reached from C++, so the aliases expose the inner objects as properties of the
// root. The animation loops for ever and thus stops only when its binding to Stage.active turns
// false; it sits below a nested plain Item, so the attached value has to reach past the page's
// direct children.
const QByteArray Scene = R"(
import QtQuick
import Tallowen.Core
import Tallowen.Shell
Item {
    width: 200; height: 200
    property alias holder: holder
    property alias input: input
    property alias spin: spin
    property alias deep: deep
    PageHolder {
        id: holder
        anchors.fill: parent
        shown: true
        Item {
            anchors.fill: parent
            TextInput { id: input; text: "first" }
            Item {
                Rectangle {
                    id: deep
                    width: 10; height: 10
                    NumberAnimation on rotation {
                        id: spin
                        from: 0; to: 360; duration: 1000
                        loops: Animation.Infinite
                        running: deep.Stage.active
                    }
                }
            }
        }
    }
}
)";

} // namespace

class PageHolderTest : public QObject
{
    Q_OBJECT

private:
    struct HolderScene {
        // Members are destroyed in reverse order, so the root item goes first, then the window,
        // and the engine that their QML depends on goes last. Keep the engine on top.
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> root;
        // These three point into the tree owned by root: they are null until build() succeeds and
        // dangle once root is gone.
        QObject *holder = nullptr;
        QObject *input = nullptr;
        QObject *spin = nullptr;
        QQuickItem *holderItem() const { return qobject_cast<QQuickItem *>(holder); }
    };

    // Returns a bool instead of using QVERIFY, which would only leave this helper and let the
    // calling test run on with null pointers.
    static bool build(HolderScene &scene)
    {
        scene.engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&scene.engine);
        component.setData(Scene, QUrl(QStringLiteral("qrc:/holder.qml")));
        scene.root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!scene.root) {
            qWarning() << component.errorString();
            return false;
        }
        // This sets the visual parent only; ownership stays with the unique_ptr.
        scene.root->setParentItem(scene.window.contentItem());
        scene.window.resize(200, 200);
        scene.window.show();
        scene.holder = scene.root->property("holder").value<QObject *>();
        scene.input = scene.root->property("input").value<QObject *>();
        scene.spin = scene.root->property("spin").value<QObject *>();
        return QTest::qWaitForWindowExposed(&scene.window);
    }

private Q_SLOTS:
    void aHiddenPageKeepsItsStateAndItsAnimationsPause()
    {
        HolderScene scene;
        QVERIFY(build(scene));
        QVERIFY(scene.spin->property("running").toBool());
        scene.input->setProperty("text", QStringLiteral("typed"));

        scene.holder->setProperty("shown", false); // no fade: off stage at once
        // No event loop has run since the property was set, so hiding with no fade must take
        // effect inside the setter call.
        QVERIFY(!scene.holderItem()->isVisible());
        QVERIFY(!scene.spin->property("running").toBool());

        scene.holder->setProperty("shown", true);
        QVERIFY(scene.holderItem()->isVisible());
        QVERIFY(scene.spin->property("running").toBool());
        // A page made anew would read "first" again, so "typed" proves that the old one was kept.
        QCOMPARE(scene.input->property("text").toString(), QStringLiteral("typed"));
    }

    void aFadeOutGoesOffStageOnlyWhenItEnds()
    {
        HolderScene scene;
        QVERIFY(build(scene));
        scene.holder->setProperty("fadeDuration", 200);
        scene.holder->setProperty("shown", false);
        QVERIFY(scene.holderItem()->isVisible()); // fading, ignoring input
        QVERIFY(!scene.holderItem()->isEnabled());
        // The page is still seen during the fade, so its animation must not freeze before the fade
        // is over.
        QVERIFY(scene.spin->property("running").toBool());
        QTRY_VERIFY(!scene.holderItem()->isVisible());
        QVERIFY(!scene.spin->property("running").toBool());

        // Back within one fade: on stage throughout.
        scene.holder->setProperty("shown", true);
        QVERIFY(scene.holderItem()->isVisible());
        // Hiding and showing again with no event loop in between: the hide that was begun must be
        // dropped, or the holder would vanish when its 200 ms fade ran out.
        scene.holder->setProperty("shown", false);
        scene.holder->setProperty("shown", true);
        QTRY_COMPARE(scene.holderItem()->opacity(), 1.0);
        QVERIFY(scene.holderItem()->isVisible());
        QVERIFY(scene.spin->property("running").toBool());
    }

    // A page given as a component is made when its holder first shows, and kept afterwards with
    // its state, like one given as it is.
    void aPageComponentIsMadeOnFirstShowAndKept()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import Tallowen.Shell
PageHolder {
    width: 200; height: 200
    shown: false
    pageComponent: Component { TextInput { objectName: "made"; text: "first" } }
}
)", QUrl(QStringLiteral("qrc:/lazy.qml")));
        // Declared after the engine and the component, so the holder is destroyed before both.
        std::unique_ptr<QObject> holder(component.create());
        QVERIFY2(holder, qPrintable(component.errorString()));
        QVERIFY(!holder->property("pageMade").toBool());
        QVERIFY(!holder->findChild<QObject *>(QStringLiteral("made")));

        holder->setProperty("shown", true);
        QVERIFY(holder->property("pageMade").toBool());
        QObject *page = holder->findChild<QObject *>(QStringLiteral("made"));
        QVERIFY(page);
        page->setProperty("text", QStringLiteral("typed"));

        holder->setProperty("shown", false);
        QVERIFY(holder->property("pageMade").toBool());
        holder->setProperty("shown", true);
        // Comparing pointers shows that it is the same object, not a second page made with the
        // same name.
        QCOMPARE(holder->findChild<QObject *>(QStringLiteral("made")), page);
        QCOMPARE(page->property("text").toString(), QStringLiteral("typed"));
    }
};

QTEST_MAIN(PageHolderTest)
#include "page_holder_test.moc"
