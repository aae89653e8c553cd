import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// The line under a field that follows what is typed: an icon and a sentence in green or red, or
// nothing; a change cross-fades.
Item {
    id: root

    property string text
    // "good", "problem" or "" for none.
    property string kind
    // The glyph beside a problem; a good line always has the check mark.
    property string problemIcon: "alert"
    property bool elide: false
    readonly property int motion: KitEnvironment.reduceMotion ? 0 : 100

    implicitHeight: 22

    property string shownText: text
    property string shownKind: kind
    onTextChanged: fade.restart()
    onKindChanged: fade.restart()

    SequentialAnimation {
        id: fade
        NumberAnimation { target: line; property: "opacity"; to: 0; duration: root.motion }
        ScriptAction { script: { root.shownText = root.text; root.shownKind = root.kind } } // qmllint disable type
        NumberAnimation { target: line; property: "opacity"; to: 1; duration: root.motion }
    }

    Row {
        id: line
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        visible: root.shownText !== ""

        SettingsGlyph {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            visible: root.shownKind !== ""
            name: root.shownKind === "good" ? "check" : root.problemIcon
            colour: label.color
            size: 17
            strokeWidth: 2.2
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, line.width - (glyph.visible ? glyph.width + line.spacing : 0))
            text: root.shownText
            textFormat: Text.PlainText
            elide: root.elide ? Text.ElideRight : Text.ElideNone
            color: root.shownKind === "good" ? "#72A08B" : root.shownKind === "problem" ? "#C0504D" : "#7E7A70"
            font.pixelSize: 13
            font.weight: Font.Bold
            font.italic: root.shownKind === ""
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
