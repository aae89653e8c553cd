import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// "New from artists you follow": a shelf of their releases and songs of the last three months, or
// a notice when there are none. Takes no room while the user follows nobody.
Column {
    id: root

    // Nothing shows while the user follows nobody.
    readonly property bool hasContent: followingState.following

    objectName: "followingFeed"
    spacing: 0

    FollowingFeedState {
        id: followingState
        store: AppStore
    }

    Component.onCompleted: followingState.start()

    FeedShelf {
        objectName: "following-feed"
        visible: followingState.cards.length > 0
        width: root.width
        title: "New from artists you follow"
        subtitle: followingState.subtitle
        shelfHeight: 236
        gap: 16
        model: followingState.cards
        delegate: FollowingCard {
            feed: followingState
        }

        FollowedAvatars { feed: followingState }
    }

    Column {
        visible: followingState.cards.length === 0
        width: root.width
        spacing: 14

        Row {
            spacing: 16
            TileText {
                anchors.verticalCenter: parent.verticalCenter
                text: "New from artists you follow"
                font.pixelSize: 20
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            FollowedAvatars {
                anchors.verticalCenter: parent.verticalCenter
                feed: followingState
            }
        }
        Rectangle {
            objectName: "followingNotice"
            width: root.width
            height: noticeRow.implicitHeight + 28
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.6)

            Row {
                id: noticeRow
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                BusySpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: followingState.busy
                    size: 16
                    strokeWidth: 2
                    colour: "#E2AB56"
                }
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !followingState.busy
                    name: "new-releases"
                    size: 18
                    color: "#E2AB56"
                }
                TileText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: followingState.notice
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    Item { width: 1; height: 30 }
}
