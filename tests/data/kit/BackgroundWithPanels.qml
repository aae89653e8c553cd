import QtQuick
import Tallowen.Kit

Item {
    property alias background: background
    property int panels: 6
    property bool lastShown: true

    AmbientBackground {
        id: background
        objectName: "background"
        anchors.fill: parent
        primary: true
        animate: false
        theme: Themes.themeById("dusk")
    }
    Grid {
        x: 20
        y: 20
        columns: 3
        spacing: 12
        Repeater {
            model: panels
            GlassPanel {
                objectName: "panel"
                width: 120
                height: 80
                cornerRadius: 20
                visible: index < 5 || lastShown
            }
        }
        GlassPanel {
            objectName: "plainPanel"
            width: 120
            height: 80
            frosted: false
        }
    }
}
