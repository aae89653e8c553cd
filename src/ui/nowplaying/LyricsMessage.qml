import QtQuick
import Tallowen.Kit
import Tallowen.NowPlaying

// A centred message in place of lyrics: an icon in a soft circle and the sentence, with a
// "Try again" button when the lookup failed.
Item {
    id: root

    property string icon: "lyrics"
    property string message
    property bool retryable: false

    signal retry()

    objectName: "lyricsMessage"

    Column {
        anchors.centerIn: parent
        spacing: 14

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: "#1AFFFFFF"

            PlayerBarGlyphPainter {
                anchors.centerIn: parent
                width: 30
                height: 30
                glyph: root.icon
                colour: "#BFFFFFFF"
            }
        }

        Text {
            objectName: "lyricsMessageText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.message
            color: "#D9FFFFFF"
            font.pixelSize: 17
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            objectName: "lyricsRetry"
            visible: root.retryable
            anchors.horizontalCenter: parent.horizontalCenter
            width: retryLabel.implicitWidth + 32
            height: 34

            HoverScale {
                id: retryPress
                anchors.fill: parent
                implicitWidth: retryLabel.implicitWidth + 32
                implicitHeight: 34
                hoverScale: 1.05
                tappable: true
                onTapped: root.retry()
                Accessible.name: retryLabel.text

                Rectangle {
                    anchors.fill: parent
                    radius: 17
                    color: retryPress.hovered ? "#33FFFFFF" : "#1FFFFFFF"

                    Text {
                        id: retryLabel
                        Accessible.ignored: true
                        anchors.centerIn: parent
                        text: "Try again"
                        color: "#FFFFFF"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
