import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.Settings

// One page background to choose: a small still picture of the theme's background in a frame that
// is gold when chosen and grey while hovered, a gold check on the chosen one, and the theme's name.
HoverScale {
    id: root

    property AppTheme theme
    property bool selected: false

    readonly property color accent: "#E2AB56"
    readonly property int frameWidth: 4

    objectName: theme ? "backdropTile_" + theme.id : ""
    implicitWidth: frame.width
    implicitHeight: column.implicitHeight
    hoverScale: 1.04
    tappable: true
    focusRingRadius: 16
    Accessible.role: Accessible.RadioButton
    Accessible.name: theme ? theme.name : ""
    Accessible.checkable: true
    Accessible.checked: selected

    Column {
        id: column
        spacing: 8

        Rectangle {
            id: frame
            width: 104 + 2 * root.frameWidth
            height: 66 + 2 * root.frameWidth
            radius: 16
            color: "transparent"
            border.width: 2.4
            border.color: root.selected ? root.accent
                        : root.hovered ? "#7E7A70" : "transparent"
            Behavior on border.color { ColorAnimation { duration: 160 } }

            Item {
                id: swatch
                x: root.frameWidth
                y: root.frameWidth
                width: 104
                height: 66
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: swatch.width
                        height: swatch.height
                        radius: 12
                    }
                }

                AmbientBackground {
                    anchors.fill: parent
                    theme: root.theme
                    animate: false
                    intensity: 0.5
                    primary: false
                }
            }

            Rectangle {
                objectName: "backdropCheck"
                visible: root.selected
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 9
                width: 20
                height: 20
                radius: 10
                color: root.accent

                SettingsGlyph {
                    anchors.centerIn: parent
                    name: "check"
                    size: 13
                    strokeWidth: 3
                    colour: "white"
                }
            }
        }

        Text {
            width: frame.width
            horizontalAlignment: Text.AlignHCenter
            text: root.theme ? root.theme.name : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.selected ? "#292822" : "#7E7A70"
            font.pointSize: 12.5 * 0.75
            font.weight: root.selected ? Font.Bold : Font.Normal
        }
    }
}
