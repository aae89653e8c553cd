import QtQuick
import Tallowen.Kit

// The picture of a sidebar tile, in the rail square and filling its flyout: a gradient with an
// icon, or the collection's art. Reads its own width to follow the flyout as it widens.
Item {
    id: root

    property string kind
    property string collectionId
    property string artwork
    property real radius: 14

    // 0 in the rail square (40 px), 1 in the open flyout (248 px).
    readonly property real widening: Math.max(0, Math.min(1, (width - 40) / 208))
    readonly property var gradients: ({
        "liked": ["#F06EA9", "#A77BCA"],
        "recent": ["#5B8DEF", "#8A63D2"],
        "folder": ["#F5B942", "#EE7B30"]
    })
    readonly property var icons: ({ "liked": "heart", "recent": "history", "folder": "folder" })

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        visible: root.gradients[root.kind] !== undefined
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.gradients[root.kind] ? root.gradients[root.kind][0] : "transparent" }
            GradientStop { position: 1; color: root.gradients[root.kind] ? root.gradients[root.kind][1] : "transparent" }
        }

        // The heart grows, moves to the right edge and fades as the card widens.
        KitIcon {
            readonly property real grown: root.kind === "liked" ? 19 + (46 - 19) * root.widening : 19
            name: root.icons[root.kind] ?? ""
            size: grown
            color: "white"
            opacity: root.kind === "liked" ? 1 - 0.78 * root.widening : 1
            x: root.kind === "liked"
               ? (root.width - size) / 2 + root.widening * ((root.width - size - 14) - (root.width - size) / 2)
               : (root.width - size) / 2
            y: (root.height - size) / 2
        }
    }

    SidebarCollectionArt {
        anchors.fill: parent
        visible: root.kind === "playlist" || root.kind === "album"
        collectionId: root.collectionId
        artwork: root.artwork
        radius: root.radius
    }
}
