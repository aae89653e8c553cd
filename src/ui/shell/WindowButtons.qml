import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// Minimise, leave fullscreen and close, at the top right while the window is fullscreen; nothing
// otherwise (the system's title bar serves the normal window).
Item {
    id: buttons
    objectName: "windowButtons"

    implicitWidth: row.visible ? row.implicitWidth : 0
    implicitHeight: row.visible ? row.implicitHeight : 0

    WindowButtonsModel {
        id: model
        store: AppStore
    }

    Row {
        id: row
        objectName: "windowButtonRow"
        visible: WindowBridge.fullscreen
        spacing: 7

        CaptionButton {
            objectName: "minimizeButton"
            tooltip: qsTr("Minimize")
            glyph: "\u2212"
            onActivated: WindowBridge.minimizeWindow()
        }
        CaptionButton {
            objectName: "resizeButton"
            tooltip: qsTr("Resize: normal window (F11)")
            glyphItem: Component {
                RestoreWindowGlyphPainter {
                    width: 14
                    height: 14
                    colour: "#292822"
                }
            }
            onActivated: WindowBridge.toggleFullscreen()
        }
        CaptionButton {
            objectName: "closeButton"
            tooltip: qsTr("Close")
            glyph: "\u00D7"
            baseColour: model.closeColour
            glyphColour: "#FFFEFA"
            onActivated: WindowBridge.closeWindow()
        }
    }
}
