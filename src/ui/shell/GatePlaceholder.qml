import QtQuick

// A full-window gate (onboarding, lock screen, consent, What's new) shown as its title on a plain
// ground: it covers the app and takes every click, hover and wheel turn.
Rectangle {
    id: gate

    property string title

    color: "#F2ECE3"

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Text {
        anchors.centerIn: parent
        text: gate.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        textFormat: Text.PlainText
        font.pixelSize: 32
        font.weight: Font.DemiBold
        color: "#3A2F24"
    }
}
