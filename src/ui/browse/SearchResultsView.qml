import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// Explore while a search query stands: the skeleton while the search runs, its failure with
// "Try again", its empty answer, or the songs: the first as the top result, the rest in planned
// sections built as they scroll into view. Every tap plays the whole results list from its song.
Item {
    id: view

    required property SearchResultsState results

    objectName: "searchResults"

    ListView {
        id: found
        objectName: "searchResultsList"
        anchors.fill: parent
        // A little room on the left for the cards' glow.
        anchors.leftMargin: -8
        leftMargin: 8
        clip: true
        visible: view.results.status === "found"
        readonly property real contentWidthInset: width - 8 - 36
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 1400
        reuseItems: false
        model: visible ? view.results.sections : null
        Accessible.role: Accessible.List
        Accessible.name: "Search results"

        header: Item {
            width: found.contentWidthInset
            height: top.height
            SpotlightCard {
                id: top
                objectName: "topResult"
                width: parent.width
                items: view.results.list
                track: view.results.list.count > 0 ? view.results.list.at(0) : view.results.list.at(-1)
                labelText: "TOP RESULT"
                offerNotInterested: false
            }
        }

        delegate: FeedSection {
            width: found.contentWidthInset
            items: view.results.list
            title: view.results.sectionTitle(plan)
            // Decided once, when the section is first built.
            entrance: view.results.takeEntrance(plan.start)
        }

        footer: Item {
            width: found.contentWidthInset
            height: 112
        }
    }

    Loader {
        id: status
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 36
        active: view.results.status !== "found" && view.results.status !== "none"
        sourceComponent: view.results.status === "failure" ? failureBlock
                       : view.results.status === "empty" ? emptyBlock : skeleton
    }

    Component {
        id: skeleton
        FeedSkeleton {}
    }
    Component {
        id: failureBlock
        EmptyState {
            objectName: "searchFailure"
            height: 260
            icon: "\u2301"
            message: view.results.failureMessage
            FilledButton {
                text: "Try again"
                onTapped: view.results.retry()
            }
        }
    }
    Component {
        id: emptyBlock
        EmptyState {
            objectName: "searchEmpty"
            height: 240
            icon: "\u2298"
            message: view.results.emptyMessage
        }
    }
}
