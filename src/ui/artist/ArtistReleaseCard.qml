import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// A release on a shelf: its cover with a soft shadow, its name and what it is. A tap opens it.
HoverScale {
    id: root

    property collection release
    readonly property real side: width > 0 ? width : 168

    width: 176
    height: side + 10 + 44
    hoverScale: 1.03
    tappable: true
    focusRingRadius: 18
    Accessible.name: release.name
    Accessible.description: ArtistRules.releaseSubtitle(release)
    onTapped: AppStore.openRelease(root.release, Kit.transitionOriginOf(root))

    TileShadow {
        width: root.side
        height: root.side
        blur: root.hovered ? 20 : 12
        offsetY: 6
        boxRadius: 18
        strength: root.hovered ? 0.20 : 0.10
        Behavior on strength { NumberAnimation { duration: 160 } }
    }
    CoverArt {
        item: ArtistRules.coverTrackOf(root.release)
        size: root.side
        cornerRadius: 18
    }
    Column {
        y: root.side + 10
        width: root.side
        spacing: 2
        Text {
            objectName: "releaseName"
            width: parent.width
            text: root.release.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
            color: "#292822"
        }
        Text {
            objectName: "releaseSubtitle"
            width: parent.width
            text: ArtistRules.releaseSubtitle(root.release)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 12
            color: "#7E7A70"
        }
    }
}
