import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// The dialog of a legal document over the whole window: a black veil, and a cream card of at most
// 640 x 720 with the document in it. The veil, Escape and the close button close it; reading it
// accepts nothing.
FocusScope {
    id: root
    objectName: "legalDocumentDialog"

    property legalDocument document
    property bool closing: false
    readonly property alias view: view

    signal closed()

    function close() {
        if (closing)
            return
        closing = true
        card.opacity = 0
        barrier.opacity = 0
    }

    anchors.fill: parent
    z: 1000
    focus: true
    OverlayLayer.modal: true
    Keys.onEscapePressed: close()
    // The app's own shortcuts leave the keys to it, and Tab stays among its controls.
    Keys.onPressed: event => event.accepted = true
    FocusTrap {}

    Component.onCompleted: {
        barrier.opacity = 1
        card.opacity = 1
    }
    // The keys come here once it stands in the window's overlay layer.
    onParentChanged: if (parent) forceActiveFocus()

    Rectangle {
        id: barrier
        objectName: "legalBarrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        opacity: 0
        // A pointer's way out; the card's own "Close" button and Escape serve everyone else.
        Accessible.ignored: true
        Behavior on opacity { NumberAnimation { duration: KitEnvironment.reduceMotion ? 1 : 100 } }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: root.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: card
        objectName: "legalCard"
        anchors.centerIn: parent
        width: Math.min(640, root.width - 80)
        height: Math.min(720, root.height - 80)
        radius: 26
        color: "#FBF6EC"
        opacity: 0
        Behavior on opacity {
            NumberAnimation {
                duration: KitEnvironment.reduceMotion ? 1 : 100
                onRunningChanged: if (!running && root.closing) root.finish()
            }
        }

        // Clicks on the card stay on the card.
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

        LegalDocumentView {
            id: view
            anchors.fill: parent
            anchors.margins: 28
            document: root.document
            onCloseRequested: root.close()
        }
    }

    function finish() {
        closed()
        destroy()
    }
}
