import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// The Settings button at the foot of the rail. It turns by an eighth and darkens while pointed at
// or while Settings is shown.
Item {
    id: root
    objectName: "sidebarSettingsButton"

    property Item rail: null
    readonly property bool hovered: hover.hovered
    readonly property bool active: hovered || (AppStore.page === AppNav.Settings && AppStore.navDepth === 0)

    width: 40
    height: 40

    function open() {
        AppStore.showPage(AppNav.Settings, Kit.transitionOriginOf(root))
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Settings")
    Accessible.selected: AppStore.page === AppNav.Settings && AppStore.navDepth === 0
    Accessible.onPressAction: root.open()

    PressKeys {
        onActivated: root.open()
    }

    FocusRing {
        radius: 17
    }

    KitIcon {
        id: icon
        anchors.centerIn: parent
        name: "settings"
        size: 24
        color: root.active ? "#2B2620" : "#7E7A70"
        rotation: root.active ? 45 : 0
        Behavior on rotation {
            NumberAnimation { duration: 380; easing.type: Easing.Bezier; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1] }
        }
        Behavior on color { ColorAnimation { duration: 380 } }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.open()
    }

    SidebarTooltip {
        anchors.fill: parent
        message: qsTr("Settings")
        rail: root.rail
    }
}
