import QtQuick
import Qt5Compat.GraphicalEffects

// The private session's tint over the whole window: a violet edge around the middle and a glow
// at the top and bottom. Never takes input.
Item {
    id: vignette

    RadialGradient {
        anchors.fill: parent
        horizontalRadius: 1.25 * Math.min(width, height)
        verticalRadius: horizontalRadius
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.62; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0x4B / 255, 0x3F / 255, 0x9E / 255, 38 / 255) }
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0x6E / 255, 0x63 / 255, 0xC9 / 255, 26 / 255) }
            GradientStop { position: 0.12; color: "transparent" }
            GradientStop { position: 0.88; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0x6E / 255, 0x63 / 255, 0xC9 / 255, 20 / 255) }
        }
    }
}
