import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The row of genre chips over a sliding white pill; a chip's tap reports its tab.
Item {
    id: root

    property int selectedTab: 0
    property var labels: []
    signal selected(int tab)

    objectName: "genreChips"
    width: GenreChipRules.rowWidth
    height: 36

    GlassPanel {
        anchors.fill: parent
        cornerRadius: 22
        frosted: false
        fillOpacity: 0.5
    }

    GenreTabIndicator {
        anchors.fill: parent
        tab: root.selectedTab
        animate: !KitEnvironment.reduceMotion
    }

    Row {
        Repeater {
            model: root.labels
            delegate: HoverScale {
                id: chip
                required property int index
                required property string modelData
                readonly property bool chosen: index === root.selectedTab
                objectName: "genreChip_" + modelData
                width: GenreChipRules.widths[index]
                height: 36
                tappable: true
                onTapped: root.selected(index)

                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: chosen
                Accessible.selected: chosen

                TileText {
                    anchors.centerIn: parent
                    text: chip.modelData
                    font.pixelSize: 13
                    font.weight: chip.chosen ? Font.Bold : Font.DemiBold
                    color: chip.chosen || chip.hovered ? "#292822" : "#7E7A70"
                }
            }
        }
    }
}
