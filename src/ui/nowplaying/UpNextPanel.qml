import QtQuick
import QtQuick.Controls
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The right-hand column of the overlay in queue mode: the song now playing, the songs after it
// (the first 60; the header counts them all), which play on a tap, reorder by their drag handles
// and go with their remove buttons, the Clear pill, and the autoplay switch.
Rectangle {
    id: root

    property track track
    property color accent: "#F2D8A7"
    property PlayerInterface player: AppStore.player
    readonly property alias rows: upNext
    readonly property alias list: list
    // The drag under way: the row it lifted (-1 for none), and the gap it would drop into.
    property int dragFrom: -1
    property int dropGap: -1
    property real dragY: 0
    property real grabOffset: 0

    objectName: "upNextPanel"
    color: "#14FFFFFF"
    border.width: 1
    border.color: "#21FFFFFF"
    radius: 28

    Accessible.role: Accessible.Pane
    Accessible.name: "Up Next"

    UpNextRows { // qmllint disable type
        id: upNext
        player: root.player
        currentTrackId: root.track.id
    }

    // Every upcoming row is as tall as the first.
    readonly property real rowPitch: list.count > 0 && list.itemAtIndex(0) ? list.itemAtIndex(0).height : 60

    function gapAt(yInList) {
        return Math.max(0, Math.min(list.count, Math.floor((yInList + list.contentY + rowPitch / 2) / rowPitch)))
    }

    Column {
        id: column
        x: 18
        y: 20
        width: root.width - 18 - 10
        height: root.height - 20 - 12
        spacing: 0

        Item {
            id: header
            width: parent.width - 8
            height: Math.max(title.implicitHeight, clearPill.height)

            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: "Up Next"
                color: "#FFFFFF"
                font.pixelSize: 18
                font.weight: Font.Black
                font.letterSpacing: -0.3
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                objectName: "upNextCount"
                anchors.left: title.right
                anchors.leftMargin: 10
                anchors.right: clearPill.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: upNext.upcomingCount > 0
                horizontalAlignment: Text.AlignRight
                text: upNext.countText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "#99FFFFFF"
                font.pixelSize: 12
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            HoverScale {
                id: clearPill
                objectName: "clearUpNext"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: upNext.upcomingCount > 0
                width: clearText.implicitWidth + 20
                height: clearText.implicitHeight + 8
                hoverScale: 1.05
                tappable: true
                onTapped: upNext.clear()

                Accessible.role: Accessible.Button
                Accessible.name: "Clear"

                Rectangle {
                    width: clearPill.width
                    height: clearPill.height
                    radius: 12
                    color: clearPill.hovered ? "#33FFFFFF" : "#1AFFFFFF"
                    Behavior on color { ColorAnimation { duration: 140 } }
                    Text {
                        id: clearText
                        anchors.centerIn: parent
                        text: "Clear"
                        color: "#FFFFFF"
                        font.pixelSize: 12
                        font.weight: Font.ExtraBold
                    }
                }
            }
        }

        Item { width: 1; height: 14 }

        UpNextRow {
            id: currentRow
            width: parent.width
            track: root.track
            accent: root.accent
            current: true
            onActivated: if (root.player) root.player.togglePlay()
        }

        Item { width: 1; height: 6 }

        Rectangle {
            width: parent.width - 8
            height: 1
            color: "#1AFFFFFF"
        }

        Item { width: 1; height: 6 }

        Item {
            id: listArea
            width: parent.width
            height: column.height - header.height - 14 - currentRow.height - 6 - 1 - 6 - autoplayRow.height - 8

            Text {
                objectName: "lastSongText"
                visible: upNext.upcomingCount === 0
                y: 18
                width: parent.width - 8
                text: "This is the last song in the list."
                wrapMode: Text.WordWrap
                color: "#99FFFFFF"
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            ListView {
                id: list
                objectName: "upNextList"
                anchors.fill: parent
                anchors.rightMargin: 6
                visible: upNext.upcomingCount > 0
                clip: true
                model: upNext
                boundsBehavior: Flickable.StopAtBounds
                interactive: root.dragFrom < 0
                Accessible.role: Accessible.List
                Accessible.name: "Upcoming songs"
                reuseItems: false
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; Accessible.name: "Scroll Up Next" }

                delegate: UpNextRow {
                    id: row
                    required property var model
                    required property int index
                    width: ListView.view.width
                    track: model.track
                    accent: root.accent
                    position: index
                    autoAdded: model.autoAdded
                    removable: true
                    lifted: root.dragFrom === index
                    opacity: lifted ? 0.35 : 1
                    onActivated: upNext.play(index)
                    onRemoveRequested: upNext.remove(index)
                    onDragStarted: y => {
                        root.grabOffset = y
                        root.dragFrom = index
                        root.dragY = row.y - list.contentY
                        root.dropGap = index
                    }
                    onDragMoved: y => {
                        const top = row.mapToItem(list, 0, y).y - root.grabOffset
                        root.dragY = Math.max(-root.rowPitch / 2, Math.min(list.height - root.rowPitch / 2, top))
                        root.dropGap = root.gapAt(root.dragY)
                    }
                    onDragEnded: {
                        const from = root.dragFrom
                        const gap = root.dropGap
                        root.dragFrom = -1
                        root.dropGap = -1
                        if (from >= 0 && gap >= 0)
                            upNext.drop(from, gap)
                    }
                }
            }

            // Where the lifted row would land.
            Rectangle {
                objectName: "dropMarker"
                visible: root.dragFrom >= 0 && root.dropGap !== root.dragFrom && root.dropGap !== root.dragFrom + 1
                x: 4
                width: list.width - 8
                height: 2
                radius: 1
                color: root.accent
                y: root.dropGap * root.rowPitch - list.contentY - 3
            }

            // The lifted row follows the pointer on a surface of its own, slightly grown.
            UpNextRow {
                id: ghost
                objectName: "upNextDragCopy"
                visible: root.dragFrom >= 0
                width: list.width
                y: root.dragY
                track: root.dragFrom >= 0 ? upNext.trackAt(root.dragFrom) : root.track
                accent: root.accent
                position: root.dragFrom
                removable: false
                tappable: false
                scale: 1 + 0.03 * lift.e
                property real liftValue: root.dragFrom >= 0 ? 1 : 0
                Behavior on liftValue { NumberAnimation { duration: KitEnvironment.reduceMotion ? 1 : 200 } }
                QtObject {
                    id: lift
                    // The ease-out cubic of the lift.
                    readonly property real e: 1 - Math.pow(1 - ghost.liftValue, 3)
                }
            }
        }

        Item { width: 1; height: 8 }

        Item {
            id: autoplayRow
            width: parent.width - 8
            height: Math.max(autoplayTexts.height, autoplaySwitch.height)

            PlayerBarGlyphPainter {
                id: infinity
                anchors.verticalCenter: parent.verticalCenter
                width: 17
                height: 17
                glyph: "infinity"
                colour: root.player && root.player.autoplay ? root.accent : "#99FFFFFF"
            }

            Column {
                id: autoplayTexts
                anchors.left: infinity.right
                anchors.leftMargin: 8
                anchors.right: autoplaySwitch.left
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    text: "Autoplay"
                    color: "#FFFFFF"
                    font.pixelSize: 13
                    font.weight: Font.ExtraBold
                }
                Text {
                    width: parent.width
                    text: "Similar songs keep playing at the end."
                    wrapMode: Text.WordWrap
                    color: "#99FFFFFF"
                    font.pixelSize: 11
                }
            }

            AutoplaySwitch {
                id: autoplaySwitch
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checked: root.player ? root.player.autoplay : false
                accent: root.accent
                onToggled: on => AppStore.autoplay = on
            }
        }
    }
}
