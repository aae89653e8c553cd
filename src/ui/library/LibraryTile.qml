import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// One playlist or album of Your Library: its cover (with a pin badge when pinned), its name, and
// "Playlist" or "Album" with its owner or artists. A tap opens its page; a right click asks for its
// menu.
HoverScale {
    id: root

    required property int index
    required property collection collection
    required property string name
    required property string subtitle
    required property bool pinned

    signal menuRequested(collection item, point position)

    function openMenuAt(x, y) {
        root.menuRequested(root.collection, root.mapToGlobal(x, y))
    }

    // A tile kept for reuse is out of sight and off the accessibility bus until it is handed an item.
    property bool pooled: false
    GridView.onPooled: pooled = true
    GridView.onReused: pooled = false
    visible: !pooled

    objectName: "libraryTile"
    width: 164
    height: column.implicitHeight
    hoverScale: 1.03
    tappable: true
    focusRingRadius: 16
    onTapped: AppStore.openRelease(root.collection, Kit.transitionOriginOf(root))
    Accessible.name: root.name
    Accessible.description: root.subtitle
    // Its menu from the keyboard: the menu key, or Shift+F10.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            root.openMenuAt(root.width / 2, root.width / 2)
            event.accepted = true
        }
    }

    Column {
        id: column
        width: root.width
        spacing: 8

        Item {
            width: 164
            height: 164

            TileShadow {
                anchors.fill: parent
                visible: KitEnvironment.quality !== KitEnvironment.Lite
                blur: root.hovered ? 22 : 12
                offsetY: root.hovered ? 8 : 4
                boxRadius: 16
                strength: root.hovered ? 0.2 : 0.12
                Behavior on blur { NumberAnimation { duration: 160 } }
                Behavior on offsetY { NumberAnimation { duration: 160 } }
                Behavior on strength { NumberAnimation { duration: 160 } }
            }
            CoverArt {
                item: root.collection
                size: 164
                cornerRadius: 16
            }
            Rectangle {
                objectName: "pinBadge"
                visible: root.pinned
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                width: 26
                height: 26
                radius: 13
                color: "#E2AB56"

                KitIcon {
                    anchors.centerIn: parent
                    size: 13
                    name: "pin"
                    color: "white"
                }
            }
        }

        Column {
            width: root.width
            spacing: 2

            Text {
                objectName: "tileName"
                width: parent.width
                height: 18
                verticalAlignment: Text.AlignVCenter
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 14
                font.weight: 700
                color: "#292822"
            }
            Text {
                width: parent.width
                height: 16
                verticalAlignment: Text.AlignVCenter
                text: root.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 12
                color: "#7E7A70"
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.openMenuAt(eventPoint.position.x, eventPoint.position.y)
    }
}
