import QtQuick
import Tallowen.Core
import Tallowen.Kit

// The artist under the big title. A link (underlined while hovered) when the song names its
// artist and that artist's page can open; a tap closes the overlay and opens the artist page.
Text {
    id: root

    property track track
    readonly property bool live: Kit.isArtistLink(track.artistId, track.source, KitEnvironment.spotifyConnected)

    objectName: "nowPlayingArtist"
    text: track.artist
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    font.pixelSize: 20
    font.weight: Font.Bold
    font.underline: live && hover.hovered

    activeFocusOnTab: live
    Accessible.role: live ? Accessible.Link : Accessible.StaticText
    Accessible.name: text
    Accessible.onPressAction: if (live) open()

    PressKeys {
        enabled: root.live
        onActivated: root.open()
    }

    FocusRing { radius: 4 }

    function open() {
        AppStore.closeNowPlaying()
        AppStore.openArtist(track.artistId, Kit.placeholderColorFor(track.id), Kit.transitionOriginOf(root),
                            track.artist, track.source)
    }

    HoverHandler {
        id: hover
        enabled: root.live
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        enabled: root.live
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.open()
    }
}
