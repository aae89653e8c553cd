import QtQuick
import Tallowen.NowPlaying

// The bar's heart: filled pink when liked, an outline in the button's tone when not. A change
// springs the new heart in and shrinks the old one away.
PlayerBarButton {
    id: root

    property bool liked: false

    signal tapped()

    objectName: "playerLikeButton"
    width: 28
    height: 28
    hoverScale: 1.15
    onAction: root.tapped()
    Accessible.name: qsTr("Like")
    Accessible.checkable: true
    Accessible.checked: liked
    Accessible.onToggleAction: root.tapped()

    Repeater {
        model: [true, false]
        delegate: PlayerBarGlyphPainter {
            required property bool modelData
            objectName: modelData ? "heartFilled" : "heartOutline"
            anchors.centerIn: parent
            width: 21
            height: 21
            glyph: modelData ? "heart-filled" : "heart"
            colour: modelData ? "#F0567A" : root.tone
            readonly property bool current: modelData === root.liked
            visible: scale > 0.01
            scale: current ? 1 : 0

            Behavior on scale {
                NumberAnimation {
                    duration: 420
                    easing.type: current ? Easing.OutElastic : Easing.InCubic
                    easing.amplitude: 1
                    easing.period: 0.4
                }
            }
        }
    }
}
