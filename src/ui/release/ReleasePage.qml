import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// The page of one album or playlist: Back, the header (cover, kind, name, artist with the song
// count and length, description, Play and the library buttons) and the songs. The shell makes one
// for each release that comes to the top of the navigation.
Item {
    id: root

    property collection collection
    readonly property alias page: page

    objectName: "releasePage"
    Accessible.role: Accessible.Pane
    Accessible.name: page.shown.name
    Accessible.description: page.isPlaylist ? "Playlist" : "Album"

    ReleasePageModel {
        id: page
        store: AppStore
        view: root
        collection: root.collection
    }

    Flickable {
        id: scroll
        objectName: "releaseScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 112
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; Accessible.name: "Scroll the page" }

        Column {
            id: column
            width: scroll.width - 36
            spacing: 0

            BackPill {
                onDark: false
                onBack: origin => AppStore.goBack(origin)
            }
            Item { width: 1; height: 18 }

            StaggeredEntrance {
                index: 0
                width: column.width
                height: header.height

                Row {
                    id: header
                    width: column.width
                    spacing: 28

                    Item {
                        width: 210
                        height: 210
                        anchors.bottom: parent.bottom
                        RectangularGlow {
                            anchors.fill: parent
                            anchors.topMargin: 12
                            anchors.bottomMargin: -12
                            glowRadius: 15
                            spread: 0
                            cornerRadius: 22 + glowRadius
                            readonly property color base: Kit.placeholderColorFor(page.shown.id)
                            color: Qt.rgba(base.r, base.g, base.b, 0.35)
                        }
                        CoverArt {
                            objectName: "releaseCover"
                            item: page.shown
                            size: 210
                            cornerRadius: 22
                            useLargeArt: true
                        }
                    }

                    Column {
                        id: facts
                        anchors.bottom: parent.bottom
                        width: header.width - 210 - 28
                        spacing: 0

                        Text {
                            text: page.kindLabel
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.Bold
                            color: "#7E7A70"
                            Accessible.ignored: true
                        }
                        Item { width: 1; height: 8 }
                        Text {
                            objectName: "releaseName"
                            width: facts.width
                            text: page.shown.name
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                            lineHeight: 1.15
                            font.pixelSize: 36
                            font.weight: Font.ExtraBold
                            font.letterSpacing: -0.8
                            color: "#292822"
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            Accessible.description: page.isPlaylist ? "Playlist" : "Album"
                        }
                        Item { width: 1; height: 10 }
                        Row {
                            width: facts.width
                            ArtistNameLine {
                                width: Math.min(implicitWidth, facts.width - stats.implicitWidth)
                                trackId: page.shown.id
                                artist: page.shown.artist
                                artistId: page.shown.artistId
                                source: page.shown.source
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: "#292822"
                            }
                            Text {
                                id: stats
                                objectName: "releaseStats"
                                anchors.verticalCenter: parent.verticalCenter
                                text: page.statsText
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: "#7E7A70"
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text.trim()
                            }
                        }
                        Item { width: 1; height: 8; visible: page.shown.description !== "" }
                        Text {
                            visible: page.shown.description !== ""
                            width: facts.width
                            text: page.shown.description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                            font.pixelSize: 13
                            color: "#7E7A70"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Item { width: 1; height: 16 }
                        Row {
                            spacing: 10
                            AccentButton {
                                objectName: "playRelease"
                                text: "Play"
                                icon: "play"
                                pillHeight: 44
                                enabled: page.canPlay
                                onActivated: page.play()
                            }
                            ReleaseHeaderButton {
                                visible: page.showsSaveToggle
                                icon: page.albumSaved ? "check-circle" : "add-circle"
                                tooltip: page.albumSaved ? "Saved to your library (click to remove)" : "Save to your library"
                                checkable: true
                                checked: page.albumSaved
                                onActivated: page.toggleAlbumSaved()
                            }
                            ReleaseHeaderButton {
                                visible: page.inLibrary && page.editable
                                icon: "edit"
                                tooltip: "Edit details"
                                onActivated: LibraryMenus.openPlaylistEditor(root, page.shown)
                            }
                            ReleaseHeaderButton {
                                visible: page.inLibrary
                                icon: "more"
                                tooltip: "More"
                                onActivated: bottomLeft => LibraryMenus.showPlaylistMenu(root, page.shown, bottomLeft)
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 26 }

            Loader {
                id: body
                width: column.width
                sourceComponent: page.status === ReleasePageModel.Private ? privateBody
                               : page.status === ReleasePageModel.Failed ? failedBody
                               : page.status === ReleasePageModel.Finished ? songsBody : loadingBody
            }

            EmptyState {
                objectName: "emptyPlaylist"
                visible: page.showsEmptyPlaylist
                width: column.width
                height: visible ? implicitHeight : 0
                icon: "\u2261+"
                message: "Add songs with the + next to any song."
            }
        }
    }

    Component {
        id: privateBody
        PrivatePlaylistNotice {
            notice: page.privateNotice
            onOpenInSpotify: page.openInSpotify()
        }
    }
    Component {
        id: failedBody
        EmptyState {
            objectName: "releaseError"
            icon: "\u2601"
            message: page.errorText
            QuietButton {
                text: "Try again"
                colour: "#B07E2E"
                onActivated: page.retry()
            }
        }
    }
    Component {
        id: songsBody
        StaggeredEntrance {
            index: 1
            height: songList.height
            ReleaseSongList {
                id: songList
                width: body.width
                songs: page.songs
                keys: page.songKeys
                removingIds: page.removingIds
                showCover: page.isPlaylist
                editable: page.editable
                reorderable: page.reorderable
                flickable: scroll
                onRemoveRequested: track => page.removeSong(track)
                onDropped: (from, gap) => page.dropSong(from, gap)
            }
        }
    }
    Component {
        id: loadingBody
        Item {
            height: 80
            BusySpinner {
                anchors.centerIn: parent
                size: 28
                colour: "#E2AB56"
            }
        }
    }

    // The page's own messages, one after another.
    Rectangle {
        objectName: "releaseMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 120
        width: 520
        height: messageText.implicitHeight + 28
        radius: 18
        color: "#292822"
        visible: page.message !== ""
        Accessible.role: Accessible.AlertMessage
        Accessible.name: page.message
        Text {
            id: messageText
            anchors.centerIn: parent
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            text: page.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
