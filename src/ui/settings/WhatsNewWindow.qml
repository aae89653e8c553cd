import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// What is new in this version: a cream card over a dimmed backdrop that fills the area it is in.
// "Got it" and a click on the backdrop close it. The shell shows it once after an update, and
// closing that one marks the version seen; opened from the updates card (`dialog`), closing it
// only closes it.
FocusScope {
    id: root
    objectName: "whatsNewWindow"

    property bool dialog: false
    // 0 to 1 over the entrance, and the same passed through the overshoot curve, by which the
    // card grows a little past its size before it settles.
    property real entrance: KitEnvironment.reduceMotion ? 1 : 0
    property real entranceCurved: KitEnvironment.reduceMotion ? 1 : 0
    readonly property color gold: "#E2AB56"

    signal closed()

    function close() {
        if (dialog) {
            closed()
            destroy()
        } else {
            AppStore.markWhatsNewSeen()
        }
    }

    anchors.fill: parent
    z: dialog ? 1000 : 0
    focus: true
    OverlayLayer.modal: dialog
    Accessible.role: Accessible.Dialog
    Accessible.name: "What's new"
    // The app under it keeps still: no shortcut reaches it but the fullscreen key, and Tab stays
    // among the window's own controls. Escape closes it as the backdrop does.
    Keys.onEscapePressed: close()
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_F11)
            event.accepted = true
    }
    FocusTrap {}

    Component.onCompleted: {
        forceActiveFocus()
        if (!KitEnvironment.reduceMotion)
            entranceRun.start()
    }
    onParentChanged: if (parent) forceActiveFocus()

    ParallelAnimation {
        id: entranceRun
        NumberAnimation {
            target: root
            property: "entrance"
            from: 0
            to: 1
            duration: 420
        }
        NumberAnimation {
            target: root
            property: "entranceCurved"
            from: 0
            to: 1
            duration: 420
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
        }
    }

    Rectangle {
        id: backdrop
        objectName: "whatsNewBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0x24 / 255, 0x1B / 255, 0x22 / 255, 0.4)
        opacity: root.entrance
        // A pointer's way out; "Got it" serves everyone else.
        Accessible.ignored: true

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onClicked: root.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: cardHolder
        anchors.centerIn: parent
        width: card.width
        height: card.height
        opacity: root.entrance
        scale: 0.92 + 0.08 * root.entranceCurved

        RectangularGlow {
            anchors.fill: card
            anchors.topMargin: 16
            anchors.bottomMargin: -16
            glowRadius: 20
            spread: 0
            cornerRadius: card.radius + glowRadius
            color: Qt.rgba(0, 0, 0, 0.25)
        }

        Rectangle {
            id: card
            objectName: "whatsNewCard"
            width: 460
            height: Math.min(560, root.height - 40, content.implicitHeight)
            radius: 28
            color: "#FCF9F4"
            layer.enabled: true
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: card.width
                    height: card.height
                    radius: card.radius
                }
            }

            // Clicks on the card stay on the card.
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

            Column {
                id: content
                width: card.width
                readonly property real fixedHeight: header.height + footer.height

                Rectangle {
                    id: header
                    width: parent.width
                    height: headerColumn.implicitHeight + 56
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#E88A7A" }
                        GradientStop { position: 1; color: root.gold }
                    }

                    Column {
                        id: headerColumn
                        x: 32
                        y: 30
                        width: parent.width - 64
                        spacing: 8

                        Rectangle {
                            width: updated.implicitWidth + 20
                            height: updated.implicitHeight + 8
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.25)
                            Text {
                                id: updated
                                anchors.centerIn: parent
                                text: "UPDATED"
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 11
                                font.weight: Font.Black
                                font.letterSpacing: 1.2
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        Text {
                            text: "What's new"
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 28
                            font.weight: Font.Black
                            font.letterSpacing: -0.8
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            text: "in Tallowen " + WhatsNew.version
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.9)
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                Flickable {
                    id: body
                    objectName: "whatsNewItems"
                    width: parent.width
                    // Only as tall as the items, and scrolling once the card is at its tallest.
                    height: Math.min(list.implicitHeight + 48,
                                     Math.max(0, Math.min(560, root.height - 40) - content.fixedHeight))
                    contentHeight: list.implicitHeight + 48
                    clip: true
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    Accessible.role: Accessible.List
                    Accessible.name: "What's new"

                    Column {
                        id: list
                        x: 32
                        y: 26
                        width: body.width - 64
                        spacing: 12

                        Repeater {
                            model: WhatsNew.items
                            delegate: Item {
                                required property string modelData
                                width: list.width
                                implicitHeight: Math.max(20, itemText.implicitHeight)
                                Accessible.role: Accessible.ListItem
                                Accessible.name: modelData

                                Rectangle {
                                    id: dot
                                    width: 20
                                    height: 20
                                    radius: 10
                                    color: Qt.rgba(root.gold.r, root.gold.g, root.gold.b, 0.15)
                                    SettingsGlyph {
                                        anchors.centerIn: parent
                                        name: "sparkle"
                                        size: 12
                                        strokeWidth: 2.4
                                        colour: root.gold
                                    }
                                }
                                Text {
                                    id: itemText
                                    anchors.left: dot.right
                                    anchors.leftMargin: 12
                                    anchors.right: parent.right
                                    text: parent.modelData
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: "#292822"
                                    font.pixelSize: 14
                                    lineHeight: 1.45
                                }
                            }
                        }
                        Text {
                            visible: WhatsNew.items.length === 0
                            width: list.width
                            text: "Improvements and fixes to make Tallowen smoother."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: "#292822"
                            font.pixelSize: 14
                            lineHeight: 1.45
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            Accessible.ignored: !visible
                        }
                    }
                }

                Item {
                    id: footer
                    width: parent.width
                    height: gotIt.height + 32

                    HoverScale {
                        id: gotIt
                        objectName: "whats-new-ok"
                        x: 32
                        y: 4
                        width: parent.width - 64
                        height: 50
                        hoverScale: 1.02
                        tappable: true
                        focusRingRadius: 25
                        Accessible.name: "Got it"
                        onTapped: root.close()

                        Rectangle {
                            anchors.fill: parent
                            radius: 25
                            color: root.gold
                        }
                        Text {
                            anchors.centerIn: parent
                            text: "Got it"
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                    }
                }
            }
        }
    }
}
