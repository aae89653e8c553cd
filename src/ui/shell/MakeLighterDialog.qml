import QtQuick
import QtQuick.Shapes
import Tallowen.Kit

// "Make Tallowen lighter?": offered once when animations keep missing their frames. Closes its
// dialog with answered(true) for "Switch to Lite", answered(false) for "Keep current look".
Item {
    id: root
    objectName: "makeLighterDialog"

    // Given by the dialog that shows this.
    property var dialog: null
    readonly property string title: "Make Tallowen lighter?"
    readonly property color accent: "#E2AB56"

    signal answered(bool yes)

    function choose(yes) {
        root.answered(yes)
        if (root.dialog)
            root.dialog.close()
    }

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 2 * column.padding

    Column {
        id: column
        width: parent.width
        padding: 28
        spacing: 0

        Rectangle {
            width: 46
            height: 46
            radius: 14
            color: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.18)

            // A speed gauge: an open dial with its needle leaning towards fast.
            Shape {
                anchors.centerIn: parent
                width: 26
                height: 26
                // Smooth edges on the small glyph.
                layer.enabled: true
                layer.samples: 4

                ShapePath {
                    strokeColor: root.accent
                    strokeWidth: 2.6
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc { centerX: 13; centerY: 15; radiusX: 11; radiusY: 11; startAngle: 150; sweepAngle: 240 }
                }
                ShapePath {
                    strokeColor: root.accent
                    strokeWidth: 2.6
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    startX: 13; startY: 15
                    PathLine { x: 19; y: 9 }
                }
            }
        }

        Item { width: 1; height: 16 }

        Text {
            objectName: "lighterTitle"
            width: column.width - 2 * column.padding
            text: root.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#2B2118"
            font.pixelSize: 20
            font.weight: Font.ExtraBold
        }

        Item { width: 1; height: 10 }

        Text {
            width: column.width - 2 * column.padding
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: "Animations are struggling on this device, which can make Tallowen feel slow. Switching to Lite turns off the moving background and blur and uses quicker fades. You keep every feature; the effects are just simpler."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#4A3D31"
            // 13.5 px at the usual 96 dpi: pixel sizes are whole numbers.
            font.pointSize: 13.5 * 0.75
            lineHeight: 1.25
        }

        Item { width: 1; height: 10 }

        Text {
            width: column.width - 2 * column.padding
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: "You can change this any time in Settings \u2192 Performance."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#7A6A5A"
            font.pixelSize: 12
        }

        Item { width: 1; height: 22 }

        Item {
            width: column.width - 2 * column.padding
            height: 40

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                HoverScale {
                    objectName: "keepCurrentLook"
                    width: keepLabel.implicitWidth + 28
                    height: 40
                    hoverScale: 1.04
                    tappable: true
                    onTapped: root.choose(false)
                    Accessible.name: keepLabel.text
                    focusRingRadius: 20

                    Text {
                        id: keepLabel
                        anchors.centerIn: parent
                        text: "Keep current look"
                        color: "#5A4A3A"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }

                HoverScale {
                    objectName: "switchToLite"
                    width: liteLabel.implicitWidth + 36
                    height: 40
                    hoverScale: 1.04
                    tappable: true
                    onTapped: root.choose(true)
                    Accessible.name: liteLabel.text
                    focusRingRadius: 20

                    Rectangle {
                        anchors.fill: parent
                        radius: 20
                        color: root.accent
                    }
                    Text {
                        id: liteLabel
                        anchors.centerIn: parent
                        text: "Switch to Lite"
                        color: "#FFFFFF"
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
