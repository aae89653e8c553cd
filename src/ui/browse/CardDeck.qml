import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The songs from `start` to `end` as a fan of cards. The card the pointer last entered stands up,
// rises and comes to the front; the song it shows (the middle one before any) is named under the
// fan, the caption cross-fading when it changes.
Item {
    id: root

    property FeedList items: null
    property int start: 0
    property int end: 0
    // The raised card's place in the deck (0 = the first card); -1 before the pointer entered one.
    property int selected: -1
    readonly property int count: items ? Math.max(0, Math.min(end, items.count) - start) : 0
    readonly property int shown: FeedRules.deckShown(count, selected)
    readonly property track shownSong: items ? items.at(start + shown) : noSong
    property track noSong
    // Which of the two captions holds the shown song; the other fades out.
    property int captionSlot: 0

    objectName: "cardDeck"
    height: count > 0 ? FeedRules.deckHeight + 8 + captions.height : 0

    onShownSongChanged: {
        const next = 1 - captionSlot
        if (next === 0)
            captionA.song = shownSong
        else
            captionB.song = shownSong
        captionSlot = next
    }

    Item {
        id: fan
        objectName: "deckFan"
        width: root.width
        height: root.count > 0 ? FeedRules.deckHeight : 0

        Repeater {
            model: root.count

            Item {
                id: card
                required property int index
                readonly property point place: FeedRules.deckCard(index, root.count, root.width)
                readonly property bool raised: index === root.selected
                property real rise: FeedRules.deckRise(index, root.selected)

                x: place.x
                y: place.y - rise
                z: raised ? root.count : index
                width: FeedRules.deckCardSize
                height: FeedRules.deckCardSize
                rotation: FeedRules.deckTurn(index, root.count, root.selected)

                Behavior on rotation {
                    enabled: !KitEnvironment.reduceMotion
                    EaseOutAnimation { duration: 260 }
                }
                Behavior on rise {
                    enabled: !KitEnvironment.reduceMotion
                    OvershootAnimation { duration: 240 }
                }

                FeedTrackTile {
                    id: tile
                    anchors.fill: parent
                    items: root.items
                    index: root.start + card.index
                    hoverScale: 1
                    focusRadius: 18
                    onHoveredChanged: if (hovered) root.selected = card.index
                    onActiveFocusChanged: if (activeFocus) root.selected = card.index

                    TileShadow {
                        anchors.fill: parent
                        boxRadius: 18
                        offsetY: 8
                        blur: card.raised ? 28 : 14
                        strength: card.raised ? 0.40 : 0.22
                    }
                    CoverArt {
                        objectName: "tileCover"
                        item: tile.song
                        size: FeedRules.deckCardSize
                        cornerRadius: 18
                    }
                    TilePlayButton {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 12
                        size: 42
                        hovered: card.raised
                        current: tile.current
                        playing: tile.playing
                    }
                }
            }
        }
    }

    Item {
        id: captions
        objectName: "deckCaption"
        y: FeedRules.deckHeight + 8
        width: root.width
        height: Math.max(captionA.height, captionB.height)
        visible: root.count > 0

        DeckCaption {
            id: captionA
            width: parent.width
            opacity: root.captionSlot === 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 160 } }
        }
        DeckCaption {
            id: captionB
            width: parent.width
            opacity: root.captionSlot === 1 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 160 } }
        }
    }
}
