import QtQuick
import Tallowen.Kit
import Tallowen.Artist

// Follow or unfollow the artist; while followed, hovering offers "Unfollow". Works from the start,
// with the entry's id and name, while the page still loads.
HoverScale {
    id: root

    required property ArtistPageState page
    readonly property bool following: page.following
    readonly property bool offersUnfollow: following && hovered
    readonly property string label: offersUnfollow ? "Unfollow" : (following ? "Following" : "Follow")
    readonly property string glyph: offersUnfollow ? "person-remove" : (following ? "person-check" : "person-add")

    objectName: "follow-button"
    width: box.width
    height: box.height
    hoverScale: 1.05
    tappable: true
    focusRingRadius: 30
    Accessible.name: following ? "Following" : "Follow"
    Accessible.checkable: true
    Accessible.checked: following
    onTapped: page.toggleFollow()

    Rectangle {
        id: box
        width: face.width + 44
        height: face.height + 28
        radius: 30
        antialiasing: true
        color: Qt.rgba(1, 1, 1, root.following ? (root.hovered ? 0.30 : 0.22) : (root.hovered ? 0.26 : 0.16))
        border.width: root.following ? 1.6 : 1
        border.color: Qt.rgba(1, 1, 1, root.following ? 0.65 : 0.30)
        Behavior on color {
            ColorAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] }
        }
        Behavior on width {
            NumberAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] }
        }

        Row {
            id: face
            objectName: "followFace"
            anchors.centerIn: parent
            spacing: 8
            // A new face fades in from a little smaller whenever it changes.
            property string identity: root.following + "/" + root.offersUnfollow
            onIdentityChanged: if (!KitEnvironment.reduceMotion) swap.restart()

            ArtistIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.glyph
                size: 21
                color: "#FFFFFF"
            }
            Text {
                objectName: "followLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 15
                font.weight: Font.Black
                color: "#FFFFFF"
            }

            ParallelAnimation {
                id: swap
                NumberAnimation { target: face; property: "opacity"; from: 0; to: 1; duration: 200 }
                NumberAnimation { target: face; property: "scale"; from: 0.85; to: 1; duration: 200 }
            }
        }
    }
}
