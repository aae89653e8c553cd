import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.NowPlaying

// The sleep-timer card: a header with the state of the timer, the choices, "Turn off" while a
// timer runs, and the arrow pointing down at the button. A choice marks its chip at once, is
// handed out through chosen(), and closes the popover 220 ms later.
Item {
    id: root

    // The button's centre, from the panel's left edge.
    property real anchorX: width / 2
    required property SleepTimerModel timer
    // The value tapped in this panel; undefined until then.
    property var picked: undefined

    signal chosen(int value)
    signal closeRequested()

    objectName: "sleepTimerPanel"
    width: 292
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text
    Accessible.description: status.text
    implicitHeight: card.height + 8

    Connections {
        target: root.timer
        function onCloseRequested() { root.closeRequested() }
    }

    function choose(value) {
        picked = value
        chosen(value)
        timer.closeAfterChoice()
    }

    DropShadow {
        anchors.fill: card
        source: card
        verticalOffset: 14
        radius: 36
        samples: 49
        color: "#30705030"
    }

    Rectangle {
        id: card
        width: root.width
        height: content.height + 32
        radius: 24
        color: "#FCF9F4"
        border.width: 1
        border.color: "#EDE5D9"

        Column {
            id: content
            x: 18
            y: 16
            width: parent.width - 36

            Row {
                id: header
                spacing: 12

                Item {
                    id: badgeBox
                    width: 38
                    height: 38

                    RectangularGlow {
                        anchors.fill: parent
                        glowRadius: 6
                        cornerRadius: 19 + glowRadius
                        color: "#557B5CD6"
                    }

                    LinearGradient {
                        id: badge
                        anchors.fill: parent
                        start: Qt.point(0, 0)
                        end: Qt.point(width, height)
                        source: Rectangle { width: 38; height: 38; radius: 19 }
                        gradient: Gradient {
                            GradientStop { position: 0; color: "#9B7BEA" }
                            GradientStop { position: 1; color: "#6A4FC8" }
                        }
                    }

                    PlayerBarGlyphPainter {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        glyph: "moon-filled"
                        colour: "#FFFFFF"
                    }
                }

                // The rest of the card's inner width: a long status wraps inside the padding.
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: content.width - badgeBox.width - header.spacing
                    spacing: 1

                    Text {
                        id: title
                        text: "Sleep timer"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        color: "#292822"
                        font.pixelSize: 16
                        font.weight: Font.ExtraBold
                        font.letterSpacing: -0.2
                    }

                    Text {
                        id: status
                        objectName: "sleepTimerStatus"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: root.timer.statusText
                        color: "#8A8478"
                        font.pixelSize: 12
                    }
                }
            }

            Item { width: 1; height: 14 }

            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: root.timer.choices
                    delegate: SleepTimerChoice {
                        required property var modelData
                        objectName: "sleepChoice_" + modelData.value
                        label: modelData.label
                        wide: modelData.wide
                        icon: modelData.icon
                        selected: root.timer.isSelected(modelData.value, root.picked)
                        onTapped: root.choose(modelData.value)
                    }
                }
            }

            Item { width: 1; height: 10; visible: root.timer.active }

            HoverScale {
                id: turnOff
                objectName: "sleepTurnOff"
                visible: root.timer.active
                anchors.horizontalCenter: parent.horizontalCenter
                width: turnOffRow.width + 16
                height: 28
                hoverScale: 1.05
                tappable: true
                onTapped: root.choose(0)
                focusRingRadius: 14
                Accessible.name: turnOffLabel.text

                Row {
                    id: turnOffRow
                    anchors.centerIn: parent
                    spacing: 6

                    PlayerBarGlyphPainter {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        glyph: "close"
                        colour: turnOff.hovered ? "#292822" : "#8A8478"
                    }

                    Text {
                        id: turnOffLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Turn off"
                        color: turnOff.hovered ? "#292822" : "#8A8478"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }

    PopoverArrowPainter {
        objectName: "sleepTimerArrow"
        x: root.timer.arrowLeft(root.anchorX)
        anchors.top: card.bottom
        anchors.topMargin: -1
        width: 16
        height: 8
    }
}
