import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The chart sources as a row of pills that scrolls sideways: dark while chosen, white otherwise.
Item {
    id: root

    property string selectedCode
    // [{ code, label }]
    property var chips: []
    signal selected(string code)

    objectName: "chartChips"
    height: 38

    // Every chip is made (a few dozen at most), so each stays reachable by Tab and on the
    // accessibility bus; the row scrolls to the one that takes the focus.
    Flickable {
        id: row
        anchors.fill: parent
        contentWidth: chipRow.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Charts"

        function reveal(item) {
            if (item.x < contentX)
                contentX = item.x
            else if (item.x + item.width > contentX + width)
                contentX = Math.min(contentWidth - width, item.x + item.width - width)
        }

        Row {
            id: chipRow
            spacing: 8

            Repeater {
                model: root.chips
                delegate: HoverScale {
                    id: chip
                    required property var modelData
                    readonly property bool chosen: chip.modelData.code === root.selectedCode
                    readonly property int motion: KitEnvironment.reduceMotion ? 0 : 200
                    objectName: "chartChip_" + chip.modelData.code
                    width: label.implicitWidth + 32
                    height: 38
                    hoverScale: 1.03
                    tappable: true
                    focusRingRadius: 19
                    onTapped: root.selected(chip.modelData.code)
                    onActiveFocusChanged: if (chip.activeFocus) row.reveal(chip)
                    Accessible.role: Accessible.PageTab
                    Accessible.name: chip.modelData.label
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.selected: chosen

                    Rectangle {
                        anchors.fill: parent
                        radius: 19
                        color: chip.chosen ? "#292822" : Qt.rgba(1, 1, 1, chip.hovered ? 0.95 : 0.7)
                        border.width: 1
                        border.color: chip.chosen ? "#292822" : "white"
                        Behavior on color {
                            ColorAnimation { duration: chip.motion; easing.type: Easing.OutCubic }
                        }
                        TileText {
                            id: label
                            anchors.centerIn: parent
                            text: chip.modelData.label
                            color: chip.chosen ? "white" : "#292822"
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
