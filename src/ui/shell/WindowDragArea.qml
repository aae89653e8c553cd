import QtQuick
import Tallowen.Core

// Moves the window when dragged (the host leaves fullscreen first when it has to) and toggles
// fullscreen on a double click. It takes presses on its empty parts too; content placed inside
// it sits on top and keeps its own presses.
MouseArea {
    id: area

    default property alias content: holder.data
    property point pressedAt
    property bool dragStarted: false

    acceptedButtons: Qt.LeftButton
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    onPressed: mouse => {
        pressedAt = Qt.point(mouse.x, mouse.y)
        dragStarted = false
    }
    onPositionChanged: mouse => {
        if (!pressed || dragStarted)
            return
        const distance = Math.max(Math.abs(mouse.x - pressedAt.x), Math.abs(mouse.y - pressedAt.y))
        if (distance >= Qt.styleHints.startDragDistance) {
            dragStarted = true
            WindowBridge.startWindowDrag()
        }
    }
    onDoubleClicked: WindowBridge.toggleFullscreen()

    Item {
        id: holder
        anchors.fill: parent
    }
}
