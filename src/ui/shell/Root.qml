import QtQuick

// The app's root item inside the host's window.
Rectangle {
    id: root
    color: "#16130f"

    Text {
        anchors.centerIn: parent
        text: "Tallowen"
        color: "#E2AB56"
        font.pixelSize: 48
        font.weight: Font.DemiBold
    }
}
