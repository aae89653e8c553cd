import QtQuick

// Where the keyboard focus is: a ring round the control that Tab moved to. Pointer taps never move
// the focus, so the ring shows only for the keyboard.
Rectangle {
    id: ring

    // The control the ring belongs to; its parent unless told.
    property Item control: parent
    property real gap: 3

    x: -gap
    y: -gap
    width: control ? control.width + 2 * gap : 0
    height: control ? control.height + 2 * gap : 0
    radius: control ? Math.min(width, height) / 2 : 0
    visible: !!control && control.activeFocus
    color: "transparent"
    border.width: 2
    border.color: "#C98A2E"
    antialiasing: true
}
