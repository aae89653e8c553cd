import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The recent searches under the search box, in the app's overlay layer: a "Clear" button and one
// chip per query, newest first; a chip searches its query again. It lies 8 px under the box, as
// wide as the box, and fades in from 8 px above as it opens.
Item {
    id: root

    // The box it lies under, and the box's state.
    required property Item box
    required property SearchBoxState boxState
    property bool open: false
    readonly property alias card: card
    readonly property var searches: root.boxState ? root.boxState.recentSearches : []

    objectName: "recentSearches"
    visible: open
    width: card.width
    height: card.height
    Accessible.role: Accessible.Pane
    Accessible.name: "Recent searches"

    function place() {
        if (!box || !parent)
            return
        const at = box.mapToItem(parent, 0, box.height + 8)
        x = at.x
        y = at.y
    }

    onOpenChanged: {
        if (!open)
            return
        place()
        entrance.stop()
        if (KitEnvironment.reduceMotion) {
            card.opacity = 1
            card.y = 0
        } else {
            entrance.start()
        }
    }
    Connections {
        target: root.box
        function onWidthChanged() { root.place() }
        function onHeightChanged() { root.place() }
    }
    Connections {
        target: root.parent
        function onWidthChanged() { root.place() }
        function onHeightChanged() { root.place() }
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation {
            target: card; property: "opacity"; from: 0; to: 1; duration: 220
            easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
        NumberAnimation {
            target: card; property: "y"; from: -8; to: 0; duration: 220
            easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }

    GlassPanel {
        id: card
        objectName: "recentSearchesCard"
        width: root.box && root.box.width > 0 ? root.box.width : 600
        height: column.implicitHeight + 14 + 16
        cornerRadius: 20
        frosted: KitEnvironment.quality !== KitEnvironment.Lite
        fillOpacity: 0.82

        Column {
            id: column
            x: 16
            y: 14
            width: card.width - 32
            spacing: 10

            Item {
                width: column.width
                height: Math.max(heading.implicitHeight, clearButton.height)

                Text {
                    id: heading
                    anchors.verticalCenter: parent.verticalCenter
                    text: "R E C E N T"
                    textFormat: Text.PlainText
                    color: "#7E7A70"
                    font.family: FeedRules.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: "Recent"
                }
                HoverScale {
                    id: clearButton
                    objectName: "recentSearchesClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: clearLabel.implicitWidth + 8
                    height: clearLabel.implicitHeight + 6
                    hoverScale: 1.02
                    tappable: true
                    Accessible.name: "Clear"
                    onTapped: root.boxState.clearRecentSearches()

                    Text {
                        id: clearLabel
                        anchors.centerIn: parent
                        text: "Clear"
                        textFormat: Text.PlainText
                        color: clearButton.hovered ? "#292822" : "#7E7A70"
                        font.family: FeedRules.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                }
            }

            Flow {
                id: chips
                objectName: "recentSearchChips"
                width: column.width
                spacing: 8
                Accessible.role: Accessible.List
                Accessible.name: "Recent searches"

                Repeater {
                    model: root.searches
                    delegate: HoverScale {
                        id: chip
                        required property string modelData
                        objectName: "recentSearch"
                        width: chipRow.implicitWidth + 24
                        height: 32
                        hoverScale: 1.02
                        tappable: true
                        focusRingRadius: 16
                        Accessible.name: chip.modelData
                        onTapped: root.boxState.submit(chip.modelData)

                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            color: chip.hovered ? Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.18) : "#F1ECE3"
                            Behavior on color {
                                enabled: !KitEnvironment.reduceMotion
                                ColorAnimation { duration: 140 }
                            }
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                KitIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "history"
                                    size: 14
                                    color: chip.hovered ? "#E2AB56" : "#7E7A70"
                                    Behavior on color {
                                        enabled: !KitEnvironment.reduceMotion
                                        ColorAnimation { duration: 140 }
                                    }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData
                                    textFormat: Text.PlainText
                                    color: "#292822"
                                    font.family: FeedRules.fontFamily
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
