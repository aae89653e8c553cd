import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// The page of one artist while its entry is on top: while loading the header (with the entry's
// name) over a progress ring, then the header over the sections; when the load failed, "Back", the
// failure and "Try again". Scrolling moves the header's layers and, past the header, shows the
// sticky bar.
Item {
    id: page

    property navEntry entry
    readonly property alias state: artist
    readonly property alias scroller: scroller
    readonly property bool hasSongs: artist.topTrackCount > 0

    objectName: "artistPage"

    ArtistPageState {
        id: artist
        loader: ArtistPages
        entry: page.entry
    }

    CollapsingHeaderState {
        id: collapse
        scrollOffset: Math.max(0, scroller.contentY - scroller.originY)
    }

    function scrollToTop() {
        toTop.stop()
        if (KitEnvironment.reduceMotion) {
            scroller.contentY = scroller.originY
            return
        }
        toTop.to = scroller.originY
        toTop.start()
    }

    Loader {
        anchors.fill: parent
        active: artist.status === ArtistPageState.Failed
        sourceComponent: Column {
            spacing: 0
            BackPill {
                onDark: false
                onBack: origin => AppStore.goBack(origin)
            }
            EmptyState {
                objectName: "artistFailure"
                width: page.width - 36
                icon: "\u2601"
                message: artist.errorText
                FilledButton {
                    text: "Try again"
                    onTapped: artist.retry()
                }
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "artistScroll"
        visible: artist.status !== ArtistPageState.Failed
        anchors.fill: parent
        anchors.rightMargin: 36
        contentWidth: width
        contentHeight: body.height + 112
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Accessible.role: Accessible.List
        Accessible.name: artist.name

        EaseOutAnimation {
            id: toTop
            target: scroller
            property: "contentY"
            duration: 520
        }

        Column {
            id: body
            width: scroller.width
            spacing: 0

            StaggeredEntrance {
                index: 0
                width: body.width
                height: header.height
                ArtistHeader {
                    id: header
                    width: body.width
                    page: artist
                    collapse: collapse
                    onPlay: page.hasSongs ? function() { artist.playTopTracks(false) } : null
                    onShuffle: page.hasSongs ? function() { artist.playTopTracks(true) } : null
                }
            }
            Item { width: 1; height: 34 }

            Item {
                objectName: "artistLoading"
                visible: artist.status === ArtistPageState.Loading
                width: body.width
                height: visible ? 26 + 80 : 0
                BusySpinner {
                    anchors.centerIn: parent
                    size: 26
                    strokeWidth: 2.6
                    colour: "#E2AB56"
                }
            }

            Loader {
                id: sections
                active: artist.status === ArtistPageState.Ready
                width: body.width
                sourceComponent: ArtistSections {
                    width: body.width
                    page: artist
                }
            }
        }
    }

    ArtistStickyBar {
        x: 0
        width: page.width - 36
        collapsed: collapse.collapsed
        name: artist.name
        picture: artist.picture
        colour: artist.colour
        onScrollTop: function() { page.scrollToTop() }
        onPlay: page.hasSongs ? function() { artist.playTopTracks(false) } : null
        onShuffle: page.hasSongs ? function() { artist.playTopTracks(true) } : null
    }
}
