import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Library

// Liked songs: the title with Refresh (with Spotify linked) and "Play all", the count line, and one
// row per liked song, newest first; a spinner while the Spotify library loads into an empty list,
// or a note on how to like songs.
Item {
    id: page

    readonly property alias state: liked
    readonly property alias list: rows

    objectName: "likedSongsPage"

    LikedSongsPageState {
        id: liked
        store: AppStore
    }

    PageHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 36
        title: "Liked songs"

        Row {
            spacing: 6

            LibraryIconButton {
                objectName: "refreshButton"
                visible: liked.spotifyConnected
                enabled: !liked.loading
                icon: "refresh"
                label: "Refresh"
                onAction: liked.refresh()
            }
            PlayAllButton {
                visible: liked.count > 0
                onTapped: liked.playAll()
            }
        }
    }

    Text {
        id: countLine
        objectName: "likedCountLine"
        anchors.top: header.bottom
        visible: liked.count > 0
        text: liked.countLine
        textFormat: Text.PlainText
        font.family: Themes.buildAppTheme().fontFamily
        font.pixelSize: 13
        color: "#7E7A70"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ListView {
        id: rows
        objectName: "likedSongsList"
        anchors.top: countLine.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 36
        visible: liked.count > 0
        clip: true
        spacing: 8
        // Room under the last row for the player bar.
        bottomMargin: 112
        boundsBehavior: Flickable.StopAtBounds
        // Rows that scroll out are kept and handed the songs that scroll in.
        reuseItems: true
        model: liked.songs
        Accessible.role: Accessible.List
        Accessible.name: "Liked songs"

        delegate: LikedSongRow {
            width: rows.width
            pageState: liked
        }
    }

    BusySpinner {
        objectName: "likedSpinner"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: header.bottom
        anchors.topMargin: 80
        visible: liked.count === 0 && liked.loading
        size: 28
        strokeWidth: 3
        colour: "#E2AB56"
    }

    EmptyState {
        objectName: "likedEmptyState"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 36
        anchors.top: header.bottom
        anchors.topMargin: 40
        visible: liked.count === 0 && !liked.loading
        icon: "\u2661"
        message: "Songs you like appear here. Tap the heart on any song."
    }
}
