import QtQuick
import Tallowen.Kit

// The small "remove from this playlist" button of the rows of a playlist the user may edit.
Item {
    id: root

    property bool shown: true
    property var onTap: null

    implicitWidth: 19
    implicitHeight: 19
    width: implicitWidth
    height: implicitHeight
    opacity: shown ? 1 : 0
    enabled: shown

    Behavior on opacity { NumberAnimation { duration: 140; easing.type: Easing.Linear } }

    HoverTooltip {
        anchors.fill: parent
        message: "Remove from This Playlist"
        waitDuration: 600

        HoverScale {
            id: press
            objectName: "removeFromPlaylistPress"
            anchors.fill: parent
            // Its size is the button's: measured from the centred icon it would measure itself.
            implicitWidth: 0
            implicitHeight: 0
            hoverScale: 1.15
            tappable: root.shown
            Accessible.name: "Remove from This Playlist"
            onTapped: {
                const tap = root.onTap
                if (typeof tap === "function")
                    tap()
            }

            KitIcon {
                anchors.centerIn: parent
                name: "remove-circle"
                size: 19
                color: press.hovered ? "#C9604F" : "#8A8478"
            }
        }
    }
}
