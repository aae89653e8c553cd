import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Trending

// Trending: what is popular now. The Mix of every chart or one chart at a time, chosen with the
// chips; its first three songs in cards of their own, the rest in the feed's planned sections.
// The page loads the charts the first time it shows; the refresh button and "Try again" load them
// afresh.
Item {
    id: page

    readonly property alias pageState: trending

    objectName: "trendingPage"

    TrendingPageState {
        id: trending
        store: AppStore
        selectedSource: TrendingSelection.source
    }

    Component.onCompleted: trending.pageShown()

    ListView {
        id: feed
        objectName: "trending-scroll"
        anchors.fill: parent
        // A little room on the left for the cards' glow.
        anchors.leftMargin: -8
        leftMargin: 8
        clip: true
        readonly property real contentWidthInset: width - 8 - 36
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 1400
        reuseItems: false
        model: trending.sections // qmllint disable type
        Accessible.role: Accessible.List
        Accessible.name: "Trending"

        header: Column {
            id: head
            width: feed.contentWidthInset
            spacing: 0

            PageHeader {
                width: head.width
                title: "Trending worldwide"

                HoverTooltip {
                    id: refreshTip
                    width: 36
                    height: 36
                    message: "Refresh the charts"
                    HoverScale {
                        objectName: "refreshCharts"
                        width: 36
                        height: 36
                        hoverScale: 1.08
                        tappable: true
                        enabled: !trending.loading
                        opacity: enabled ? 1 : 0.45
                        focusRingRadius: 18
                        onTapped: trending.refresh()
                        Accessible.name: refreshTip.message
                        KitIcon {
                            anchors.centerIn: parent
                            name: "refresh"
                            size: 20
                            color: "#292822"
                        }
                    }
                }
            }
            TileText {
                objectName: "trendingSources"
                width: head.width
                visible: text !== ""
                text: trending.sourceLine
                color: "#7E7A70"
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 14 }
            ChartChips {
                width: head.width
                chips: trending.chips
                selectedCode: trending.selectedSource
                onSelected: (code) => TrendingSelection.source = code
            }
            Item { width: 1; height: 16 }

            // The three leading cards, or the state of an empty list.
            Item {
                objectName: "trendingHero"
                width: head.width
                height: trending.heroShown ? 300 + 26 : 0
                visible: trending.heroShown

                ChartHeroCard {
                    id: hero
                    width: (parent.width - 18) * 58 / 100
                    height: 300
                    items: trending.list
                }
                Column {
                    x: hero.width + 18
                    width: parent.width - x
                    spacing: 16
                    ChartCard {
                        width: parent.width
                        height: (300 - 16) / 2
                        items: trending.list
                        index: 1
                    }
                    ChartCard {
                        width: parent.width
                        height: (300 - 16) / 2
                        items: trending.list
                        index: 2
                    }
                }
            }
            Loader {
                width: head.width
                active: trending.status !== "list"
                visible: active
                height: active ? Math.max(260, feed.height - y) : 0
                sourceComponent: trending.status === "error" ? failure : busy
            }
        }

        delegate: FeedSection {
            width: feed.contentWidthInset
            items: trending.list
            title: trending.sectionTitle(plan)
            // Decided once, when the section is first built.
            entrance: trending.takeEntrance(plan.start)
        }

        footer: Item {
            width: feed.contentWidthInset
            height: 112
        }
    }

    Component {
        id: failure
        EmptyState {
            objectName: "trendingFailure"
            icon: "\u2301"
            message: trending.errorText
            FilledButton {
                text: "Try again"
                onTapped: trending.refresh()
            }
        }
    }
    Component {
        id: busy
        Item {
            objectName: "trendingLoading"
            BusySpinner {
                anchors.centerIn: parent
                size: 28
                strokeWidth: 2
                colour: "#E2AB56"
            }
        }
    }
}
