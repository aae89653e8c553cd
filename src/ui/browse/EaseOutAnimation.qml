import QtQuick

// The feed's gentle motion: the ease-out cubic through (0.215, 0.61) and (0.355, 1.0).
NumberAnimation {
    easing.type: Easing.Bezier
    easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
}
