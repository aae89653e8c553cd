import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Artist

// The top of the artist page: the artist's cover (or a blurred picture, or the page's shade) drifting
// behind as the page scrolls, the badge, the name, the stats, Play, "Shuffle" and Follow, and the
// round picture when there is no cover. While loading it shows the entry's name and works already.
Item {
    id: root

    required property ArtistPageState page
    required property CollapsingHeaderState collapse
    property var onPlay: null
    property var onShuffle: null

    readonly property bool hasCover: page.cover !== ""
    readonly property string pictureAddress: page.pictureLarge !== "" ? page.pictureLarge : page.picture
    readonly property color shade: page.shade
    readonly property color accent: page.colour

    objectName: "artistHeader"
    height: 400

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 32
        color: root.shade
        antialiasing: true
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: frame.width; height: frame.height; radius: 32 }
        }

        // The background, larger than the box, moving down at a third of the scroll's pace.
        Item {
            id: backdrop
            objectName: "headerBackdrop"
            width: parent.width
            height: parent.height
            scale: 1.12
            transform: Translate { y: root.collapse.backgroundShift }

            Image {
                id: coverImage
                objectName: "headerCover"
                visible: root.hasCover && status === Image.Ready
                source: root.hasCover ? Kit.safeImageSource(root.page.cover) : ""
                sourceSize.width: 1600
                asynchronous: true
                smooth: true
                fillMode: Image.Stretch
                // Fills the box, centred across and a little above the middle down.
                readonly property real ratio: implicitHeight > 0 ? implicitWidth / implicitHeight : 1
                width: Math.max(backdrop.width, backdrop.height * ratio)
                height: width / ratio
                x: (backdrop.width - width) / 2
                y: (backdrop.height - height) * 0.35
            }
            BlurredCoverThumbnail {
                anchors.fill: parent
                visible: !root.hasCover && root.pictureAddress !== "" && KitEnvironment.quality !== KitEnvironment.Lite
                url: visible ? root.pictureAddress : ""
                backgroundColour: root.shade
            }
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Qt.rgba(root.shade.r, root.shade.g, root.shade.b, 0.94) }
                GradientStop { position: 0.55; color: Qt.rgba(root.shade.r, root.shade.g, root.shade.b, 0.60) }
                GradientStop { position: 1.0; color: Qt.rgba(root.shade.r, root.shade.g, root.shade.b, root.hasCover ? 0.15 : 0.35) }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.45; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(root.shade.r, root.shade.g, root.shade.b, 0.55) }
            }
        }

        // A soft glow of the page's colour in the top right corner, without a cover.
        RadialGradient {
            id: glow
            objectName: "headerGlow"
            visible: !root.hasCover
            width: 460
            height: 460
            x: frame.width - 460 + 40
            y: -30
            readonly property color centre: Qt.tint(root.accent, Qt.rgba(1, 1, 1, 0.2))
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(glow.centre.r, glow.centre.g, glow.centre.b, 0.55) }
                GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0) }
            }
        }
    }

    BackPill {
        x: 30
        y: 22
        onDark: true
        onBack: origin => AppStore.goBack(origin)
    }

    Row {
        id: bottomRow
        x: 30
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 34
        width: root.width - 30 - 44
        spacing: 0

        Column {
            id: lines
            width: bottomRow.width - (avatarSlot.visible ? avatarSlot.width : 0)
            anchors.bottom: parent.bottom
            spacing: 0

            ArtistHeaderEntrance {
                index: 0
                width: lines.width
                height: badge.height
                ArtistBadge {
                    id: badge
                    verified: root.page.verified
                }
            }
            Item { width: 1; height: 12 }
            ArtistHeaderEntrance {
                index: 1
                width: lines.width
                height: 78
                Text {
                    objectName: "artistName"
                    width: lines.width
                    height: 78
                    text: root.page.name
                    textFormat: Text.PlainText
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 68
                    font.weight: Font.Black
                    font.letterSpacing: -2.2
                    color: "#FFFFFF"
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    verticalAlignment: Text.AlignBottom
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Item { width: 1; height: 10; visible: statsLine.visible }
            ArtistHeaderEntrance {
                id: statsLine
                index: 2
                visible: root.page.stats.length > 0
                width: lines.width
                height: visible ? 20 : 0
                Text {
                    objectName: "artistStats"
                    width: lines.width
                    text: root.page.statsLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.82)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Item { width: 1; height: 22 }
            ArtistHeaderEntrance {
                index: 3
                width: lines.width
                height: pills.height
                Row {
                    id: pills
                    spacing: 12
                    ArtistHeaderPill {
                        objectName: "headerPlay"
                        icon: "play"
                        label: "Play"
                        primary: true
                        colour: root.accent
                        onTap: root.onPlay
                    }
                    ArtistHeaderPill {
                        objectName: "headerShuffle"
                        icon: "shuffle"
                        label: "Shuffle"
                        primary: false
                        colour: root.accent
                        onTap: root.onShuffle
                    }
                    FollowButton {
                        page: root.page
                    }
                }
            }
        }

        Item {
            id: avatarSlot
            visible: !root.hasCover
            width: 30 + 248
            height: 248
            anchors.bottom: parent.bottom

            ArtistAvatar {
                objectName: "artistAvatar"
                x: 30
                picture: root.pictureAddress
                colour: root.accent
                transform: Translate { y: root.collapse.foregroundShift }
            }
        }
    }
}
