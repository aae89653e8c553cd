import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// The switch between the two main pages: a frosted pill with a gradient indicator that slides
// under the selected tab, a compass that turns on Explore and a flame that wiggles on Trending,
// and a red dot on Trending that pulses once a minute while Explore shows.
GlassPanel {
    id: pill
    objectName: "exploreTrendingPill"

    cornerRadius: 26
    fillOpacity: 0.55
    padding: 4
    width: 264 + 2 * padding
    height: 44 + 2 * padding

    readonly property alias switchState: pillState
    readonly property bool motion: !AppStore.reduceMotion

    ExploreTrendingPillState {
        id: pillState
        index: AppStore.navDepth > 0 ? -1
             : AppStore.page === AppNav.Explore ? 0
             : AppStore.page === AppNav.Trending ? 1 : -1
        motion: pill.motion
        shown: pill.visible && Stage.active
        // Lite mode keeps its decorations still, the pulse too: the dot shows without pulsing,
        // as it does while nobody watches.
        userActive: KitEnvironment.userActive && KitEnvironment.quality !== KitEnvironment.Lite
        nudgeRunning: nudgeRun.running

        onSlideStarted: slideRun.restart()
        onNudgeStarted: nudgeRun.restart()
        onNudgeStopped: nudgeRun.stop()
    }

    NumberAnimation {
        id: slideRun
        target: pillState
        property: "slideProgress"
        from: 0
        to: 1
        duration: 560
    }

    NumberAnimation {
        id: nudgeRun
        target: pillState
        property: "nudgeProgress"
        from: 0
        to: 1
        duration: 1400
        loops: 3
    }

    Item {
        width: 264
        height: 44

        Item {
            id: indicator
            objectName: "pillIndicator"
            x: pillState.indicatorLeft
            width: pillState.indicatorWidth
            height: 44
            opacity: pillState.selectedIndex >= 0 ? 1 : 0
            scale: pillState.selectedIndex >= 0 ? 1 : 0.85

            Behavior on opacity { NumberAnimation { duration: pill.motion ? 220 : 0 } }
            Behavior on scale {
                NumberAnimation {
                    duration: pill.motion ? 260 : 0
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
                }
            }

            Rectangle {
                id: indicatorFill
                anchors.fill: parent
                radius: 22
                antialiasing: true
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: pillState.indicatorColourA }
                    GradientStop { position: 1; color: pillState.indicatorColourB }
                }
                layer.enabled: KitEnvironment.quality !== KitEnvironment.Lite
                layer.effect: DropShadow {
                    verticalOffset: 5
                    radius: 16
                    samples: 33
                    color: Qt.rgba((pillState.indicatorColourA.r + pillState.indicatorColourB.r) / 2,
                                   (pillState.indicatorColourA.g + pillState.indicatorColourB.g) / 2,
                                   (pillState.indicatorColourA.b + pillState.indicatorColourB.b) / 2, 0.38)
                }
            }
        }

        component Tab: HoverScale {
            id: tab
            property string label
            property bool selected
            property real cover
            property alias icon: iconHolder.data
            property alias mark: markHolder.data
            property bool hasMark: false
            property var origin: undefined
            readonly property color ink: {
                const base = tab.hovered ? Qt.color("#292822") : Qt.color("#7E7A70")
                return Qt.rgba(base.r + (1 - base.r) * cover, base.g + (1 - base.g) * cover, base.b + (1 - base.b) * cover, 1)
            }
            width: 132
            height: 44
            tappable: true
            focusRingRadius: 22
            // The two tabs of the switch, the shown one selected.
            Accessible.role: Accessible.PageTab
            Accessible.name: label
            Accessible.selectable: true
            Accessible.selected: selected

            Row {
                anchors.centerIn: parent
                spacing: 0
                Item { id: iconHolder; width: 19; height: 19; anchors.verticalCenter: parent.verticalCenter }
                Item { width: 8; height: 1 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.label
                    textFormat: Text.PlainText
                    color: tab.ink
                    font.pixelSize: 14
                    font.weight: tab.selected ? Font.ExtraBold : Font.DemiBold
                    font.letterSpacing: -0.1
                }
                Item { width: tab.hasMark ? 4 : 0; height: 1 }
                Item {
                    id: markHolder
                    anchors.verticalCenter: parent.verticalCenter
                    width: tab.hasMark ? 16 : 0
                    height: 16
                }
            }
        }

        Row {
            Accessible.role: Accessible.PageTabList
            Accessible.name: qsTr("Explore or Trending")

            Tab {
                id: exploreTab
                objectName: "exploreTab"
                label: qsTr("Explore")
                selected: pillState.selectedIndex === 0
                cover: pillState.exploreCover
                onTapped: AppStore.showPage(AppNav.Explore, Kit.transitionOriginOf(exploreTab))
                icon: ShellGlyphPainter {
                    id: compass
                    objectName: "compassIcon"
                    anchors.fill: parent
                    glyph: "compass"
                    colour: exploreTab.ink
                    rotation: 360 * pillState.exploreCount
                    Behavior on rotation {
                        NumberAnimation {
                            duration: pill.motion ? 700 : 0
                            easing.type: Easing.Bezier
                            easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
                        }
                    }
                }
            }
            Tab {
                id: trendingTab
                objectName: "trendingTab"
                label: qsTr("Trending")
                selected: pillState.selectedIndex === 1
                cover: pillState.trendingCover
                hasMark: pillState.selectedIndex === 0
                onTapped: AppStore.showPage(AppNav.Trending, Kit.transitionOriginOf(trendingTab))
                icon: ShellGlyphPainter {
                    id: flame
                    objectName: "flameIcon"
                    // The wiggle's time, 0 to 1; at rest at either end the flame stands still.
                    property real t
                    anchors.fill: parent
                    glyph: "flame"
                    colour: trendingTab.ink
                    transform: [
                        Scale {
                            origin.x: flame.width / 2
                            origin.y: flame.height
                            xScale: 1 + 0.28 * Math.sin(Math.PI * flame.t)
                            yScale: xScale
                        },
                        Rotation {
                            origin.x: flame.width / 2
                            origin.y: flame.height / 2
                            angle: 0.18 * Math.sin(5 * Math.PI * flame.t) * (1 - flame.t) * 180 / Math.PI
                        }
                    ]
                    NumberAnimation on t {
                        id: wiggle
                        running: false
                        from: 0
                        to: 1
                        duration: 650
                    }
                    Connections {
                        target: pillState
                        function onSelectionChanged() {
                            if (pillState.trendingCount !== flame.seenCount) {
                                flame.seenCount = pillState.trendingCount
                                if (pill.motion)
                                    wiggle.restart()
                            }
                        }
                    }
                    property int seenCount: 0
                }
                mark: Item {
                    objectName: "attentionDot"
                    anchors.fill: parent
                    visible: trendingTab.hasMark
                    readonly property real v: pillState.nudgeProgress
                    Rectangle {
                        anchors.centerIn: parent
                        width: 6 + 10 * parent.v
                        height: width
                        radius: width / 2
                        color: "#E5484D"
                        opacity: 0.35 * (1 - parent.v)
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 6
                        height: 6
                        radius: 3
                        color: "#E5484D"
                    }
                }
            }
        }
    }
}
