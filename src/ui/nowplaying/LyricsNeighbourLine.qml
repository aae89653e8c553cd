import QtQuick
import Tallowen.Kit

// A line beside the current one: at most two lines of white text that rise into place when they
// appear, brighten under the pointer, and play from their time when clicked (or pressed with the
// keyboard).
Item {
    id: root

    property alias text: label.text
    property real fontSize: 20
    property real ownOpacity: 0.5
    // From 0 as the line comes in (the animation below) to 1.
    property real t

    signal tapped()

    implicitHeight: label.implicitHeight
    height: implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.description: "Plays from this line"
    Accessible.onPressAction: root.tapped()

    PressKeys {
        onActivated: root.tapped()
    }

    FocusRing {
        radius: 8
    }

    NumberAnimation on t {
        from: 0
        to: 1
        duration: KitEnvironment.reduceMotion ? 1 : 520
        easing.type: Easing.OutCubic
    }

    Text {
        id: label
        Accessible.ignored: true
        width: root.width
        y: (1 - root.t) * 14
        opacity: (mouse.containsMouse ? 0.85 : root.ownOpacity) * root.t
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: "#FFFFFF"
        font.pixelSize: root.fontSize
        font.weight: Font.Bold
        lineHeight: 1.25
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
