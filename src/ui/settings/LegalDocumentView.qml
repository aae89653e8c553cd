import QtQuick
import QtQuick.Controls
import Tallowen.Kit
import Tallowen.Settings

// A legal document as its dialog shows it: the title with the close button, the date line, and the
// intro and sections scrolling under them. The texts can be selected.
Item {
    id: root

    property legalDocument document
    readonly property alias scroller: scroller

    signal closeRequested()

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    Text {
        id: title
        objectName: "legalTitle"
        anchors.left: parent.left
        anchors.right: closeButton.left
        anchors.rightMargin: 12
        text: root.document.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#292822"
        font.pixelSize: 24
        font.weight: Font.Black
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    HoverTooltip {
        id: closeButton
        anchors.right: parent.right
        anchors.top: parent.top
        width: 34
        height: 34
        message: "Close"

        HoverScale {
            objectName: "legalCloseButton"
            anchors.fill: parent
            // Sized by its parent: its content's size says nothing.
            implicitWidth: 0
            implicitHeight: 0
            hoverScale: 1.08
            tappable: true
            activeFocusOnTab: true
            onTapped: root.closeRequested()
            Keys.onSpacePressed: root.closeRequested()
            Keys.onReturnPressed: root.closeRequested()
            Accessible.role: Accessible.Button
            Accessible.name: "Close"
            Accessible.focusable: true
            Accessible.onPressAction: root.closeRequested()

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: parent.hovered ? Qt.rgba(0.16, 0.1, 0.05, 0.08) : "transparent"
                border.width: parent.activeFocus ? 2 : 0
                border.color: "#E2AB56"
            }
            SettingsGlyph {
                anchors.centerIn: parent
                name: "close"
                size: 18
                colour: "#4A4439"
            }
        }
    }

    Text {
        id: updated
        anchors.top: title.bottom
        anchors.topMargin: 4
        text: root.document.updated
        textFormat: Text.PlainText
        color: "#7E7A70"
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Flickable {
        id: scroller
        objectName: "legalScroller"
        anchors.top: updated.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: body
            width: scroller.width - 14

            // Selectable text has no line height of its own: the paragraph carries it.
            component Selectable: TextEdit {
                property string plain
                property int lineHeightPercent: 150
                width: body.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.RichText
                text: "<div style=\"line-height:" + lineHeightPercent + "%\">" + root.escaped(plain) + "</div>"
                wrapMode: TextEdit.Wrap
                color: "#3A352C"
                selectionColor: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.4)
                selectedTextColor: "#292822"
                Accessible.role: Accessible.Paragraph
                Accessible.name: plain
            }

            Selectable {
                objectName: "legalIntro"
                plain: root.document.intro
                font.pixelSize: 14
            }

            Repeater {
                model: root.document.sections
                delegate: Column {
                    width: body.width
                    Item { width: 1; height: 18 }
                    Text {
                        width: body.width
                        text: modelData.heading
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "#292822"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Item { width: 1; height: 6 }
                    Selectable {
                        plain: modelData.body
                        lineHeightPercent: 155
                        font.pointSize: 13.5 * 0.75
                    }
                }
            }
            Item { width: 1; height: 8 }
        }
    }
}
