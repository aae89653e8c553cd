import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// One library entry of the rail: a 40 px picture square with a selection bar under it. Pointing at
// it unfolds a flyout card beside it in the app's overlay layer with the name, the subtitle
// and a play button; the card follows the square while the list scrolls.
//
// For the keyboard and screen readers the square is a button named by the title, with the subtitle
// as its description: Tab gives it the focus, which unfolds the flyout as pointing at it does, and
// a further Tab moves into the flyout's play button; Space, Return or Enter open the entry.
Item {
    id: root

    property SidebarModel model: null
    property string entryKey
    property string kind
    property string title
    property string subtitle
    property color accent
    property bool selected: false
    property bool hasMenu: false
    property collection collection
    property string collectionId
    property string artwork
    // The sidebar: its list, its scroll tracker and its menu signal.
    property var host: null
    // Where the list placed the tile's row; the cut-off test follows it.
    property real rowY: 0

    readonly property alias flyoutState: state
    readonly property alias flyout: card
    readonly property bool full: KitEnvironment.quality === KitEnvironment.Full

    width: 40
    height: 40

    signal menuRequested(collection collection, point position)

    SidebarFlyoutState {
        id: state
        scrollTracker: root.host ? root.host.scrollTracker : null
        cutOff: {
            const list = root.host ? root.host.list : null
            if (!list)
                return false
            list.contentY; list.height; root.rowY
            const top = root.mapToItem(list, 0, 0).y
            return top < -0.5 || top + root.height > list.height + 0.5
        }
        onScrollIntoViewRequested: if (root.host) root.host.bringIntoView(root)
    }

    function tapAction() {
        if (root.model)
            root.model.tap(root.entryKey, Kit.transitionOriginOf(root))
    }
    function menuAction(scenePosition) {
        if (!root.hasMenu)
            return
        state.closeNow()
        root.menuRequested(root.collection, scenePosition)
    }

    // The pointer or the keyboard focus keeps the flyout open, on the square or on the card.
    function updateHover() {
        state.squareHovered = squareHover.hovered || square.activeFocus
        state.flyoutHovered = cardHover.hovered || playButton.activeFocus
    }

    // The rail square.
    Item {
        id: square
        objectName: "sidebarTileSquare"
        anchors.fill: parent
        activeFocusOnTab: true
        onActiveFocusChanged: {
            if (activeFocus && root.host)
                root.host.bringIntoView(root)
            root.updateHover()
        }

        Accessible.role: Accessible.Button
        Accessible.name: root.title
        Accessible.description: root.subtitle
        Accessible.selected: root.selected
        Accessible.onPressAction: root.tapAction()

        PressKeys {
            onActivated: root.tapAction()
        }
        // Tab goes on into the open flyout's play button.
        Keys.onTabPressed: event => {
            if (state.overlayShown && playButton.visible) {
                playButton.forceActiveFocus(Qt.TabFocusReason)
                event.accepted = true
            } else {
                event.accepted = false
            }
        }

        FocusRing {
            radius: 17
        }

        SidebarTileArt {
            anchors.fill: parent
            kind: root.kind
            collectionId: root.collectionId
            artwork: root.artwork
            radius: 14
        }

        HoverHandler {
            id: squareHover
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: root.updateHover()
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.tapAction()
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint, button) => root.menuAction(eventPoint.scenePosition)
        }
    }

    // The selection bar under the square.
    Rectangle {
        objectName: "sidebarSelectionBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.bottom
        anchors.topMargin: 1
        height: 3
        radius: 1.5
        width: root.selected ? 22 : 0
        color: "#3A2F24"
        Behavior on width {
            NumberAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1] }
        }
    }

    function easeOutCubic(x) { return 1 - Math.pow(1 - x, 3) }
    function easeOutBack(x) {
        const c1 = 1.70158
        const c3 = c1 + 1
        return 1 + c3 * Math.pow(x - 1, 3) + c1 * Math.pow(x - 1, 2)
    }
    function stretch(from, to) { return Math.max(0, Math.min(1, (state.progress - from) / (to - from))) }

    // The flyout card, in the overlay layer over every page.
    Item {
        id: card
        objectName: "sidebarFlyout"
        parent: root.Window.window ? Kit.overlayLayerOf(root) : root
        visible: state.overlayShown
        z: 999999

        readonly property real e: state.expansion
        readonly property point anchorPoint: {
            const list = root.host ? root.host.list : null
            if (list) { list.contentY; list.height; root.rowY }
            if (!parent) return Qt.point(0, 0)
            return root.mapToItem(parent, 0, 0)
        }
        width: 40 + (248 - 40) * e
        height: 40 + (64 - 40) * Math.min(e, 1.06)
        x: anchorPoint.x
        y: anchorPoint.y + root.height / 2 - height / 2
        scale: cardPress.pressed ? 0.97 : 1
        transformOrigin: Item.Left
        Behavior on scale { NumberAnimation { duration: 120 } }

        // The glow in the accent colour grows with the card.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -6 * card.e
            radius: 14 + 8 * card.e + 6 * card.e
            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.28 * Math.min(1, card.e))
        }

        Rectangle {
            id: face
            objectName: "sidebarFlyoutFace"
            anchors.fill: parent
            radius: 14 + 8 * card.e
            color: "transparent"
            clip: true
            // For screen readers the card is the entry again (its play button lies beside it).
            Accessible.role: Accessible.Button
            Accessible.name: root.title
            Accessible.description: root.subtitle
            Accessible.onPressAction: {
                state.closeNow()
                root.tapAction()
            }

            SidebarTileArt {
                anchors.fill: parent
                kind: root.kind
                collectionId: root.collectionId
                artwork: root.artwork
                radius: face.radius / scale
                transformOrigin: Item.Center
                scale: root.full ? 1.22 - 0.22 * Math.min(1, card.e) : 1
            }

            // A light sweep crosses the picture while the card opens (full mode only).
            Rectangle {
                visible: root.full && state.opening && state.progress < 1
                width: 60
                height: parent.height * 2
                rotation: 20
                y: -parent.height / 2
                x: -80 + (parent.width + 160) * state.progress
                opacity: 0.35
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: "white" }
                    GradientStop { position: 1; color: "transparent" }
                }
            }

            // Keeps the text readable over any picture.
            Rectangle {
                anchors.fill: parent
                radius: face.radius
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.62) }
                    GradientStop { position: 0.75; color: Qt.rgba(0, 0, 0, 0.1) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }

            Column {
                readonly property real shown: root.easeOutCubic(root.stretch(0.38, 1))
                anchors.verticalCenter: parent.verticalCenter
                x: 16 - 14 * (1 - shown)
                width: parent.width - 16 - 56
                opacity: shown
                spacing: 2

                Text {
                    objectName: "sidebarFlyoutTitle"
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "sidebarFlyoutSubtitle"
                    width: parent.width
                    text: root.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Qt.rgba(1, 1, 1, 0.78)
                    font.pixelSize: 12
                }
            }
        }

        HoverHandler {
            id: cardHover
            onHoveredChanged: root.updateHover()
        }
        TapHandler {
            id: cardPress
            acceptedButtons: Qt.LeftButton
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: {
                state.closeNow()
                root.tapAction()
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint, button) => root.menuAction(eventPoint.scenePosition)
        }
        WheelHandler {
            onWheel: event => {
                if (root.host)
                    root.host.scrollBy(-event.angleDelta.y / 120 * 48)
            }
        }

        SidebarPlayButton {
            id: playButton
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            model: root.model
            entryKey: root.entryKey
            readonly property real pop: root.easeOutBack(root.stretch(0.5, 1))
            scale: pop
            opacity: Math.min(1, pop)
            // In the tree as soon as the card shows, so Tab can reach it while it pops in.
            visible: state.overlayShown
            Accessible.name: qsTr("Play %1").arg(root.title)
            onActiveFocusChanged: root.updateHover()
            // From the play button Tab goes on to what follows the square, Shift+Tab back to it.
            Keys.onTabPressed: event => {
                const next = square.nextItemInFocusChain(true)
                if (next)
                    next.forceActiveFocus(Qt.TabFocusReason)
            }
            Keys.onBacktabPressed: event => square.forceActiveFocus(Qt.BacktabFocusReason)
        }
    }
}
