import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The "Lyrics" side of the now-playing overlay for one song: it asks the lyrics service once and
// shows a loading placeholder, a message ("No lyrics for this song", "Instrumental", or a failed
// lookup with a retry), the untimed lines, or the karaoke stage of timed lyrics. A change of view
// cross-fades over 380 ms; a new song's view is a new view even when both are timed.
Item {
    id: root

    property track track
    property color accent: "#E2AB56"
    property PlayerInterface player: AppStore.player
    property LyricsService service: AppStore.lyrics
    readonly property alias panel: panel
    property FadingView currentView: null

    objectName: "lyricsPanel"
    clip: true

    Accessible.role: Accessible.Pane
    Accessible.name: "Lyrics"

    LyricsPanelModel {
        id: panel
        service: root.service
        player: root.player
        track: root.track
        onChanged: root.showView()
    }

    Component.onCompleted: showView()

    readonly property int fadeMs: KitEnvironment.reduceMotion ? 1 : 380

    function showView() {
        if (currentView && currentView.viewKey === panel.viewKey)
            return
        if (currentView)
            currentView.leave()
        const component = panel.state === LyricsPanelModel.Loading ? loadingView
            : panel.state === LyricsPanelModel.Plain ? plainView
            : panel.state === LyricsPanelModel.Synced ? stageView
            : messageView
        currentView = component.createObject(holder, { viewKey: panel.viewKey }) as FadingView
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.bottomMargin: credit.visible ? credit.height + 12 : 0
    }

    Text {
        id: credit
        objectName: "lyricsCredit"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        visible: panel.state === LyricsPanelModel.Plain || panel.state === LyricsPanelModel.Synced
        text: "Lyrics from LRCLIB"
        color: "#66FFFFFF"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // One view of the panel: it fades in on the ease-out cubic curve and, when a newer one takes
    // its place, fades out linearly and goes.
    component FadingView: Item {
        id: view
        property string viewKey
        property bool leaving: false
        anchors.fill: parent
        opacity: 0

        function leave() {
            leaving = true
            fadeIn.stop()
            fadeOut.from = opacity
            fadeOut.start()
        }

        NumberAnimation {
            id: fadeIn
            target: view
            property: "opacity"
            from: 0
            to: 1
            duration: root.fadeMs
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
        NumberAnimation {
            id: fadeOut
            target: view
            property: "opacity"
            to: 0
            duration: root.fadeMs
            onFinished: view.destroy()
        }
        Component.onCompleted: fadeIn.start()
    }

    Component {
        id: loadingView
        FadingView {
            LyricsLoadingPlaceholder { anchors.fill: parent }
        }
    }

    Component {
        id: messageView
        FadingView {
            LyricsMessage {
                anchors.fill: parent
                icon: panel.state === LyricsPanelModel.Instrumental ? "music-note" : "lyrics"
                message: panel.message
                retryable: panel.state === LyricsPanelModel.Failed
                onRetry: panel.retry()
            }
        }
    }

    Component {
        id: plainView
        FadingView {
            PlainLyricsView {
                anchors.fill: parent
                lines: panel.plainLines
                fontSize: panel.plainFontSize(root.Window.height > 0 ? root.Window.height : 800)
            }
        }
    }

    Component {
        id: stageView
        FadingView {
            SyncedLyricsView {
                anchors.fill: parent
                lyrics: panel.lyrics
                accent: root.accent
                player: root.player
            }
        }
    }
}
