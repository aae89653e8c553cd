import QtQuick
import Tallowen.Kit
import Tallowen.Listening

// "When you listen": 24 bars, one per hour of the day, as tall as that hour's share of the busiest.
StatsCard {
    id: root

    required property StatsPageModel stats

    objectName: "listeningHours"
    title: "When you listen"

    Row {
        id: bars
        width: parent.width
        height: 120 + 6 + 14
        Repeater {
            model: root.stats.hours
            delegate: Item {
                id: column
                required property var modelData
                width: bars.width / 24
                height: bars.height

                HoverTooltip {
                    id: tip
                    x: 2
                    y: 120 - height
                    width: column.width - 4
                    height: bar.height
                    message: column.modelData.hint
                    Rectangle {
                        id: bar
                        objectName: "hourBar"
                        property real grown: 0
                        width: tip.width
                        height: 80 * grown + 4
                        radius: 4
                        opacity: 0.5 + 0.5 * grown
                        gradient: Gradient {
                            GradientStop { position: 0; color: "#E8896F" }
                            GradientStop { position: 1; color: "#E2AB56" }
                        }
                        Component.onCompleted: grown = column.modelData.share
                        Behavior on grown {
                            enabled: !KitEnvironment.reduceMotion
                            NumberAnimation { duration: 700; easing.type: Easing.OutCubic }
                        }
                    }
                }
                Text {
                    y: 120 + 6
                    width: column.width
                    height: 14
                    horizontalAlignment: Text.AlignHCenter
                    text: column.modelData.label
                    textFormat: Text.PlainText
                    color: "#7E7A70"
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
