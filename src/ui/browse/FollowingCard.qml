import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// One new release or song from a followed artist: its cover (NEW on what arrived since the feed
// was last shown, a play badge on songs while hovered), its title, kind and artist, and its age.
HoverScale {
    id: root

    required property var modelData
    required property int index
    readonly property var card: modelData
    property FollowingFeedState feed: null
    readonly property track song: card.song

    objectName: "followingCard"
    width: 168
    height: column.height
    hoverScale: 1.03
    tappable: true
    onTapped: feed.tapCard(index, Kit.transitionOriginOf(root))

    Accessible.role: Accessible.Button
    Accessible.name: card.title + ", " + card.kindLine
    Accessible.description: card.age

    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: !root.card.isRelease
        onTapped: (point) => {
            const global = root.mapToGlobal(point.position.x, point.position.y)
            KitTracks.showTrackMenu(root, root.song, global, { allowNotInterested: false })
        }
    }

    Column {
        id: column
        width: root.width
        spacing: 0

        Item {
            width: 168
            height: 168

            TileShadow {
                anchors.fill: parent
                boxRadius: 18
                blur: root.hovered ? 20 : 12
                offsetY: 6
                strength: root.hovered ? 0.2 : 0.1
                Behavior on blur { NumberAnimation { duration: 160 } }
            }
            CoverArt {
                objectName: "followingCover"
                item: root.song
                size: 168
                cornerRadius: 18
            }
            Rectangle {
                objectName: "newBadge"
                visible: root.card.isNew
                x: 10
                y: 10
                width: newText.implicitWidth + 16
                height: 20
                radius: 10
                color: "#E2AB56"
                TileText {
                    id: newText
                    anchors.centerIn: parent
                    text: "NEW"
                    color: "white"
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.letterSpacing: 0.8
                }
            }
            PlayBadge {
                visible: !root.card.isRelease
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 10
                size: 34
                colour: Kit.placeholderColorFor(root.song.id)
                opacity: root.hovered ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: KitEnvironment.reduceMotion ? 0 : 150 } }
            }
        }
        Item { width: 1; height: 10 }
        TileText {
            width: root.width
            text: root.card.title
            font.pixelSize: 13
            font.weight: Font.Bold
        }
        Item { width: 1; height: 2 }
        TileText {
            width: root.width
            text: root.card.kindLine
            font.pixelSize: 12
            color: "#7E7A70"
        }
        TileText {
            width: root.width
            text: root.card.age
            font.pixelSize: 11
            font.weight: root.card.isNew ? Font.Bold : Font.Medium
            color: root.card.isNew ? "#E2AB56" : "#7E7A70"
        }
    }
}
