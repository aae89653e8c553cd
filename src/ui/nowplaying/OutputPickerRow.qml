import QtQuick
import Tallowen.Kit
import Tallowen.NowPlaying

// One row of the "Play on" panel: a round icon, the title over its subtitle, and a trailing mark
// (a golden ring while switching there, a check while it is where songs play). The row that is on
// takes no tap; a disabled one is dimmed and takes none either.
Item {
    id: root

    property string key
    property string icon
    property string title
    property string subtitle
    property bool on: false
    property bool busy: false
    property bool rowEnabled: true
    readonly property bool tappable: rowEnabled && !on

    signal activated()

    objectName: "outputRow_" + (key !== "" ? key : title)
    implicitHeight: face.height + 4
    height: implicitHeight
    opacity: rowEnabled ? 1 : 0.5

    HoverScale {
        id: press
        y: 2
        width: root.width
        height: face.height
        hoverScale: 1.0
        tappable: root.tappable
        cursorShape: Qt.PointingHandCursor
        onTapped: root.activated()
        // The row where songs play takes no tap, but screen readers still read it, marked.
        Accessible.ignored: false
        Accessible.name: root.title
        Accessible.description: root.subtitle
        Accessible.checkable: true
        Accessible.checked: root.on

        Rectangle {
            id: face
            width: root.width
            height: content.height + 18
            radius: 16
            color: root.on ? "#24E2AB56" : (press.hovered && root.rowEnabled ? "#FFFFFF" : "#00FFFFFF")
            Behavior on color { ColorAnimation { duration: 160 } }

            // The circle, 12, the texts, 8, the mark.
            Item {
                id: content
                x: 10
                y: 9
                width: parent.width - 20
                height: Math.max(badge.height, texts.height)

                Rectangle {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                    width: 38
                    height: 38
                    radius: 19
                    color: root.on ? "#E2AB56" : "#F1E8DA"
                    Behavior on color { ColorAnimation { duration: 200 } }

                    OutputGlyphPainter {
                        anchors.centerIn: parent
                        width: 19
                        height: 19
                        glyph: root.icon
                        colour: root.on ? "#FFFFFF" : "#8A8478"
                    }
                }

                Column {
                    id: texts
                    anchors.verticalCenter: parent.verticalCenter
                    x: badge.width + 12
                    width: content.width - badge.width - 12 - 8 - mark.width
                    spacing: 1

                    Text {
                        Accessible.ignored: true
                        width: parent.width
                        text: root.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "#292822"
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }

                    Text {
                        Accessible.ignored: true
                        visible: root.subtitle !== ""
                        width: parent.width
                        text: root.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "#8A8478"
                        font.pixelSize: 12
                    }
                }

                // The trailing mark scales in as it changes; it stands at the row's end.
                Item {
                    id: mark
                    anchors.verticalCenter: parent.verticalCenter
                    x: content.width - width
                    width: 22
                    height: 22
                    readonly property string kind: root.busy ? "busy" : (root.on ? "on" : "")
                    onKindChanged: markIn.restart()

                    Item {
                        id: markFace
                        anchors.fill: parent

                        PlayerBarGlyphPainter {
                            id: ring
                            visible: mark.kind === "busy"
                            x: 3
                            y: 3
                            width: 16
                            height: 16
                            glyph: "spinner"
                            colour: "#E2AB56"

                            RotationAnimation on rotation {
                                from: 0
                                to: 360
                                duration: 900
                                loops: Animation.Infinite
                                running: ring.visible && !KitEnvironment.reduceMotion
                            }
                        }

                        OutputGlyphPainter {
                            visible: mark.kind === "on"
                            anchors.fill: parent
                            glyph: "check-circle"
                            colour: "#E2AB56"
                        }
                    }

                    NumberAnimation {
                        id: markIn
                        target: markFace
                        property: "scale"
                        from: 0
                        to: 1
                        duration: KitEnvironment.reduceMotion ? 1 : 320
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
                    }
                }
            }
        }
    }
}
