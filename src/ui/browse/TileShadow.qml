import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Browse

// The soft shadow of a rounded box, drawn around the box it is given the geometry of, moved by the
// offset: `blur` and the colour's alpha as the designs name them. It needs no picture of the box.
RectangularGlow {
    id: root

    property real blur: 12
    property real offsetX: 0
    property real offsetY: 4
    property real boxRadius: 0
    property real strength: 0.25

    glowRadius: blur / 2
    spread: 0
    cornerRadius: boxRadius + glowRadius
    color: Qt.rgba(0, 0, 0, strength)
    transform: Translate { x: root.offsetX; y: root.offsetY }
}
