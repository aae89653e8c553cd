import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// RootApp: the app's root item inside the host's window. Small windows get the whole UI scaled
// down: the shell is laid out in a larger virtual window and drawn smaller, always the same
// subtree, so crossing the threshold keeps every page's state. Tooltips, flyouts, pop-overs and
// dialogs show in the overlay layer inside the scaling, so they shrink with the rest.
Item {
    id: root
    objectName: "rootApp"

    readonly property real uiScale: ShellRules.uiScale(width, height)

    KitFeed { store: AppStore }

    Item {
        id: viewport
        objectName: "uiViewport"
        width: root.width / root.uiScale
        height: root.height / root.uiScale
        scale: root.uiScale
        transformOrigin: Item.TopLeft
        // The app's view on the accessibility bus: everything the app shows lies in it.
        Accessible.role: Accessible.Pane

        AppShell {
            anchors.fill: parent
        }

        // The window's messenger, over every view.
        ToastHost {}

        OverlayLayer {
            objectName: "overlayLayer"
            anchors.fill: parent
        }
    }
}
