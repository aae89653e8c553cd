import QtQuick
import Tallowen.Kit

// The window's messenger: put one in the window's root, filling it. `Popups.showToast` finds it.
ToastHostBase {
    id: root

    anchors.fill: parent
    z: 900

    readonly property alias card: card
    readonly property int fadeDuration: KitEnvironment.reduceMotion ? 1 : 220

    Rectangle {
        id: card
        width: 520
        height: row.implicitHeight + 24
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 + lift
        radius: 0
        clip: true
        color: "#292822"
        visible: opacity > 0
        opacity: root.shown ? 1 : 0
        // Read out as an alert with its message; the Undo button inside it stays reachable.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.message

        property real lift: root.shown ? 0 : -12

        Behavior on opacity {
            NumberAnimation {
                id: fade
                duration: root.fadeDuration
                easing.type: Easing.OutCubic
                onRunningChanged: if (!running && !root.shown) root.exitFinished()
            }
        }
        Behavior on lift {
            NumberAnimation { duration: root.fadeDuration; easing.type: Easing.OutCubic }
        }
        // Without an animation (already hidden) the exit ends at once.
        onOpacityChanged: if (opacity === 0 && !root.shown && !fade.running) root.exitFinished()

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 18
            anchors.rightMargin: 12
            spacing: 12

            Text {
                id: messageText
                objectName: "toastMessage"
                width: row.width - (undoButton.visible ? undoButton.width + row.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#FFFFFF"
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }

            HoverScale {
                id: undoButton
                objectName: "toastUndo"
                visible: root.hasAction
                width: undoLabel.implicitWidth + 20
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                hoverScale: 1.05
                tappable: true
                onTapped: root.triggerUndo()
                Accessible.name: undoLabel.text

                Text {
                    id: undoLabel
                    anchors.centerIn: parent
                    text: "Undo"
                    color: "#E2AB56"
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
            }
        }
    }

    onShownChanged: if (!shown && card.opacity === 0) exitFinished()
}
