import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// The songs of a release page, laid out at their full height inside the page's scroll. A playlist
// the user may edit with more than one song reorders by the rows' drag handles; its rows can be
// removed and collapse as they go.
Item {
    id: root

    property var songs: []
    property var keys: []
    property var removingIds: []
    property bool showCover: false
    property bool editable: false
    property bool reorderable: false
    // The page's scroll, which holds still while a row is dragged.
    property Flickable flickable: null

    // The drag under way: the row it lifted (-1 for none), where the lifted row's top is, and the
    // gap it would drop into.
    property int dragFrom: -1
    property real dragY: 0
    property real grabOffset: 0
    property int dropGap: -1
    readonly property real rowPitch: repeater.count > 0 && repeater.itemAt(0) ? repeater.itemAt(0).height + column.spacing : 64

    signal removeRequested(var track)
    signal dropped(int from, int gap)

    function gapAt(top) {
        return Math.max(0, Math.min(repeater.count, Math.floor((top + rowPitch / 2) / rowPitch)))
    }

    objectName: "releaseSongs"
    implicitHeight: column.height
    Accessible.role: Accessible.List
    Accessible.name: "Songs"

    Column {
        id: column
        width: root.width
        spacing: 4

    Repeater {
        id: repeater
        model: root.songs
        delegate: Item {
            id: slot
            required property var modelData
            required property int index
            readonly property bool lifted: root.dragFrom === index
            objectName: "songSlot_" + (root.keys[index] || index)
            width: root.width
            height: removal.height
            opacity: lifted ? 0.35 : 1

            Item {
                id: handle
                objectName: "dragHandle"
                visible: root.reorderable
                width: visible ? 30 : 0
                height: removal.height
                KitIcon {
                    anchors.centerIn: parent
                    name: "drag-indicator"
                    size: 18
                    color: "#7E7A70"
                    opacity: 0.5
                }
                Accessible.role: Accessible.Grip
                Accessible.name: "Move " + slot.modelData.title
                MouseArea {
                    anchors.fill: parent
                    enabled: root.reorderable
                    cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                    preventStealing: true
                    onPressed: mouse => {
                        root.grabOffset = mapToItem(slot, mouse.x, mouse.y).y
                        root.dragFrom = slot.index
                        root.dragY = slot.y
                        root.dropGap = slot.index
                        if (root.flickable)
                            root.flickable.interactive = false
                    }
                    onPositionChanged: mouse => {
                        if (!pressed || root.dragFrom < 0)
                            return
                        const top = mapToItem(root, mouse.x, mouse.y).y - root.grabOffset
                        root.dragY = Math.max(-root.rowPitch / 2, Math.min(root.height - root.rowPitch / 2, top))
                        root.dropGap = root.gapAt(root.dragY)
                    }
                    onReleased: root.endDrag(true)
                    onCanceled: root.endDrag(false)
                }
            }

            RowRemovalTransition {
                id: removal
                x: handle.width
                width: slot.width - handle.width
                removing: root.removingIds.indexOf(slot.modelData.id) >= 0
                TrackRow {
                    width: removal.width
                    track: slot.modelData
                    index: slot.index
                    queue: root.songs
                    showCover: root.showCover
                    onRemove: root.editable ? function() { root.removeRequested(slot.modelData) } : null
                }
            }
        }
    }
    }

    function endDrag(drop) {
        const from = root.dragFrom
        const gap = root.dropGap
        root.dragFrom = -1
        root.dropGap = -1
        if (root.flickable)
            root.flickable.interactive = true
        if (drop && from >= 0 && gap >= 0 && gap !== from && gap !== from + 1)
            root.dropped(from, gap)
    }

    // Where the lifted row would land.
    Rectangle {
        objectName: "dropMarker"
        visible: root.dragFrom >= 0 && root.dropGap !== root.dragFrom && root.dropGap !== root.dragFrom + 1
        x: 30
        y: root.dropGap * root.rowPitch - 3
        width: root.width - 30
        height: 2
        radius: 1
        color: "#E2AB56"
    }

    // The lifted row follows the pointer, drawn as it is (no shadow of its own).
    Loader {
        active: root.dragFrom >= 0
        x: 30
        y: root.dragY
        width: root.width - 30
        sourceComponent: TrackRow {
            objectName: "dragCopy"
            enabled: false
            width: root.width - 30
            track: root.songs[root.dragFrom]
            index: root.dragFrom
            showCover: root.showCover
            Accessible.ignored: true
        }
    }
}
