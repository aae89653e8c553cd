import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.NowPlaying

// One chip of the sleep-timer panel: coral to gold when selected, cream with a warm edge otherwise.
HoverScale {
    id: root

    property string label
    property bool selected: false
    property bool wide: false
    property string icon: ""

    width: wide ? 250 : 121
    height: 40
    hoverScale: 1.05
    tappable: true
    focusRingRadius: 23
    // One of the panel's choices: a radio button for screen readers, checked while selected.
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onToggleAction: press()

    RectangularGlow {
        anchors.fill: chip
        visible: root.selected || root.hovered
        glowRadius: 6
        spread: 0.05
        cornerRadius: 20 + glowRadius
        color: root.selected ? Qt.rgba(0.93, 0.45, 0.36, 0.35) : Qt.rgba(0.93, 0.45, 0.36, 0.12)
        anchors.topMargin: 4
        anchors.bottomMargin: -4
    }

    Rectangle {
        id: chip
        objectName: "chipFace"
        width: root.width
        height: root.height
        radius: 20
        color: root.selected ? "transparent" : (root.hovered ? "#FFFFFF" : "#FBF6EE")
        border.width: root.selected ? 0 : 1
        border.color: "#EDE5D9"
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }

        LinearGradient {
            anchors.fill: parent
            visible: root.selected
            start: Qt.point(0, 0)
            end: Qt.point(width, 0)
            source: Rectangle { width: chip.width; height: chip.height; radius: 20 }
            gradient: Gradient {
                GradientStop { position: 0; color: "#EE7A5C" }
                GradientStop { position: 1; color: "#E2AB56" }
            }
        }

        Row {
            anchors.centerIn: parent
            spacing: 6

            PlayerBarGlyphPainter {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.icon !== ""
                width: 16
                height: 16
                glyph: root.icon
                colour: root.selected ? "#FFFFFF" : "#292822"
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                color: root.selected ? "#FFFFFF" : "#292822"
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }
    }
}
