import QtQuick
import Tallowen.Kit

// The pill of Your Library's kinds, folders and "New folder": an optional icon and a label, dark
// while selected, light otherwise; it grows a little under the pointer.
HoverScale {
    id: root

    property string label
    property string icon
    property bool selected: false

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 16
    width: implicitWidth
    height: implicitHeight
    hoverScale: 1.04
    tappable: true
    focusRingRadius: 18
    Accessible.name: root.label
    Accessible.selected: root.selected

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: root.selected ? "#292822" : Qt.rgba(1, 1, 1, root.hovered ? 1 : 0.7)
        border.width: 1
        border.color: root.selected ? "#292822" : "#E6D9C2"
        Behavior on color { ColorAnimation { duration: 160 } }
        Behavior on border.color { ColorAnimation { duration: 160 } }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.icon !== ""
                size: 15
                name: root.icon
                color: root.selected ? "white" : "#292822"
                Behavior on color { ColorAnimation { duration: 160 } }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 13
                font.weight: 700
                color: root.selected ? "white" : "#292822"
                Behavior on color { ColorAnimation { duration: 160 } }
            }
        }
    }
}
