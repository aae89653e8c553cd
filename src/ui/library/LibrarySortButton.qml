import QtQuick
import Tallowen.Kit

// The drop-down button beside the search: a sort icon and the current order's label; its hover
// hint says "Sort". It opens the sort menu.
HoverTooltip {
    id: root

    property string label

    signal action()

    width: press.width
    height: 42
    message: "Sort"
    waitDuration: 600

    HoverScale {
        id: press
        width: row.implicitWidth + 30
        height: root.height
        hoverScale: 1.04
        tappable: true
        onTapped: root.action()
        Accessible.role: Accessible.ButtonDropDown
        Accessible.name: "Sort"
        Accessible.description: root.label

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, press.hovered ? 0.95 : 0.78)
            border.width: 1
            border.color: "#E6D9C2"
            Behavior on color { ColorAnimation { duration: 140 } }

            Row {
                id: row
                anchors.centerIn: parent
                spacing: 8

                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 16
                    name: "sort"
                    color: "#292822"
                }
                Text {
                    objectName: "sortLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.label
                    textFormat: Text.PlainText
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#292822"
                }
            }
        }
    }
}
