import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// Explore, the start page: the fresh drops, the genre chips, on "For you" the followed artists'
// new releases and the made-for-you header (on a genre tab its title with "New mix"), then the
// tab's feed: a spotlight for its first song and planned sections below, loading more as the list
// nears its end. While the store holds a search query the search results stand in its place; the
// feed stays as it was underneath.
Item {
    id: page

    readonly property alias state: explore
    readonly property alias list: feed
    readonly property alias search: search

    objectName: "explorePage"

    // The page's name for screen readers, where a titled page shows its title.
    Item {
        objectName: "exploreHeading"
        width: 1
        height: 1
        Accessible.role: Accessible.Heading
        Accessible.name: "Explore"
    }

    ExplorePageState {
        id: explore
        store: AppStore
        listAttached: true
    }

    SearchResultsState {
        id: search
        store: AppStore
    }

    SearchResultsView {
        anchors.fill: parent
        visible: search.active
        results: search
    }

    // The next page loads once the end of the list comes near.
    function checkMore() {
        if (feed.contentHeight <= 0)
            return
        if (feed.contentY - feed.originY + feed.height >= feed.contentHeight - 900)
            explore.requestMore()
    }

    Connections {
        target: explore
        function onStateChanged() { Qt.callLater(page.checkMore) } // qmllint disable type
        function onSelectedTabChanged() { Qt.callLater(page.checkMore) } // qmllint disable type
    }

    ListView {
        id: feed
        objectName: "explore-scroll"
        // Cut at the top, under the top bar; to the right the shelves run on to the page's edge.
        // A little room on the left for the cards' glow.
        anchors.fill: parent
        anchors.leftMargin: -8
        leftMargin: 8
        clip: true
        visible: !search.active
        readonly property real contentWidthInset: width - 8 - 36
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 1400
        reuseItems: false
        model: explore.sections // qmllint disable type
        Accessible.role: Accessible.List
        Accessible.name: "Explore"

        onContentYChanged: {
            explore.scrollOffset = contentY - originY
            page.checkMore()
        }
        onContentHeightChanged: Qt.callLater(page.checkMore) // qmllint disable type
        onHeightChanged: Qt.callLater(page.checkMore) // qmllint disable type
        Component.onCompleted: Qt.callLater(page.checkMore) // qmllint disable type

        header: Column {
            id: head
            width: feed.contentWidthInset
            spacing: 0

            FreshDropsTicker {
                width: head.width
            }
            Item { width: 1; height: 22 }
            GenreChips {
                labels: explore.tabLabels
                selectedTab: explore.selectedTab
                onSelected: (tab) => explore.selectTab(tab)
            }
            Item { width: 1; height: 22 }

            FollowingFeed {
                width: head.width
                visible: explore.selectedTab === 0 && hasContent
            }
            MadeForYouHeader {
                width: head.width
                visible: explore.selectedTab === 0
                onNewMix: explore.refreshTab(0)
            }
            Item {
                objectName: "genreTitleRow"
                visible: explore.selectedTab !== 0
                width: head.width
                height: visible ? 36 : 0
                TileText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - genreMix.width - 16
                    text: explore.tabLabel + " mix"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                NewMixButton {
                    id: genreMix
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    busy: explore.newMixBusy
                    onTapped: explore.refreshTab(explore.selectedTab)
                }
            }
            Item { width: 1; height: 14 }

            // The status between the header and the sections.
            Item {
                width: head.width
                height: status.height
                Loader {
                    id: status
                    width: parent.width
                    sourceComponent: {
                        switch (explore.status) {
                        case "failure": return failureBlock
                        case "hero": return hero
                        case "empty": return emptyBlock
                        default: return skeleton
                        }
                    }
                }
            }
        }

        delegate: FeedSection {
            width: feed.contentWidthInset
            items: explore.list
            title: explore.sectionTitle(plan)
            // Decided once, when the section is first built.
            entrance: explore.takeEntrance(plan.start)
        }

        footer: Item {
            width: feed.contentWidthInset
            height: (footerBlock.visible ? footerBlock.height : 0) + 150
            FeedFooter {
                id: footerBlock
                width: parent.width
                visible: explore.footer !== "none"
                kind: explore.footer
                onNewMix: explore.refreshSelected()
                onRetry: explore.retry()
            }
        }
    }

    Component {
        id: hero
        SpotlightCard {
            items: explore.list
            track: explore.list.count > 0 ? explore.list.at(0) : explore.list.at(-1)
            labelText: explore.heroLabel
            offerNotInterested: true
        }
    }
    Component {
        id: skeleton
        FeedSkeleton {}
    }
    Component {
        id: emptyBlock
        EmptyState {
            objectName: "exploreEmpty"
            height: 240
            icon: "\u2298"
            message: "Nothing here yet."
        }
    }
    Component {
        id: failureBlock
        EmptyState {
            objectName: "exploreFailure"
            height: 260
            icon: "\u2301"
            message: "Couldn’t reach the music catalogue. Check your connection and try again."
            FilledButton {
                text: "Try again"
                onTapped: explore.retry()
            }
        }
    }
}
