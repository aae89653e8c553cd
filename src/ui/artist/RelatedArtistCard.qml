import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// A "Fans also like" suggestion: a round picture in a ring that takes the page's colour on hover,
// the name and "Artist". A tap opens the artist (looking a named-only suggestion up first, with a
// ring over the picture meanwhile).
HoverScale {
    id: root

    property var suggestion: ({})
    property color colour: "#E2AB56"
    readonly property string name: suggestion.name || ""
    readonly property string picture: suggestion.picture || ""
    readonly property color fill: Kit.placeholderColorFor(name)
    readonly property bool busy: opener.busy
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    width: 176
    height: 196
    hoverScale: 1.05
    tappable: !busy
    focusRingRadius: 20
    Accessible.name: name
    Accessible.description: "Artist"
    onTapped: opener.open(root.name, root.suggestion.id || "", root.suggestion.source || "", root.fill,
                          Kit.transitionOriginOf(root))

    RelatedArtistOpener {
        id: opener
        store: AppStore
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        Item {
            width: 140
            height: 140
            anchors.horizontalCenter: parent.horizontalCenter

            TileShadow {
                anchors.fill: ring
                blur: root.hovered ? 24 : 12
                offsetY: 8
                boxRadius: 70
                color: root.hovered ? Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.40)
                                    : Qt.rgba(0x6B / 255, 0x4E / 255, 0x2E / 255, 0.12)
            }
            Rectangle {
                id: ring
                anchors.fill: parent
                radius: 70
                antialiasing: true
                color: root.hovered ? Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.9) : Qt.rgba(1, 1, 1, 0.8)
                Behavior on color { ColorAnimation { duration: 220 } }

                Rectangle {
                    id: disc
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: width / 2
                    color: root.fill
                    antialiasing: true
                    layer.enabled: true
                    layer.effect: OpacityMask {
                        maskSource: Rectangle { width: disc.width; height: disc.height; radius: disc.width / 2 }
                    }

                    Image {
                        id: image
                        anchors.fill: parent
                        visible: status === Image.Ready
                        source: CoverImages.coverSource(root.picture, 150, root.pixelRatio)
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                    ArtistIcon {
                        anchors.centerIn: parent
                        visible: root.picture === ""
                        name: "person"
                        size: 56
                        color: "#FFFFFF"
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: root.busy
                        color: Qt.rgba(0, 0, 0, 0.4)
                        BusySpinner {
                            anchors.centerIn: parent
                            size: 26
                            colour: "#FFFFFF"
                            strokeWidth: 2
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 12 }
        Text {
            objectName: "relatedName"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 176
            horizontalAlignment: Text.AlignHCenter
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
            color: "#292822"
        }
        Item { width: 1; height: 2 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Artist"
            textFormat: Text.PlainText
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 12
            color: "#7E7A70"
        }
    }
}
