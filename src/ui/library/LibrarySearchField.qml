import QtQuick
import Tallowen.Kit

// Your Library's search: a filled pill with a search icon and the hint "Search your library"; it
// filters as the user types, and while it holds text a clear button at its end empties it.
Rectangle {
    id: root

    property alias text: input.text
    readonly property alias input: input

    height: 42
    radius: 21
    color: Qt.rgba(1, 1, 1, 0.78)
    border.width: input.activeFocus ? 1.6 : 1
    border.color: input.activeFocus ? "#E2AB56" : "#E6D9C2"

    KitIcon {
        id: glyph
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 17
        name: "search"
        color: "#7E7A70"
    }
    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        visible: input.text === ""
        text: "Search your library"
        textFormat: Text.PlainText
        color: "#A9A397"
        font: input.font
        Accessible.ignored: true
    }
    TextInput {
        id: input
        objectName: "librarySearchInput"
        anchors.left: glyph.right
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        height: 24
        clip: true
        activeFocusOnTab: true
        verticalAlignment: TextInput.AlignVCenter
        color: "#292822"
        cursorDelegate: BlinkingCaret {}
        selectionColor: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.4)
        selectedTextColor: "#292822"
        font.family: Themes.buildAppTheme().fontFamily
        font.pixelSize: 14
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: "Search your library"
    }
    MouseArea {
        anchors.fill: parent
        z: -1
        cursorShape: Qt.IBeamCursor
        onPressed: input.forceActiveFocus()
    }
    HoverScale {
        id: clear
        objectName: "librarySearchClear"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        visible: input.text !== ""
        hoverScale: 1.1
        tappable: visible
        onTapped: input.clear()
        Accessible.name: "Clear search"

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: clear.hovered ? Qt.rgba(0.16, 0.16, 0.13, 0.1) : "transparent"

            KitIcon {
                anchors.centerIn: parent
                size: 16
                name: "close"
                color: "#7E7A70"
            }
        }
    }
}
