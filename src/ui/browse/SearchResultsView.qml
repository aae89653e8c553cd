import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// Explore while a search query stands: the skeleton while the search runs, its failure with
// "Try again", its empty answer, or the songs: the first as the top result, the rest in planned
// sections built as they scroll into view, under a line for each service that could not be
// searched. Every tap plays the whole results list from its song.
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
        model: visible ? view.results.sections : null // qmllint disable type
        Accessible.role: Accessible.List
        Accessible.name: "Search results"

        header: Column {
            width: found.contentWidthInset
            spacing: 0

            // A service that could not be searched says so above the other one's songs.
            Repeater {
                model: view.results.notices
                delegate: Item {
                    id: notice
                    required property var modelData
                    objectName: "searchNotice"
                    width: found.contentWidthInset
                    height: noticeText.implicitHeight + 28
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.service + ": " + modelData.message

                    Text {
                        id: noticeText
                        y: 6
                        width: parent.width
                        text: notice.modelData.service + "  \u00B7  " + notice.modelData.message
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "#7E7A70"
                        font.family: FeedRules.fontFamily
                        font.pixelSize: 13
                    }
                }
            }
            SpotlightCard {
                id: top
                objectName: "topResult"
                width: found.contentWidthInset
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
