import QtQuick
import Tallowen.Kit

// A single choice among a few segments in one pill: the chosen one is gold. It shows `selected`
// (a value of `options`, or none of them) and says which one was picked through chosen(); the
// owner decides. Every segment can be picked; picking the chosen one again changes nothing.
Rectangle {
    id: root

    // [{ value, label }]
    property var options: []
    property var selected

    signal chosen(var value)

    implicitWidth: segments.implicitWidth + 8
    implicitHeight: 44
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.7)
    border.width: 1
    border.color: "#EADFD0"

    Row {
        id: segments
        x: 4
        y: 4
        spacing: 2

        Repeater {
            model: root.options
            delegate: HoverScale {
                id: segment
                required property var modelData
                readonly property bool isSelected: root.selected !== undefined && modelData.value === root.selected
                objectName: "segment_" + modelData.label
                width: label.implicitWidth + 36
                height: root.height - 8
                hoverScale: 1.03
                tappable: true
                focusRingRadius: height / 2
                onTapped: {
                    if (!segment.isSelected)
                        root.chosen(segment.modelData.value)
                }
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: isSelected

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: segment.isSelected ? "#E2AB56" : segment.hovered ? Qt.rgba(1, 1, 1, 0.9) : "transparent"
                    Behavior on color { ColorAnimation { duration: KitEnvironment.reduceMotion ? 0 : 160 } }
                }
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData.label
                    textFormat: Text.PlainText
                    color: segment.isSelected ? "white" : "#292822"
                    font.pointSize: 13.5 * 0.75
                    font.weight: segment.isSelected ? Font.ExtraBold : Font.DemiBold
                }
            }
        }
    }
}
