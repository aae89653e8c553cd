import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The ground of the card-like tiles: a diagonal gradient in the song's colour, the blurred cover
// (not in lite mode), the song's generated rings and bars (livelier while hovered), then the
// content. Cut to its box.
Item {
    id: root

    property track track
    property int shape: SectionArtPainter.Card
    property bool hovered: false
    default property alias content: holder.data

    readonly property color trackColour: Kit.placeholderColorFor(track.id)
    readonly property bool coverShown: KitEnvironment.quality !== KitEnvironment.Lite && track.artwork !== ""
    property real progress: hovered ? 1 : 0

    clip: true

    Behavior on progress {
        enabled: !KitEnvironment.reduceMotion
        OvershootAnimation {
            duration: 460
        }
    }

    LinearGradient {
        anchors.fill: parent
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: FeedRules.towardBlack(root.trackColour, 0.18) }
            GradientStop { position: 1; color: FeedRules.towardBlack(root.trackColour, 0.55) }
        }
    }

    BlurredCoverThumbnail {
        objectName: "backdropCover"
        anchors.fill: parent
        visible: root.coverShown
        url: root.coverShown ? root.track.artwork : ""
        backgroundColour: "transparent"
        tintColour: {
            const tint = FeedRules.towardBlack(root.trackColour, 0.62)
            return Qt.rgba(tint.r, tint.g, tint.b, 0.58)
        }
    }

    SectionArtPainter {
        anchors.fill: parent
        seed: Kit.artSeed(root.track.id) // qmllint disable type
        shape: root.shape
        intensity: Math.max(0, root.progress)
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
