import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.Settings

// One answer of an onboarding question: a pill that turns gold with a check mark once chosen.
HoverScale {
    id: root

    property string label
    property bool selected: false
    readonly property int motion: KitEnvironment.reduceMotion ? 0 : 200

    signal chosen()

    implicitWidth: row.implicitWidth + 36
    implicitHeight: 44
    hoverScale: 1.04
    tappable: true
    onTapped: root.chosen()
    focusRingRadius: 22
    Accessible.role: Accessible.RadioButton
    Accessible.name: root.label
    Accessible.checkable: true
    Accessible.checked: root.selected

    RectangularGlow {
        anchors.fill: pill
        anchors.topMargin: 5
        anchors.bottomMargin: -5
        glowRadius: 7
        spread: 0.1
        cornerRadius: pill.radius + glowRadius
        color: "#E2AB56"
        opacity: root.selected ? 0.35 : 0
        Behavior on opacity { NumberAnimation { duration: root.motion } }
    }

    Rectangle {
        id: pill
        anchors.fill: parent
        radius: 22
        color: root.selected ? "#E2AB56" : Qt.rgba(1, 1, 1, root.hovered ? 1 : 0.75)
        border.width: 1
        border.color: root.selected ? "#E2AB56" : "#EADFD0"
        Behavior on color { ColorAnimation { duration: root.motion } }
        Behavior on border.color { ColorAnimation { duration: root.motion } }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: root.selected ? 6 : 0

        SettingsGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            colour: "white"
            strokeWidth: 2.6
            size: 16
            width: root.selected ? 16 : 0
            scale: root.selected ? 1 : 0
            visible: width > 0
            Behavior on scale { NumberAnimation { duration: root.motion; easing.type: Easing.OutBack } }
            Behavior on width { NumberAnimation { duration: root.motion } }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            color: root.selected ? "white" : "#292822"
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }
}
