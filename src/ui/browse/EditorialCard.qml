import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// One card of the fresh-drops strip: a new release over its blurred cover (its title, artist and
// chart line, its cover with a play button), or a quotation about music; the dots under it choose
// a card. A release card opens its page.
Item {
    id: root

    required property FreshDropsTickerState ticker
    required property var drop
    required property int cardIndex
    readonly property bool rich: KitEnvironment.quality !== KitEnvironment.Lite
    readonly property bool openable: ticker.openable(cardIndex)
    readonly property bool hasArt: !drop.isQuote && /^https?:/.test(drop.art)

    objectName: "editorialCard"

    Accessible.role: openable ? Accessible.Button : Accessible.StaticText
    Accessible.name: drop.isQuote ? "“" + drop.title + "” — " + drop.artist : drop.title + ", " + drop.artist
    Accessible.description: ticker.eyebrow(cardIndex)
    Accessible.onPressAction: if (root.openable) root.open()

    function open() {
        ticker.open(cardIndex, width > 0 ? mapToItem(null, width / 2, height / 2) : undefined)
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.drop.isQuote ? "#6E5038" : "#3A2C33" }
            GradientStop { position: 1; color: root.drop.isQuote ? "#C49A64" : "#7A5868" }
        }
    }
    BlurredCoverThumbnail {
        anchors.fill: parent
        visible: root.rich && root.hasArt
        url: visible ? root.drop.art : ""
        backgroundColour: "#3A2C33"
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0x18 / 255, 0x13 / 255, 0x18 / 255, 0.78) }
            GradientStop { position: 1; color: Qt.rgba(0x18 / 255, 0x13 / 255, 0x18 / 255, root.drop.isQuote ? 0.25 : 0.35) }
        }
    }

    TapHandler {
        enabled: root.openable
        onTapped: root.open()
    }
    HoverHandler {
        cursorShape: root.openable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 26

        Item {
            id: right
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: root.drop.isQuote ? quoteMark.width + 30 : (root.hasArt ? 160 + 10 : (root.openable ? 52 : 0))
            height: root.hasArt ? 160 : 52

            Item {
                visible: root.hasArt
                width: 160
                height: 160
                TileShadow {
                    anchors.fill: parent
                    boxRadius: 18
                    blur: 24
                    offsetY: 10
                    strength: 0.35
                }
                CoverArt {
                    objectName: "dropCover"
                    item: ({ artwork: root.drop.art, artworkLarge: root.drop.art, id: root.drop.title })
                    size: 160
                    cornerRadius: 18
                }
            }
            DropPlayButton {
                visible: root.openable
                x: root.hasArt ? 160 + 10 - width : 0
                y: root.hasArt ? 160 + 10 - height : 0
                kind: root.drop.kind
                busy: root.ticker.busyIndex === root.cardIndex
                onTapped: root.ticker.play(root.cardIndex, root)
            }
            Text {
                id: quoteMark
                visible: root.drop.isQuote
                anchors.verticalCenter: parent.verticalCenter
                text: "“"
                font.family: "Georgia"
                font.pixelSize: 150
                lineHeight: 0.9
                color: Qt.rgba(1, 1, 1, 0.28)
            }
        }

        Column {
            id: left
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width - (right.width > 0 ? right.width + 24 : 0)

            Rectangle {
                objectName: "editorialEyebrow"
                width: eyebrowRow.implicitWidth + 20
                height: 24
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.16)
                Row {
                    id: eyebrowRow
                    anchors.centerIn: parent
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        radius: 3.5
                        color: "#FF6B5E"
                    }
                    TileText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.ticker.eyebrow(root.cardIndex)
                        color: "white"
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        font.letterSpacing: 0.6
                    }
                }
            }
            Item { width: 1; height: Math.max(8, left.height - 24 - texts.height - 8 - 8) / 2 }
            Column {
                id: texts
                width: left.width
                spacing: root.drop.isQuote ? 8 : 4

                TileText {
                    visible: !root.drop.isQuote
                    width: parent.width
                    text: root.drop.title
                    maximumLineCount: 2
                    color: "white"
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    font.letterSpacing: -0.4
                }
                TileText {
                    visible: !root.drop.isQuote
                    width: parent.width
                    text: root.drop.artist + (root.drop.chart !== "" ? "   ·   " + root.drop.chart : "")
                    maximumLineCount: 2
                    color: "#ECE4D8"
                    font.pixelSize: 13
                }
                Text {
                    visible: root.drop.isQuote
                    width: parent.width
                    text: "“" + root.drop.title + "”"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    font.family: "Georgia"
                    font.italic: true
                    font.pixelSize: 25
                    lineHeight: 1.25
                    color: "white"
                }
                TileText {
                    visible: root.drop.isQuote
                    width: parent.width
                    text: "—  " + root.drop.artist
                    color: "#ECE4D8"
                    font.pixelSize: 13
                }
            }
        }

        Row {
            objectName: "tickerDots"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            spacing: 6
            Repeater {
                model: root.ticker.count
                delegate: Rectangle {
                    required property int index
                    readonly property bool chosen: index === root.ticker.index
                    width: chosen ? 30 : 8
                    height: 8
                    radius: 4
                    color: Qt.rgba(1, 1, 1, chosen ? 0.95 : 0.35)
                    Behavior on width { NumberAnimation { duration: KitEnvironment.reduceMotion ? 0 : 260 } }
                    Accessible.role: Accessible.Button
                    Accessible.name: "Card " + (index + 1)
                    Accessible.onPressAction: root.ticker.select(index)
                    TapHandler { onTapped: root.ticker.select(parent.index) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }
}
