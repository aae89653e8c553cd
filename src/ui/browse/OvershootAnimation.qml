import QtQuick

// The feed's springy motion: a cubic curve through (0.175, 0.885) and (0.32, 1.275), which runs a
// little past its end and settles back.
NumberAnimation {
    easing.type: Easing.Bezier
    easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1.0, 1.0]
}
