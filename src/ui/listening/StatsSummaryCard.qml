import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.Listening

// The headline of Your stats: the minutes listened in the period, the plays, songs and artists,
// and at the right the top genre and the time of day listened most.
Item {
    id: root

    required property StatsPageModel stats

    objectName: "statsSummary"
    implicitHeight: Math.max(left.implicitHeight, right.implicitHeight) + 52

    RectangularGlow {
        anchors.fill: face
        glowRadius: 15
        spread: 0
        cornerRadius: 26 + glowRadius
        color: Qt.rgba(0xD9 / 255, 0x70 / 255, 0x7A / 255, 0.35)
        transform: Translate { y: 12 }
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: 26
        visible: false
    }
    LinearGradient {
        anchors.fill: face
        source: face
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#E8896F" }
            GradientStop { position: 0.5; color: "#D9707A" }
            GradientStop { position: 1.0; color: "#8E7CC3" }
        }
    }

    Column {
        id: left
        x: 28
        y: 26
        width: root.width - 56 - right.width - 16
        spacing: 0
        Text {
            objectName: "statsHeadline"
            width: parent.width
            text: root.stats.headline
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.87)
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 12
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.4
        }
        Item { width: 1; height: 6 }
        Row {
            spacing: 10
            Accessible.role: Accessible.StaticText
            Accessible.name: minutes.text + " " + word.text
            Text {
                id: minutes
                objectName: "statsMinutes"
                text: root.stats.minutesText
                textFormat: Text.PlainText
                color: "white"
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 56
                font.weight: Font.Black
                font.letterSpacing: -2
            }
            Text {
                id: word
                objectName: "statsMinutesWord"
                anchors.baseline: minutes.baseline
                text: root.stats.minutesWord
                textFormat: Text.PlainText
                color: "white"
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 18
                font.weight: Font.Bold
            }
        }
        Item { width: 1; height: 10 }
        Text {
            objectName: "statsCounts"
            width: parent.width
            text: root.stats.countsLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.93)
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Column {
        id: right
        anchors.right: parent.right
        anchors.rightMargin: 28
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 26
        spacing: 10
        StatsTile {
            objectName: "topGenreTile"
            anchors.right: parent.right
            visible: root.stats.topGenre !== ""
            label: "Top genre"
            value: root.stats.topGenre
        }
        StatsTile {
            objectName: "peakTile"
            anchors.right: parent.right
            visible: root.stats.peakText !== ""
            label: "You listen most"
            value: root.stats.peakText
        }
    }
}
