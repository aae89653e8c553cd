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

    ListView {
        id: row
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.chips
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Charts"

        delegate: HoverScale {
            id: chip
            required property var modelData
            readonly property bool chosen: modelData.code === root.selectedCode
            readonly property int motion: KitEnvironment.reduceMotion ? 0 : 200
            objectName: "chartChip_" + modelData.code
            width: label.implicitWidth + 32
            height: 38
            hoverScale: 1.03
            tappable: true
            focusRingRadius: 19
            onTapped: root.selected(modelData.code)
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.label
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
