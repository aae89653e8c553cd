import QtQuick
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// "About": the biography (six lines until "More"), the link to its encyclopedia page, and the stat
// chips, ending with the user's own plays of the artist. Beside each other on a wide page with a
// long biography, one above the other otherwise.
Column {
    id: root

    required property ArtistPageState page
    property color colour: "#E2AB56"
    property bool expanded: false

    readonly property string bio: page.aboutBio
    readonly property bool hasBio: bio !== ""
    readonly property bool twoColumns: page.aboutTwoColumns(width)
    readonly property real chipWidth: twoColumns ? 300 : 240

    objectName: "artistAbout"
    spacing: 0

    ArtistSectionTitle {
        width: root.width
        title: "About"
    }

    Item {
        width: root.width
        height: panel.height

        TileShadow {
            anchors.fill: panel
            blur: 22
            offsetY: 8
            boxRadius: 28
            color: Qt.rgba(0x6B / 255, 0x4E / 255, 0x2E / 255, 0.07)
        }
        Rectangle {
            id: panel
            width: parent.width
            height: body.height + 52
            radius: 28
            antialiasing: true
            color: Qt.rgba(1, 1, 1, 0.72)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.9)

            Item {
                id: body
                x: 26
                y: 26
                width: panel.width - 52
                height: root.twoColumns ? Math.max(bioPart.height, chipColumn.height)
                                        : bioPart.height + (root.hasBio ? 20 : 0) + chipWrap.height

                Column {
                    id: bioPart
                    visible: root.hasBio
                    width: root.twoColumns ? body.width - 28 - 300 : body.width
                    height: visible ? implicitHeight : 0
                    spacing: 12

                    Item {
                        id: textBox
                        width: bioPart.width
                        clip: true
                        readonly property real fullHeight: bioText.implicitHeight
                        readonly property real lineHeight: bioText.lineCount > 0 ? fullHeight / bioText.lineCount : 0
                        readonly property real shortHeight: bioText.lineCount > 6 ? 6 * lineHeight : fullHeight
                        height: root.expanded ? fullHeight : shortHeight
                        Behavior on height {
                            NumberAnimation {
                                duration: KitEnvironment.reduceMotion ? 1 : 320
                                easing.type: Easing.Bezier
                                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                            }
                        }

                        Text {
                            id: bioText
                            objectName: "aboutBio"
                            width: parent.width
                            text: root.bio
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            lineHeight: 1.6
                            font.family: Themes.buildAppTheme().fontFamily
                            font.pixelSize: 15
                            color: "#292822"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        // The last shown line fades out while the text is cut.
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: textBox.lineHeight
                            visible: !root.expanded && bioText.lineCount > 6
                            gradient: Gradient {
                                GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0) }
                                GradientStop { position: 1.0; color: Qt.rgba(0.99, 0.98, 0.96, 0.95) }
                            }
                        }
                    }

                    Row {
                        visible: moreLink.visible || wikiLink.visible
                        spacing: 18
                        ArtistTextLink {
                            id: moreLink
                            objectName: "aboutMore"
                            visible: root.page.aboutHasMoreLink
                            label: root.expanded ? "Less" : "More"
                            onTapped: root.expanded = !root.expanded
                        }
                        ArtistTextLink {
                            id: wikiLink
                            objectName: "aboutWikipedia"
                            visible: root.page.aboutWikiAddress !== ""
                            label: "Read on Wikipedia ↗"
                            onTapped: root.page.openWikipedia()
                        }
                    }
                }

                // Beside the biography: one column of chips.
                Column {
                    id: chipColumn
                    visible: root.twoColumns
                    x: body.width - 300
                    width: 300
                    spacing: 12
                    Repeater {
                        model: root.twoColumns ? root.page.aboutChips : []
                        delegate: ArtistStatChip {
                            required property var modelData
                            width: 300
                            icon: modelData.icon
                            value: modelData.value
                            label: modelData.label
                            compact: modelData.compact
                            colour: root.colour
                        }
                    }
                }

                // Under the biography: the chips wrap.
                Flow {
                    id: chipWrap
                    visible: !root.twoColumns
                    y: root.hasBio ? bioPart.height + 20 : 0
                    width: body.width
                    height: visible ? implicitHeight : 0
                    spacing: 12
                    Repeater {
                        model: root.twoColumns ? [] : root.page.aboutChips
                        delegate: ArtistStatChip {
                            required property var modelData
                            width: root.chipWidth
                            icon: modelData.icon
                            value: modelData.value
                            label: modelData.label
                            compact: modelData.compact
                            colour: root.colour
                        }
                    }
                }
            }
        }
    }
}
