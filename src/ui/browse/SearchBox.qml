import QtQuick
import QtQuick.Controls
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The search field of the top bar. While it is empty and idle its hint turns through example
// words; while it has the focus and is empty the recent searches open below it. Enter, the arrow
// and a recent search submit: the store runs the search on Explore and the field lets the focus go.
// Escape clears the text, or with nothing typed lets the focus go; so does a press outside the box
// and its panel.
Item {
    id: root

    // The field the shell's Ctrl+K focuses.
    readonly property alias field: field
    readonly property alias boxState: box
    readonly property bool lite: KitEnvironment.quality === KitEnvironment.Lite
    readonly property int motion: KitEnvironment.reduceMotion ? 0 : 1
    property RecentSearches panel: null

    objectName: "searchArea"
    implicitHeight: 52
    implicitWidth: 600

    SearchBoxState {
        id: box
        objectName: "searchBoxState"
        store: AppStore
        focused: field.activeFocus
        shown: root.visible && root.Stage.active
        onSubmitted: field.focus = false
        onTextChanged: if (field.text !== text) field.text = text
        onPanelOpenChanged: root.updatePanel()
    }

    function updatePanel() {
        if (box.panelOpen && !panel) {
            const layer = Kit.overlayLayerOf(root)
            if (!layer)
                return
            panel = panelComponent.createObject(layer, { box: root, boxState: box })
        }
        if (panel)
            panel.open = box.panelOpen
    }

    Component.onDestruction: if (panel) panel.destroy()

    TapOutsideWatcher {
        active: field.activeFocus
        area: frame
        panel: root.panel ? root.panel.card : null
        onTappedOutside: field.focus = false
    }

    // The ring: gold while focused, a soft shadow otherwise.
    TileShadow {
        anchors.fill: frame
        boxRadius: 26
        blur: 18
        offsetY: 6
        strength: 0.06
        opacity: field.activeFocus ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 220 * root.motion } }
    }
    Rectangle {
        anchors.fill: frame
        anchors.margins: -3
        radius: 29
        color: "transparent"
        border.width: 3
        border.color: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.35)
        opacity: field.activeFocus ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220 * root.motion } }
    }

    GlassPanel {
        id: frame
        objectName: "searchFrame"
        width: root.width
        height: 52
        cornerRadius: 26
        frosted: !root.lite
        fillOpacity: 0.62

        Item {
            width: frame.width
            height: frame.height

            Text {
                id: glass
                objectName: "searchIcon"
                x: 18
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2315"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 22
                color: field.activeFocus ? "#E2AB56" : "#7E7A70"
                Accessible.ignored: true
            }

            Item {
                id: fieldArea
                x: glass.x + glass.width + 10
                width: (clear.visible ? clear.x - 8 : go.x - 8) - x
                height: parent.height

                // "Search for " and the current word: only while nothing is typed, never pressed.
                Item {
                    id: hint
                    objectName: "searchHint"
                    anchors.fill: parent
                    visible: field.text.length === 0
                    clip: true

                    Text {
                        id: lead
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Search for "
                        textFormat: Text.PlainText
                        color: "#7E7A70"
                        font.family: FeedRules.fontFamily
                        font.pixelSize: 15
                    }
                    HintWord {
                        id: word
                        x: lead.implicitWidth
                        width: parent.width - x
                        height: parent.height
                        word: box.hintWord
                        duration: KitEnvironment.reduceMotion ? 0 : 420
                    }
                }

                TextField {
                    id: field
                    objectName: "searchBox"
                    anchors.fill: parent
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    background: null
                    color: "#292822"
                    font.family: FeedRules.fontFamily
                    font.pixelSize: 15
                    selectByMouse: true
                    cursorDelegate: BlinkingCaret {}
                    Accessible.name: "Search"
                    Accessible.description: "Search for " + box.hintWord
                    onTextChanged: box.text = text
                    onAccepted: box.submit()
                    Keys.onEscapePressed: event => {
                        if (!box.escape())
                            field.focus = false
                        event.accepted = true
                    }
                }
            }

            SearchRoundButton {
                id: clear
                objectName: "searchClear"
                visible: field.text.length > 0
                x: go.x - 8 - width
                anchors.verticalCenter: parent.verticalCenter
                diameter: 26
                glyph: "\u2715"
                fill: "#ECE5DA"
                glyphColour: "#7E7A70"
                Accessible.name: "Clear"
                onTapped: {
                    box.text = ""
                    field.forceActiveFocus()
                }
            }

            SearchRoundButton {
                id: go
                objectName: "searchGo"
                x: parent.width - 8 - width
                anchors.verticalCenter: parent.verticalCenter
                diameter: 36
                glyph: "\u2192"
                fill: field.text.length === 0 && !field.activeFocus
                      ? Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.45) : "#E2AB56"
                glyphColour: "white"
                Accessible.name: "Search"
                onTapped: box.submit()
            }
        }
    }

    Component {
        id: panelComponent
        RecentSearches {}
    }
}
