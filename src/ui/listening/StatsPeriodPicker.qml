import QtQuick
import Tallowen.Kit
import Tallowen.Listening

// "This month", "This year" and "All time" as one segmented choice; exactly one is chosen.
Rectangle {
    id: root

    property int period: StatsPageModel.Month
    signal chosen(int period)

    readonly property var segments: [
        { period: StatsPageModel.Month, label: "This month" },
        { period: StatsPageModel.Year, label: "This year" },
        { period: StatsPageModel.All, label: "All time" }
    ]

    objectName: "statsPeriodPicker"
    width: row.implicitWidth + 8
    height: 40
    radius: 20
    color: Qt.rgba(1, 1, 1, 0.55)
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Period"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: root.segments
            delegate: HoverScale {
                id: segment
                required property var modelData
                readonly property bool selected: segment.modelData.period === root.period
                objectName: "statsPeriod_" + segment.modelData.label
                width: label.implicitWidth + 28
                height: 32
                tappable: true
                focusRingRadius: 16
                onTapped: root.chosen(segment.modelData.period)
                Accessible.role: Accessible.PageTab
                Accessible.name: segment.modelData.label
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.selected: selected

                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: segment.selected ? "#292822" : (segment.hovered ? Qt.rgba(1, 1, 1, 0.8) : "transparent")
                    Behavior on color {
                        enabled: !KitEnvironment.reduceMotion
                        ColorAnimation { duration: 160 }
                    }
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: segment.modelData.label
                        textFormat: Text.PlainText
                        color: segment.selected ? "white" : "#292822"
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
