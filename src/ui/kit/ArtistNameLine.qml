import QtQuick
import Tallowen.Kit

// The artist text under a song title. It leads to the artist page when the song has an artist id
// (and, for a Spotify song, while Spotify is linked); otherwise it is plain text.
Text {
    id: root

    property string trackId
    property string artist
    property string artistId
    property string source
    readonly property bool isLink: Kit.isArtistLink(artistId, source, KitEnvironment.spotifyConnected)
    readonly property bool hovered: isLink && hover.hovered

    text: artist
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: Text.NoWrap
    color: "#7E7A70"
    font.family: Themes.buildAppTheme().fontFamily
    font.pixelSize: 12
    font.underline: hovered

    HoverHandler {
        id: hover
        enabled: root.isLink
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        enabled: root.isLink
        acceptedButtons: Qt.LeftButton
        onTapped: KitEnvironment.openArtist(root.artistId, Kit.placeholderColorFor(root.trackId),
                                            Kit.transitionOriginOf(root), root.artist, root.source)
    }
}
