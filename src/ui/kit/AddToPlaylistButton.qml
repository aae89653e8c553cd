import QtQuick
import Tallowen.Core
import Tallowen.Kit

// The small "add to playlist" button of rows and tiles. Without the Spotify link it takes no space.
Item {
    id: root

    property track track
    property bool shown: true
    property real iconSize: 19
    property bool onDark: false
    readonly property bool linked: KitEnvironment.spotifyConnected

    implicitWidth: linked ? iconSize : 0
    implicitHeight: linked ? iconSize : 0
    width: implicitWidth
    height: implicitHeight
    visible: linked
    opacity: shown ? 1 : 0
    enabled: shown

    Behavior on opacity { NumberAnimation { duration: 140; easing.type: Easing.Linear } }

    HoverTooltip {
        anchors.fill: parent
        message: "Add to Playlist"
        waitDuration: 600

        HoverScale {
            id: press
            objectName: "addToPlaylistPress"
            // Sized outright: a size from the anchors would meet the pressable's own implicit size,
            // which follows the icon centred in it.
            width: root.iconSize
            height: root.iconSize
            hoverScale: 1.15
            tappable: root.shown
            Accessible.name: "Add to Playlist"
            onTapped: KitTracks.showAddToPlaylistDialog(root, root.track)

            KitIcon {
                anchors.centerIn: parent
                name: "add-circle"
                size: root.iconSize
                color: root.onDark ? "#FFFFFF" : (press.hovered ? "#292822" : "#8A8478")
                opacity: root.onDark ? (press.hovered ? 1 : 0.8) : 1
            }
        }
    }
}
