import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Listening

// Recently played: the listening history, newest first, under a heading per day; a song heard
// several times a day stands once with its count. Every row plays the history's songs (each once)
// from its own; "Play all" plays them from the newest. While a private session is on, a banner
// says that nothing new is added, and offers to turn it off.
Item {
    id: page

    readonly property alias history: history

    objectName: "recentlyPlayedPage"

    RecentlyPlayedList { // qmllint disable type
        id: history
        store: AppStore
    }

    Column {
        id: head
        width: page.width - 36
        spacing: 0

        PageHeader {
            width: head.width
            title: "Recently played"

            TextAction {
                objectName: "openStats"
                text: "Your stats"
                glyph: "\u2581\u2583\u2586"
                onTapped: AppStore.showPage(AppNav.Stats, undefined)
            }
            Item { width: 8; height: 1; visible: playAll.visible }
            HoverScale {
                id: playAll
                objectName: "playAllRecent"
                visible: history.queue.length > 0
                width: playAllRow.implicitWidth + 32
                height: 36
                hoverScale: 1.04
                tappable: visible
                focusRingRadius: 18
                Accessible.name: "Play all"
                onTapped: history.playAll()

                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: playAll.hovered ? "#D99C40" : "#E2AB56"
                }
                Row {
                    id: playAllRow
                    anchors.centerIn: parent
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play"
                        size: 14
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Play all"
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                }
            }
        }

        Item {
            objectName: "privateBanner"
            width: head.width
            visible: AppStore.privateSession
            height: visible ? 12 + banner.height : 0
            Row {
                id: banner
                y: 12
                width: parent.width
                height: Math.max(34, bannerText.implicitHeight)
                spacing: 8
                ShellGlyphPainter {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    glyph: "eye-off"
                    colour: "#7E7A70"
                }
                Text {
                    id: bannerText
                    anchors.verticalCenter: parent.verticalCenter
                    width: banner.width - 16 - 16 - turnOff.width
                    text: "Private session is on: what you play now isn\u2019t added here."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#7E7A70"
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                TextAction {
                    id: turnOff
                    objectName: "turnOffPrivate"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Turn off"
                    onTapped: AppStore.privateSession = false
                }
            }
        }
    }

    Loader {
        active: history.count === 0
        anchors.top: head.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 36
        height: 260
        sourceComponent: EmptyState {
            objectName: "recentEmpty"
            icon: "\u21BA"
            message: "Songs you listen to show up here, newest first."
        }
    }

    ListView {
        id: list
        objectName: "recentList"
        visible: history.count > 0
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: history
        Accessible.role: Accessible.List
        Accessible.name: "Recently played"
        footer: Item { width: 1; height: 112 }

        delegate: Item {
            id: line
            required property string kind
            required property string heading
            required property bool first
            required property track track
            required property int count
            required property int queueIndex

            width: list.width - 36
            height: kind === "heading" ? (first ? 0 : 18) + headingText.height + 10 : row.height + 8

            Loader {
                id: headingText
                active: line.kind === "heading"
                y: line.first ? 0 : 18
                sourceComponent: Text {
                    text: line.heading
                    textFormat: Text.PlainText
                    color: "#7E7A70"
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 13
                    font.weight: Font.ExtraBold
                    font.letterSpacing: 0.3
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            Loader {
                id: row
                active: line.kind === "song"
                width: line.width - 44
                sourceComponent: TrackRow {
                    width: row.width
                    track: line.track
                    index: line.queueIndex
                    queue: history.queue
                    showCover: true
                }
            }
            Text {
                objectName: "repeatCount"
                visible: line.kind === "song" && line.count > 1
                x: line.width - 44
                width: 44
                height: row.height
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                text: "\u00D7" + line.count
                textFormat: Text.PlainText
                color: "#7E7A70"
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: "Played " + line.count + " times"
                Accessible.ignored: !visible
            }
        }
    }
}
