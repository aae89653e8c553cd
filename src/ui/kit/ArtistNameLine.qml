import QtQuick
import Tallowen.Kit

// The artist text under a song title. It leads to the artist page when the song has an artist id
// (and, for a Spotify song, while Spotify is linked); otherwise it is plain text. Only the text
// itself is the link, and a tap on it is the only action: whatever the line lies on (a row that
// plays, a block that opens the now-playing view) does not see that tap. As a link it is one for
// the keyboard (Tab, then Space, Return or Enter) and for screen readers too.
Text {
    id: root

    property string trackId
    property string artist
    property string artistId
    property string source
    readonly property bool isLink: Kit.isArtistLink(artistId, source, KitEnvironment.spotifyConnected)
    readonly property bool hovered: isLink && hover.hovered
    // The part of the line the link covers: the text as drawn, ellipsis included.
    readonly property alias linkArea: link

    text: artist
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: Text.NoWrap
    color: "#7E7A70"
    font.family: Themes.buildAppTheme().fontFamily
    font.pixelSize: 12
    font.underline: hovered

    function open() {
        if (root.isLink)
            KitEnvironment.openArtist(root.artistId, Kit.placeholderColorFor(root.trackId),
                                      Kit.transitionOriginOf(root), root.artist, root.source)
    }

    activeFocusOnTab: isLink
    Accessible.role: isLink ? Accessible.Link : Accessible.StaticText
    Accessible.name: artist
    Accessible.onPressAction: root.open()

    PressKeys {
        enabled: root.isLink
        onActivated: root.open()
    }

    FocusRing {
        control: root
        width: link.width + 2 * gap
        radius: 4
    }

    Item {
        id: link
        objectName: "artistLink"
        width: Math.min(root.contentWidth, root.width)
        height: root.height
        enabled: root.isLink

        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }

        TapHandler {
            acceptedButtons: Qt.LeftButton
            // Takes the press for itself, so nothing under the link acts on the same tap.
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.open()
        }
    }
}
