import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// "<prefix> Terms of Use and Privacy Policy.", centred, each name a link that opens its document.
Item {
    id: root

    property string prefix
    readonly property color linkColour: "#C28A2E"

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight

    component Piece: Text {
        textFormat: Text.PlainText
        color: "#7E7A70"
        font.pointSize: 12.5 * 0.75
        lineHeight: 1.5
    }
    component Link: Piece {
        id: link
        color: root.linkColour
        font.weight: Font.Bold
        font.underline: true
        property var document
        function open() { LegalDocuments.showLegalDocument(root, link.document) }
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.focusable: true
        Accessible.onPressAction: open()
        Keys.onSpacePressed: open()
        Keys.onReturnPressed: open()
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: link.open()
        }
    }

    Row {
        id: line
        anchors.horizontalCenter: parent.horizontalCenter

        Piece { text: root.prefix + " " }
        Link {
            objectName: "termsLink"
            text: "Terms of Use"
            document: LegalDocuments.termsOfUse
        }
        Piece { text: " and " }
        Link {
            objectName: "privacyLink"
            text: "Privacy Policy"
            document: LegalDocuments.privacyPolicy
        }
        Piece { text: "." }
    }
}
