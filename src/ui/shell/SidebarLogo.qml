import QtQuick
import QtQuick.Controls
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// The logo at the top of the rail. Pointing at it unfolds a card with the wordmark, letter by
// letter, and "Go to Explore" over a moving wave; a tap opens Explore.
Item {
    id: root
    objectName: "sidebarLogo"

    readonly property alias flyoutState: state
    readonly property alias flyout: card
    readonly property alias underline: underline
    readonly property bool full: KitEnvironment.quality === KitEnvironment.Full
    readonly property string wordmark: "tallowen"

    width: 38
    height: 38

    // For the keyboard and screen readers the logo is the button to Explore.
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Go to Explore")
    Accessible.onPressAction: root.open()

    PressKeys {
        onActivated: root.open()
    }

    FocusRing {
        radius: 12
    }

    SidebarFlyoutState {
        id: state
        openDuration: 260
        closeDuration: 900
        // Opening starts the underline unless it already runs; hiding stops it.
        onOverlayShownChanged: overlayShown ? underline.start() : underline.stop()
    }

    LoopAnimation {
        id: underline
        period: 1600
    }

    function open() {
        state.closeNow()
        underline.stop()
        AppStore.showPage(AppNav.Explore, Kit.transitionOriginOf(root))
    }

    function easeOutBack(x) {
        const c1 = 1.70158
        const c3 = c1 + 1
        return 1 + c3 * Math.pow(x - 1, 3) + c1 * Math.pow(x - 1, 2)
    }
    function stretch(from, to) { return Math.max(0, Math.min(1, (state.progress - from) / (to - from))) }

    LogoMark {
        anchors.centerIn: parent
        size: 38
        visible: !state.overlayShown
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: state.squareHovered = hovered
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.open()
    }

    Item {
        id: card
        objectName: "sidebarLogoFlyout"
        parent: root.Window.window ? Kit.overlayLayerOf(root) : root
        visible: state.overlayShown
        z: 999999

        readonly property point anchorPoint: parent ? root.mapToItem(parent, 0, 0) : Qt.point(0, 0)
        x: anchorPoint.x - 13
        y: anchorPoint.y + root.height / 2 - height / 2
        width: 64 + (236 - 64) * root.easeOutBack(root.stretch(0, 0.45))
        height: 64

        Rectangle {
            id: face
            anchors.fill: parent
            radius: 22
            color: "#FFFEFA"
            opacity: root.stretch(0, 0.3)
            border.color: Qt.rgba(1, 1, 1, 0.9)
            clip: true

            // The light sweep after 35 % (full mode only).
            Rectangle {
                visible: root.full && state.progress > 0.35 && state.progress < 1
                width: 50
                height: parent.height * 2
                rotation: 20
                y: -parent.height / 2
                x: -70 + (parent.width + 140) * root.stretch(0.35, 1)
                opacity: 0.5
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: "#FFF6E4" }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }

        LogoMark {
            x: 13
            anchors.verticalCenter: parent.verticalCenter
            size: 38
            scale: 1 + 0.12 * state.expansion
            rotation: 0.14 * state.expansion * 180 / Math.PI
        }

        Column {
            x: 13 + 38 + 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Row {
                objectName: "sidebarWordmark"
                Repeater {
                    model: root.wordmark.length
                    delegate: Text {
                        required property int index
                        readonly property real v: root.easeOutBack(root.stretch(0.22 + 0.045 * index, 0.5 + 0.045 * index))
                        text: root.wordmark[index]
                        textFormat: Text.PlainText
                        font.pixelSize: 21
                        font.weight: Font.Black
                        color: "#2B2620"
                        opacity: Math.max(0, Math.min(1, v))
                        transform: [
                            Translate { y: 14 * (1 - v) },
                            Rotation { angle: 0.3 * (1 - v) * 180 / Math.PI; origin.x: 0; origin.y: 20 }
                        ]
                    }
                }
            }

            // "Go to Explore" with its moving underline.
            Column {
                id: hint
                readonly property real v: root.stretch(0.6, 0.9)
                opacity: v

                Text {
                    objectName: "sidebarLogoHint"
                    text: qsTr("Go to Explore")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    font.letterSpacing: 0.2
                    color: "#7E7A70"
                    opacity: 0.9
                }
                SidebarWavePainter {
                    objectName: "sidebarLogoUnderline"
                    width: 46
                    height: 10
                    phase: underline.phase
                    amplitude: Math.max(0, Math.min(1, (hint.v - 0.55) / 0.4))
                }
            }
        }

        HoverHandler {
            onHoveredChanged: state.flyoutHovered = hovered
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.open()
        }
    }
}
