import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// One song of the Up Next panel. The current row says "PLAYING" and pauses or resumes on a tap;
// an upcoming row plays on a tap and, while hovered, trades its length for a drag handle and a
// remove button.
HoverScale {
    id: root

    property track track
    property color accent: "#F2D8A7"
    property bool current: false
    property int position: -1
    property bool autoAdded: false
    property bool removable: false
    // While a drag of this row runs: its place stays, dimmed, and keeps the handle that holds the drag.
    property bool lifted: false
    readonly property bool showsHandles: removable && (hovered || lifted)
    readonly property alias dragHandle: handle

    signal activated()
    signal removeRequested()
    // The handle was pressed at y (in this row) and moves: the panel runs the drag.
    signal dragStarted(real y)
    signal dragMoved(real y)
    signal dragEnded()

    objectName: current ? "upNextCurrentRow" : "upNextRow"
    height: box.height + 4
    hoverScale: 1
    tappable: true
    onTapped: activated()

    Accessible.role: Accessible.ListItem
    Accessible.name: track.title
    Accessible.description: current ? "Playing" : (autoAdded ? "Autoplay" : "")

    Rectangle {
        id: box
        width: root.width
        height: content.height + 14
        radius: 14
        color: root.current ? (root.hovered ? "#33FFFFFF" : "#24FFFFFF") : (root.hovered ? "#1FFFFFFF" : "#00FFFFFF")
        Behavior on color { ColorAnimation { duration: 140 } }

        Item {
            id: content
            x: 7
            y: 7
            width: box.width - 14
            height: Math.max(cover.height, texts.height)

            CoverArt {
                id: cover
                anchors.verticalCenter: parent.verticalCenter
                item: root.track
                size: root.current ? 48 : 42
                cornerRadius: 10
            }

            Column {
                id: texts
                anchors.left: cover.right
                anchors.leftMargin: 12
                anchors.right: trailing.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    visible: root.current
                    text: "PLAYING"
                    color: root.accent
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.letterSpacing: 1.2
                }

                Text {
                    objectName: "upNextTitle"
                    width: parent.width
                    text: root.track.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "#FFFFFF"
                    font.pixelSize: 13
                    font.weight: Font.ExtraBold
                }

                Item { width: 1; height: 2 }

                Row {
                    width: parent.width
                    spacing: 6

                    Rectangle {
                        objectName: "autoplayTag"
                        visible: root.autoAdded
                        anchors.verticalCenter: parent.verticalCenter
                        width: tag.implicitWidth + 10
                        height: tag.implicitHeight + 2
                        radius: 5
                        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.28)
                        Text {
                            id: tag
                            anchors.centerIn: parent
                            text: "AUTOPLAY"
                            color: "#FFFFFF"
                            font.pixelSize: 9
                            font.weight: Font.Black
                            font.letterSpacing: 0.8
                        }
                    }

                    Text {
                        width: parent.width - (root.autoAdded ? tag.implicitWidth + 16 : 0)
                        text: root.track.artist
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "#A6FFFFFF"
                        font.pixelSize: 12
                    }
                }
            }

            Item {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: root.showsHandles ? 18 + 4 + 18 : duration.implicitWidth
                height: 18

                Text {
                    id: duration
                    objectName: "upNextDuration"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.showsHandles
                    text: Kit.formatTrackTime(root.track.duration) // qmllint disable type
                    color: "#99FFFFFF"
                    font.pixelSize: 12
                }

                PlayerBarGlyphPainter {
                    id: handle
                    objectName: "dragHandle"
                    visible: root.showsHandles && root.position >= 0
                    width: 18
                    height: 18
                    glyph: "drag-indicator"
                    colour: "#B3FFFFFF"

                    Accessible.role: Accessible.Grip
                    Accessible.name: "Move " + root.track.title

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                        preventStealing: true
                        onPressed: mouse => root.dragStarted(mapToItem(root, mouse.x, mouse.y).y)
                        onPositionChanged: mouse => { if (pressed) root.dragMoved(mapToItem(root, mouse.x, mouse.y).y) }
                        onReleased: root.dragEnded()
                        onCanceled: root.dragEnded()
                    }
                }

                HoverScale {
                    id: remove
                    objectName: "removeButton"
                    visible: root.showsHandles
                    anchors.right: parent.right
                    width: 18
                    height: 18
                    hoverScale: 1.15
                    tappable: true
                    onTapped: root.removeRequested()

                    Accessible.role: Accessible.Button
                    Accessible.name: "Remove " + root.track.title

                    PlayerBarGlyphPainter {
                        width: 18
                        height: 18
                        glyph: "close"
                        colour: remove.hovered ? "#FFFFFF" : "#B3FFFFFF"
                    }
                }
            }
        }
    }
}
