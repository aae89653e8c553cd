import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell
import Tallowen.Browse
import Tallowen.Release
import Tallowen.Trending
import Tallowen.Listening
import Tallowen.Settings
import Tallowen.Artist
import Tallowen.Library

// The page area: every top-level page in its own holder (each keeps its state while another
// shows), and above them the artist or release page of the shown snapshot. Release pages slide
// in from the right and out again; everything else changes under a banner, or at once.
Item {
    id: switcher
    objectName: "pageSwitcher"

    required property PageBannerController banners
    property int pageFade: 0
    property bool motionAllowed: true
    // [{ page, title }] in the page area's order.
    property var pages: []

    readonly property string entryKey: banners.shownEntryKey
    readonly property int slideDuration: 420
    // The entry view on show (made from entryViewComponent for each entry).
    property var currentEntryView: null

    Repeater {
        model: switcher.pages
        delegate: PageHolder {
            id: pageHolder
            required property var modelData
            objectName: "pageHolder_" + modelData.title
            anchors.fill: parent
            shown: switcher.banners.shownEntryKey === "none" && switcher.banners.shownPage === modelData.page
            fadeDuration: switcher.pageFade
            // Made when the page is first shown.
            pageComponent: modelData.page === AppNav.Explore ? explorePage
                         : modelData.page === AppNav.Trending ? trendingPage
                         : modelData.page === AppNav.Recent ? recentPage
                         : modelData.page === AppNav.Stats ? statsPage
                         : modelData.page === AppNav.Liked ? likedSongsPage
                         : modelData.page === AppNav.Library ? libraryPage
                         : settingsPage

            Component {
                id: explorePage
                ExplorePage {
                    objectName: "page_" + pageHolder.modelData.title
                }
            }
            Component {
                id: trendingPage
                TrendingPage {
                    objectName: "page_" + pageHolder.modelData.title
                }
            }
            Component {
                id: recentPage
                RecentlyPlayedPage {
                    objectName: "page_" + pageHolder.modelData.title
                }
            }
            Component {
                id: statsPage
                StatsPage {
                    objectName: "page_" + pageHolder.modelData.title
                }
            }
            Component {
                id: likedSongsPage
                LikedSongsPage {
                    objectName: "page_" + pageHolder.modelData.title
                }
            }
            Component {
                id: libraryPage
                LibraryPage {
                    id: libraryPage
                    objectName: "page_" + pageHolder.modelData.title
                    onItemMenuRequested: (item, position) => LibraryMenus.showLibraryItemMenu(libraryPage, item, position)
                    onNewFolderRequested: LibraryMenus.promptNewFolder(libraryPage)
                    onRenameFolderRequested: name => LibraryMenus.promptRenameFolder(libraryPage, name)
                }
            }
            Component {
                id: settingsPage
                SettingsPage {
                    objectName: "page_" + pageHolder.modelData.title
                    title: pageHolder.modelData.title
                }
            }
        }
    }

    Item {
        id: entryLayer
        objectName: "entryLayer"
        anchors.fill: parent
    }

    Component {
        id: entryViewComponent

        Item {
            id: view
            property string identity
            property navEntry entry
            readonly property bool isRelease: identity.startsWith("release:")
            readonly property bool isArtist: identity.startsWith("artist:")
            objectName: "entryView_" + identity
            width: entryLayer.width
            height: entryLayer.height

            Loader {
                anchors.fill: parent
                active: view.isArtist
                sourceComponent: ArtistPage { entry: view.entry }
            }
            Loader {
                anchors.fill: parent
                active: view.isRelease
                sourceComponent: ReleasePage { collection: view.entry.collection }
            }

            NumberAnimation {
                id: slide
                target: view
                property: "x"
            }

            function slideIn(duration) {
                if (!isRelease || duration <= 0)
                    return
                slide.stop()
                slide.from = 1.05 * width
                slide.to = 0
                slide.duration = duration
                slide.easing.type = Easing.Bezier
                slide.easing.bezierCurve = [0.215, 0.61, 0.355, 1.0, 1, 1]
                x = slide.from
                slide.start()
            }
            function slideOut(duration) {
                if (isRelease && duration > 0) {
                    slide.stop()
                    slide.from = x
                    slide.to = 1.05 * width
                    slide.duration = duration
                    slide.easing.type = Easing.Bezier
                    slide.easing.bezierCurve = [0.55, 0.055, 0.675, 0.19, 1, 1]
                    slide.start()
                }
                removal.interval = Math.max(1, duration)
                removal.start()
            }
            Timer {
                id: removal
                onTriggered: view.destroy()
            }
        }
    }

    function switchEntry() {
        const key = banners.shownEntryKey
        if (currentEntryView && currentEntryView.identity === key)
            return
        const kind = banners.shownKind
        const duration = motionAllowed && (kind === AppNav.OpenRelease || kind === AppNav.BackFromRelease)
            ? slideDuration : 0
        const outgoing = currentEntryView
        const incoming = entryViewComponent.createObject(entryLayer, { identity: key, entry: banners.shownEntry })
        // The incoming view lies over the outgoing one.
        incoming.z = outgoing ? outgoing.z + 1 : 0
        currentEntryView = incoming
        if (outgoing) {
            if (duration > 0)
                outgoing.slideOut(duration)
            else
                outgoing.destroy()
        }
        incoming.slideIn(duration)
    }

    Connections {
        target: switcher.banners
        function onShownChanged() { switcher.switchEntry() }
        // The artist's data loads while its banner plays.
        function onArtistOnTop(id, source, name) { ArtistPages.prefetch(id, source, name) }
    }

    Component.onCompleted: switchEntry()
}
