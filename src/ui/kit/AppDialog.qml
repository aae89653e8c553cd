import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// The general card dialog: a cream card over a lightly darkened window, growing in with a slight
// overshoot. The content comes from `builder` (or the file `builderUrl`), is given this dialog as
// `dialog` when it has such a property, and closes it with dialog.close(). A content with a
// `title` property names the dialog for screen readers. While it shows, Tab and Shift+Tab go
// round the dialog's own controls only.
Item {
    id: root

    property Component builder: null
    property url builderUrl
    property var builderProperties: ({})
    // A sentence the content may show after a failed step.
    property string failure
    property real openScaleFrom: 0.9
    property int openDuration: 340
    property bool clipContent: true
    property real fixedWidth: -1
    property real contentLeft: 0
    property real contentRight: 0
    property real contentTop: 0
    property real contentBottom: 0

    readonly property int duration: KitEnvironment.reduceMotion ? 1 : openDuration
    readonly property bool opened: progress === 1 && !closing
    readonly property alias card: card
    readonly property alias loader: loader
    property real progress: 0
    property bool closing: false

    signal closed()

    function close() {
        if (closing)
            return
        closing = true
        progress = 0
    }
    // The content again from its builder.
    function rebuild() {
        loader.active = false
        loader.active = true
    }

    anchors.fill: parent
    z: 1000
    focus: true
    // It stands over the app: the app's shortcuts leave the keys to it.
    OverlayLayer.modal: true

    Keys.onEscapePressed: close()
    FocusTrap {}

    Accessible.role: Accessible.Dialog
    Accessible.name: loader.item && loader.item.title !== undefined ? loader.item.title : "" // qmllint disable type

    Behavior on progress {
        NumberAnimation {
            id: motion
            duration: root.duration
            easing.type: Easing.Linear
            onRunningChanged: if (!running && root.closing) root.finish()
        }
    }

    function finish() {
        closed()
        destroy()
    }

    Component.onCompleted: progress = 1

    Rectangle {
        id: barrier
        objectName: "dialogBarrier"
        anchors.fill: parent
        color: Qt.rgba(0x3A / 255, 0x2A / 255, 0x1C / 255, 0.18)
        opacity: easing.outCurve(root.progress)
        Accessible.role: Accessible.Button
        Accessible.name: "Close"
        Accessible.onPressAction: root.close()

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: root.close()
            onWheel: wheel.accepted = true
        }
    }

    QtObject {
        id: easing
        // Ease-out, both ways.
        function outCurve(t) { return bezier(0, 0, 0.58, 1, t) }
        // Cubic Bézier y(x) with end points (0,0) and (1,1).
        function bezier(x1, y1, x2, y2, x) {
            if (x <= 0) return 0
            if (x >= 1) return 1
            let lo = 0, hi = 1, t = x
            for (let i = 0; i < 30; ++i) {
                t = (lo + hi) / 2
                const u = 1 - t
                const cx = 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t
                if (cx < x) lo = t; else hi = t
            }
            const u = 1 - t
            return 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t
        }
        function scaleCurve(t) {
            // Ease-out-back while opening; ease-in cubic while closing (the same direction of
            // travel, run from the end).
            return root.closing ? bezier(0.55, 0.055, 0.675, 0.19, t) : bezier(0.175, 0.885, 0.32, 1.275, t)
        }
    }

    RectangularGlow {
        anchors.fill: card
        anchors.topMargin: 20
        anchors.bottomMargin: -20
        glowRadius: 25
        spread: 0
        cornerRadius: card.radius + glowRadius
        color: Qt.rgba(0.16, 0.1, 0.05, 0.18)
        opacity: card.opacity
        scale: card.scale
    }

    Rectangle {
        id: card
        objectName: "dialogCard"
        anchors.centerIn: parent
        width: root.fixedWidth > 0 ? root.fixedWidth : loader.width + root.contentLeft + root.contentRight
        height: loader.height + root.contentTop + root.contentBottom
        radius: 28
        color: "#FBF6EC"
        border.color: Qt.rgba(1, 1, 1, 0.7)
        border.width: 1
        clip: root.clipContent
        transformOrigin: Item.Center
        opacity: easing.outCurve(root.progress)
        scale: root.openScaleFrom + (1 - root.openScaleFrom) * easing.scaleCurve(root.progress)

        // Clicks on the card stay on the card.
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

        Loader {
            id: loader
            x: root.contentLeft
            y: root.contentTop
            width: root.fixedWidth > 0 ? root.fixedWidth - root.contentLeft - root.contentRight : implicitWidth
            height: implicitHeight
            sourceComponent: root.builder
            source: root.builder ? "" : root.builderUrl
            onLoaded: {
                for (const key in root.builderProperties)
                    item[key] = root.builderProperties[key]
                if (item.hasOwnProperty("dialog"))
                    item.dialog = root
            }
        }
    }
}
