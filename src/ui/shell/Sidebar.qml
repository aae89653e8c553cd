import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// The narrow rail at the left edge of the shell: the logo (to Explore), the library as a column
// of picture tiles, and the Settings button. It keeps no state beyond hover and motion; every
// action goes to the store, the player or the library screens.
Item {
    id: sidebar
    objectName: "sidebar"

    implicitWidth: 72

    readonly property bool lite: KitEnvironment.quality === KitEnvironment.Lite
    readonly property alias entries: entries
    readonly property alias scrollTracker: scrollTracker
    readonly property alias list: list
    readonly property alias rail: rail

    // For the library screens: New playlist, and the menu of a playlist or album at the pointer
    // (window coordinates).
    signal newPlaylistRequested()
    signal libraryItemMenuRequested(collection collection, point position)

    SidebarModel { // qmllint disable type
        id: entries
        store: AppStore
        onNewPlaylistRequested: sidebar.newPlaylistRequested()
    }

    SidebarScrollTracker {
        id: scrollTracker
    }

    // Scrolls the list just enough to show the item fully.
    function bringIntoView(item) {
        const top = item.mapToItem(list, 0, 0).y
        let target = list.contentY
        if (top < 0)
            target += top
        else if (top + item.height > list.height)
            target += top + item.height - list.height
        scrollAnimation.stop()
        scrollAnimation.to = Math.max(list.originY - list.topMargin,
                                      Math.min(target, list.originY + list.contentHeight + list.bottomMargin - list.height))
        scrollAnimation.start()
    }
    function scrollBy(delta) {
        const lowest = list.originY - list.topMargin
        const highest = Math.max(lowest, list.originY + list.contentHeight + list.bottomMargin - list.height)
        list.contentY = Math.max(lowest, Math.min(highest, list.contentY + delta))
    }

    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        duration: 220
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
    }

    GlassPanel {
        id: rail
        objectName: "sidebarRail"
        x: 12
        y: 14
        width: 60
        height: Math.max(0, sidebar.height - 28)
        cornerRadius: 30
        fillOpacity: 0.45
        frosted: !sidebar.lite

        SidebarLogo {
            id: logo
            anchors.top: parent.top
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
        }

        Rectangle {
            id: divider
            anchors.top: logo.bottom
            anchors.topMargin: 10
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 1
            color: Qt.rgba(0.23, 0.18, 0.14, 0.18)
        }

        ListView {
            id: list
            objectName: "sidebarList"
            anchors.top: divider.bottom
            anchors.topMargin: 10
            anchors.bottom: settings.top
            anchors.bottomMargin: 16
            width: parent.width
            clip: true
            topMargin: 4
            bottomMargin: 4
            // Dragging works with every pointer kind; the list stops at its ends without overshoot.
            boundsBehavior: Flickable.StopAtBounds
            interactive: true
            model: entries
            // Its rows are the tiles and buttons themselves.
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Library")
            onContentYChanged: scrollTracker.noteScrolled()

            delegate: Item {
                id: row

                required property string kind
                required property string entryKey
                required property string title
                required property string subtitle
                required property color accent
                required property bool selected
                required property collection collection
                required property string collectionId
                required property string artwork
                required property bool hasMenu

                readonly property bool isTile: kind === "liked" || kind === "recent" || kind === "folder"
                                               || kind === "playlist" || kind === "album"
                objectName: "sidebarRow_" + entryKey
                width: ListView.view ? ListView.view.width : 60
                height: 50

                Loader {
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    sourceComponent: row.isTile ? tileComponent : row.kind === "placeholder" ? placeholderComponent
                                                                                           : buttonComponent
                }

                Component {
                    id: tileComponent
                    SidebarTile {
                        objectName: "sidebarTile_" + row.entryKey
                        host: sidebar
                        rowY: row.y
                        model: entries
                        entryKey: row.entryKey
                        kind: row.kind
                        title: row.title
                        subtitle: row.subtitle
                        accent: row.accent
                        selected: row.selected
                        hasMenu: row.hasMenu
                        collection: row.collection
                        collectionId: row.collectionId
                        artwork: row.artwork
                        onMenuRequested: (collection, position) => sidebar.libraryItemMenuRequested(collection, position)
                    }
                }
                Component {
                    id: buttonComponent
                    SidebarActionButton {
                        objectName: "sidebarButton_" + row.entryKey
                        label: row.title
                        icon: row.kind === "library" ? "library" : "plus"
                        strong: row.kind === "library" && row.selected
                        rail: sidebar.rail
                        onTapped: origin => entries.tap(row.entryKey, origin)
                    }
                }
                Component {
                    id: placeholderComponent
                    Rectangle {
                        objectName: "sidebarPlaceholder"
                        radius: 14
                        color: Qt.rgba(1, 1, 1, 0.35)
                    }
                }
            }
        }

        SidebarSettingsButton {
            id: settings
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            anchors.horizontalCenter: parent.horizontalCenter
            rail: sidebar.rail
        }
    }
}
