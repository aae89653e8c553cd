import QtQuick
import Tallowen.Core
import Tallowen.Kit

// The heart of a chart card: outlined white while the song is not liked, filled pink once it is.
HoverScale {
    id: root

    property track track
    property real size: 27
    property real outlineOpacity: 0.85
    readonly property bool liked: AppStore.likedCount >= 0 && AppStore.isLiked(root.track)

    objectName: "chartLike"
    width: size
    height: size
    hoverScale: 1.15
    tappable: true
    onTapped: AppStore.toggleLike(root.track)
    Accessible.role: Accessible.CheckBox
    Accessible.name: "Like"
    Accessible.checkable: true
    Accessible.checked: root.liked
    Accessible.onToggleAction: AppStore.toggleLike(root.track)

    KitIcon {
        size: root.size
        name: root.liked ? "heart" : "heart-outline"
        color: root.liked ? "#FF8FA8" : Qt.rgba(1, 1, 1, root.outlineOpacity)
    }
}
