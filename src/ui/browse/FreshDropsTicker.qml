import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The fresh-drops strip at the top of Explore: one large card at a time, cross-fading to the next
// every 7 s (sliding in from the right in the full mode); the pointer resting on it holds it.
Item {
    id: root

    readonly property alias ticker: tickerState
    readonly property bool full: KitEnvironment.quality === KitEnvironment.Full
    readonly property int fade: full ? 700 : 250

    objectName: "freshDropsTicker"
    height: 210

    FreshDropsTickerState { // qmllint disable property
        id: tickerState
        store: AppStore
        // Shown, and on stage: nothing turns behind a full-window screen or on a hidden page.
        shown: root.visible && root.Stage.active
        // The lite mode keeps the strip still; a dot still changes the card.
        turning: KitEnvironment.quality !== KitEnvironment.Lite
        hovered: hover.hovered
    }

    HoverHandler { id: hover }

    RoundedFace {
        anchors.fill: parent
        radius: 28

        Rectangle {
            objectName: "editorialPlaceholder"
            anchors.fill: parent
            visible: tickerState.count === 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#7A5A3E" }
                GradientStop { position: 1; color: "#C09A62" }
            }
            Column {
                anchors.centerIn: parent
                spacing: 8
                TileText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "F R E S H   D R O P S"
                    color: "#F2D59B"
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
                TileText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "New releases are on their way…"
                    color: "white"
                    font.pixelSize: 26
                    font.weight: Font.Bold
                }
            }
        }

        Repeater {
            model: tickerState.count
            delegate: EditorialCard {
                required property int index
                readonly property bool current: index === tickerState.index
                ticker: tickerState
                drop: tickerState.items[index]
                cardIndex: index
                width: root.width
                height: root.height
                visible: opacity > 0
                enabled: current
                opacity: current ? 1 : 0
                x: current || !root.full ? 0 : 0.04 * root.width
                Behavior on opacity {
                    NumberAnimation {
                        duration: KitEnvironment.reduceMotion ? 0 : root.fade
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
                    }
                }
                Behavior on x {
                    enabled: root.full && !KitEnvironment.reduceMotion
                    NumberAnimation { duration: root.fade; easing.type: Easing.OutCubic }
                }
            }
        }
    }
}
