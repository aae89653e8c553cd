import QtQuick
import Tallowen.Core
import Tallowen.Browse

// How a chart song moved: "NEW" for a new entry, else a green triangle up or a coral one down with
// the number of places; nothing for a song that held its place or has no change.
Item {
    id: root

    property track track
    readonly property bool fresh: track.isNew
    readonly property var change: track.rankChange
    readonly property bool moved: !fresh && change !== null && change !== undefined && change !== 0
    readonly property color colour: moved && change > 0 ? "#8BE3A8" : "#FF9C94"

    objectName: "rankChangeBadge"
    implicitWidth: fresh ? newPill.width : moved ? movedRow.implicitWidth : 0
    implicitHeight: fresh ? newPill.height : moved ? movedRow.implicitHeight : 0
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: fresh ? "New" : moved ? (change > 0 ? "Up " + change : "Down " + Math.abs(change)) : ""
    Accessible.ignored: !fresh && !moved

    Rectangle {
        id: newPill
        visible: root.fresh
        width: newLabel.implicitWidth + 12
        height: newLabel.implicitHeight + 2
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.2)
        Text {
            id: newLabel
            anchors.centerIn: parent
            text: "NEW"
            textFormat: Text.PlainText
            color: "white"
            font.family: FeedRules.fontFamily
            font.pixelSize: 10
            font.weight: Font.ExtraBold
        }
    }
    Row {
        id: movedRow
        visible: root.moved
        spacing: 2
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.moved && root.change > 0 ? "\u25B2" : "\u25BC"
            textFormat: Text.PlainText
            color: root.colour
            // The triangle of an 18 px arrow icon.
            font.pixelSize: 12
            width: 18
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.moved ? String(Math.abs(root.change)) : ""
            textFormat: Text.PlainText
            color: root.colour
            font.family: FeedRules.fontFamily
            font.pixelSize: 11
            font.weight: Font.Bold
        }
    }
}
