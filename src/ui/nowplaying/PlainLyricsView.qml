import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.NowPlaying

// Lyrics without timings as a scrolling list under a "Not timed to the song" badge. It never
// follows the position; blank lines make larger gaps. The list fades out at both ends.
Item {
    id: root

    property var lines: []
    // By the window's height.
    property real fontSize: 22

    objectName: "plainLyrics"

    ListView {
        id: list
        anchors.fill: parent
        topMargin: 30
        bottomMargin: 60
        rightMargin: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.lines
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: list.width
                height: list.height
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#00000000" }
                    GradientStop { position: 0.10; color: "#FF000000" }
                    GradientStop { position: 0.86; color: "#FF000000" }
                    GradientStop { position: 1.0; color: "#00000000" }
                }
            }
        }

        Accessible.role: Accessible.List
        Accessible.name: "Lyrics"

        header: Item {
            width: list.width
            height: badge.height + 18

            Rectangle {
                id: badge
                width: badgeText.implicitWidth + 24
                height: badgeText.implicitHeight + 10
                radius: 14
                color: "#1FFFFFFF"

                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: "Not timed to the song"
                    color: "#CCFFFFFF"
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        delegate: Text {
            required property string modelData
            readonly property real gap: (modelData === "" ? 0.4 : 0.18) * root.fontSize
            width: list.width - list.rightMargin
            topPadding: gap
            bottomPadding: gap
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "#D1FFFFFF"
            font.pixelSize: root.fontSize
            font.weight: Font.Bold
            lineHeight: 1.3
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData
            Accessible.ignored: modelData === ""
        }
    }
}
