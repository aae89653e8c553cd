import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// A song of a page's list as a pressable tile; its face is the content, which reads `hovered`,
// `current`, `playing` and the texts below. A tap, Enter or Space plays the page's whole list from
// this song, or pauses and resumes it when it is the current song; a right click, the menu key or
// Shift+F10 opens the song menu. An index outside the list leaves the tile out.
Item {
    id: root

    property FeedList items: null
    property int index: 0
    property real hoverScale: 1
    property bool offerNotInterested: true
    property PlayerInterface player: AppStore.player
    // The corners of the focus ring, like the face's.
    property real focusRadius: 16
    default property alias face: press.content

    readonly property alias tileState: tile
    // The song of the tile: items[index].
    readonly property track song: tile.track
    readonly property bool hasSong: tile.valid
    readonly property bool hovered: press.hovered
    readonly property bool current: tile.current
    readonly property bool playing: tile.playing
    readonly property string title: tile.title
    readonly property string timeText: tile.timeText
    readonly property bool hasLabel: tile.hasLabel
    readonly property int rank: tile.rank
    readonly property color trackColour: Kit.placeholderColorFor(song.id)
    readonly property color accentColour: FeedRules.towardBlack(trackColour, 0.55)
    readonly property bool lite: KitEnvironment.quality === KitEnvironment.Lite
    readonly property bool full: KitEnvironment.quality === KitEnvironment.Full

    function activate() {
        tile.activate()
    }
    // The song menu at a point of the tile.
    function openMenu(x, y) {
        if (!hasSong)
            return null
        const global = root.mapToGlobal(x, y)
        return KitTracks.showTrackMenu(root, tile.track, global, { allowNotInterested: root.offerNotInterested })
    }

    objectName: "feedTile"
    visible: hasSong
    activeFocusOnTab: hasSong

    Accessible.role: Accessible.Button
    Accessible.name: tile.accessibleName
    Accessible.description: tile.accessibleDescription
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.onPressAction: root.activate()

    Keys.onPressed: (event) => {
        const menu = event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (!event.isAutoRepeat)
                root.activate()
            event.accepted = true
        } else if (menu) {
            root.openMenu(root.width / 2, root.height / 2)
            event.accepted = true
        }
    }

    FeedTileState {
        id: tile
        player: root.player
        items: root.items
        index: root.index
    }

    HoverScale {
        id: press
        // The tile is the control: this only draws the hover and takes the pointer.
        activeFocusOnTab: false
        Accessible.ignored: true
        // Sized outright, never by its content: faces anchor to its edges.
        width: root.width
        height: root.height
        hoverScale: root.hoverScale
        tappable: root.hasSong
        onTapped: root.activate()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => root.openMenu(eventPoint.position.x, eventPoint.position.y)
    }

    // Where the keyboard is.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -3
        visible: root.activeFocus
        radius: root.focusRadius + 3
        color: "transparent"
        border.color: "#E2AB56"
        border.width: 2
    }
}
