import QtQuick
import Tallowen.Kit
import Tallowen.NowPlaying

// The switch between Up Next and Lyrics at the top of the overlay: a glass pill with a white
// thumb under the chosen tab.
Rectangle {
    id: root

    property bool lyrics: false
    signal changeRequested(bool lyrics)

    objectName: "nowPlayingTabs"
    width: 2 * 118 + 8
    height: 38 + 8
    radius: 38
    color: "#24FFFFFF"
    border.width: 1
    border.color: "#29FFFFFF"

    Accessible.role: Accessible.PageTabList
    Accessible.name: "Now playing views"

    Rectangle {
        objectName: "tabThumb"
        x: 4 + (root.lyrics ? 118 : 0)
        y: 4
        width: 118
        height: 38
        radius: 38
        color: "#FFFFFF"
        Behavior on x {
            NumberAnimation {
                duration: KitEnvironment.reduceMotion ? 1 : 380
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
            }
        }
    }

    Row {
        x: 4
        y: 4

        Repeater {
            model: [
                { label: "Up Next", glyph: "queue-music", lyrics: false },
                { label: "Lyrics", glyph: "lyrics", lyrics: true }
            ]

            delegate: HoverScale {
                id: tab
                required property var modelData
                readonly property bool selected: root.lyrics === modelData.lyrics
                readonly property color tone: selected ? "#292822" : (hovered ? "#FFFFFF" : "#CCFFFFFF")

                objectName: modelData.lyrics ? "lyricsTab" : "upNextTab"
                width: 118
                height: 38
                tappable: true
                onTapped: root.changeRequested(modelData.lyrics)

                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.label
                Accessible.selectable: true
                Accessible.selected: selected

                Row {
                    anchors.centerIn: parent
                    spacing: 7

                    PlayerBarGlyphPainter {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 17
                        height: 17
                        glyph: tab.modelData.glyph
                        colour: tab.tone
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.modelData.label
                        color: tab.tone
                        font.pixelSize: 13
                        font.weight: Font.ExtraBold
                        Behavior on color { ColorAnimation { duration: 250 } }
                    }
                }
            }
        }
    }
}
