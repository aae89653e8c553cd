import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The faces of the first six followed artists, overlapping, and "+n" for the rest; a face opens
// its artist's page.
Item {
    id: root

    property FollowingFeedState feed: null
    readonly property int shown: feed ? feed.avatars.length : 0

    objectName: "followedAvatars"
    width: shown * 24 + 10 + (feed && feed.moreCount > 0 ? 34 : 0)
    height: 34

    Repeater {
        model: root.feed ? root.feed.avatars : []
        delegate: HoverTooltip {
            id: avatar
            required property var modelData
            required property int index
            x: index * 24
            width: 34
            height: 34
            message: modelData.name
            readonly property color colour: Kit.placeholderColorFor(modelData.id)

            HoverScale {
                anchors.fill: parent
                hoverScale: 1.12
                tappable: true
                onTapped: root.feed.openArtist(avatar.index, avatar.colour, Kit.transitionOriginOf(avatar))
                Accessible.name: avatar.modelData.name

                Rectangle {
                    anchors.fill: parent
                    radius: 17
                    color: avatar.colour
                    border.width: 2
                    border.color: "white"

                    TileText {
                        anchors.centerIn: parent
                        visible: face.status !== Image.Ready
                        text: avatar.modelData.initial
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.ExtraBold
                    }
                    RoundedFace {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 15
                        Image {
                            id: face
                            anchors.fill: parent
                            source: /^https?:/.test(avatar.modelData.picture) ? avatar.modelData.picture : ""
                            sourceSize.width: 80
                            sourceSize.height: 80
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            visible: status === Image.Ready
                        }
                    }
                }
            }
        }
    }

    TileText {
        visible: root.feed && root.feed.moreCount > 0
        x: root.shown * 24 + 6
        y: 7
        text: root.feed ? "+" + root.feed.moreCount : ""
        font.pixelSize: 13
        font.weight: Font.Bold
        color: "#7E7A70"
    }
}
