import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.NowPlaying
import Tallowen.Shell

// The gallery (`--gallery`): the feed tiles over the app's own services, on a profile of the run's
// own, with the player bar showing what a tile plays; and the kit's components on every theme.
Rectangle {
    id: root

    property int tab: 0
    readonly property var tabs: ["Feed tiles", "Kit"]

    objectName: "galleryRoot"
    color: "#FBF7F1"

    KitFeed { store: AppStore }

    GalleryFeed {
        id: feed
        engine: AppStore.recommendations
    }

    Row {
        id: tabRow
        x: 32
        y: 16
        height: 36
        spacing: 10

        Repeater {
            model: root.tabs

            HoverScale {
                id: pill
                required property string modelData
                required property int index
                readonly property bool selected: root.tab === index
                width: label.implicitWidth + 32
                height: 36
                hoverScale: 1.04
                tappable: true
                activeFocusOnTab: true
                onTapped: root.tab = index
                Keys.onReturnPressed: root.tab = index
                Keys.onSpacePressed: root.tab = index
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: root.tab = index

                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: pill.selected ? "#292822" : (pill.hovered ? "#FFFFFF" : "#F1EADF")
                    border.width: pill.activeFocus ? 2 : 0
                    border.color: "#E2AB56"
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: pill.modelData
                        textFormat: Text.PlainText
                        color: pill.selected ? "#FFFFFF" : "#292822"
                        font.family: FeedRules.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }

    Text {
        objectName: "galleryStatus"
        anchors.left: tabRow.right
        anchors.leftMargin: 20
        anchors.verticalCenter: tabRow.verticalCenter
        visible: root.tab === 0
        text: feed.loading ? "Loading songs\u2026" : (feed.failure !== "" ? feed.failure : feed.songs.count + " songs from the feed")
        textFormat: Text.PlainText
        color: "#7E7A70"
        font.family: FeedRules.fontFamily
        font.pixelSize: 13
    }

    FeedGallery {
        y: 64
        width: root.width
        height: root.height - 64
        visible: root.tab === 0
        items: feed.songs
        bottomMargin: 100
    }

    Loader {
        y: 64
        width: root.width
        height: root.height - 64
        active: root.tab === 1
        sourceComponent: Gallery {}
    }

    PlayerBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: 800
        height: 68
        visible: root.tab === 0
    }

    ToastHost {}

    OverlayLayer {
        objectName: "overlayLayer"
        anchors.fill: parent
    }
}
