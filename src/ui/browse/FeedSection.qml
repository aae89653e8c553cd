import QtQuick
import Tallowen.Browse

// One planned section of a feed, 34 px under the one before: the layout its plan names under the
// section's title, playing its entrance once when `entrance` is set.
Item {
    id: root

    required property feedSectionPlan plan
    property FeedList items: null
    property string title
    property bool entrance: false

    objectName: "feedSection_" + plan.layoutName
    height: 34 + holder.height

    Component {
        id: mosaic
        TitledSection {
            title: root.title
            MosaicLayout { items: root.items; start: root.plan.start; flip: root.plan.layoutName === "mosaicFlip" }
        }
    }
    Component {
        id: records
        RecordShelf { title: root.title; items: root.items; start: root.plan.start; end: root.plan.end }
    }
    Component {
        id: quick
        TitledSection {
            title: root.title
            QuickPicksGrid { items: root.items; start: root.plan.start; end: root.plan.end }
        }
    }
    Component {
        id: deck
        TitledSection {
            title: root.title
            CardDeck { items: root.items; start: root.plan.start; end: root.plan.end }
        }
    }
    Component {
        id: cascade
        TitledSection {
            title: root.title
            CascadeRow { items: root.items; start: root.plan.start; end: root.plan.end }
        }
    }
    Component {
        id: duo
        TitledSection {
            title: root.title
            DuoRow { items: root.items; start: root.plan.start }
        }
    }
    Component {
        id: circles
        CircleShelf { title: root.title; items: root.items; start: root.plan.start; end: root.plan.end }
    }
    Component {
        id: tiles
        TitledSection {
            title: root.title
            TileGrid { items: root.items; start: root.plan.start; end: root.plan.end }
        }
    }
    Component {
        id: rankShelf
        RankShelf { title: root.title; items: root.items; start: root.plan.start; end: root.plan.end }
    }

    readonly property var layouts: ({ mosaic: mosaic, mosaicFlip: mosaic, records: records, quick: quick, deck: deck,
                                      cascade: cascade, duo: duo, circles: circles, tiles: tiles, rankShelf: rankShelf })

    Component {
        id: withEntrance
        SectionEntrance {
            width: root.width
            height: layout.height
            Loader {
                id: layout
                width: root.width
                sourceComponent: root.layouts[root.plan.layoutName]
            }
        }
    }
    Component {
        id: plain
        Loader {
            width: root.width
            sourceComponent: root.layouts[root.plan.layoutName]
        }
    }

    Loader {
        id: holder
        y: 34
        width: root.width
        sourceComponent: root.entrance ? withEntrance : plain
    }
}
