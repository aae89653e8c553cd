import QtQuick
import QtQuick.Controls
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// The Settings page: every choice the user makes about the app on one scrolling page, in fixed
// sections. Each control shows the store's value and changes it the moment it is used; the store
// saves it. There is no Save button.
Item {
    id: page
    objectName: "settingsPage"

    property string title: "Settings"
    readonly property alias model: settings
    readonly property alias scroll: flick

    SettingsPageModel {
        id: settings
        store: AppStore
    }

    component Section: Column {
        property string label
        width: parent ? parent.width : 0
        spacing: 12
        SettingsSectionLabel { label: parent.label }
    }
    component Plain: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#292822"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    component Grey: Plain {
        color: "#7E7A70"
        font.pointSize: 12.5 * 0.75
        lineHeight: 1.2
    }
    component Strong: Plain {
        font.pointSize: 14 * 0.75
        font.weight: Font.Bold
    }

    Flickable {
        id: flick
        objectName: "settingsScroll"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 112
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { Accessible.name: "Scroll Settings" }

        Column {
            id: column
            width: flick.width - 36
            spacing: 30

            Column {
                width: column.width
                spacing: 0
                PageHeader {
                    width: parent.width
                    title: page.title
                }
                Grey {
                    width: parent.width
                    text: "Make Tallowen work the way you like. Changes are saved automatically."
                    font.pointSize: 14 * 0.75
                }
            }

            Section {
                label: "PROFILE"
                ProfileSection { width: column.width }
            }

            Section {
                label: "SECURITY"
                SecuritySection { width: column.width }
            }

            Section {
                label: "ACCOUNT"
                AccountSyncCard { width: column.width }
                SpotifyCard { width: column.width }
            }

            Section {
                label: "LISTENING"
                SettingsCard {
                    width: column.width
                    SettingsToggleRow {
                        objectName: "autoplayRow"
                        width: parent.width
                        title: "Autoplay"
                        description: "When your list runs out, similar songs keep playing (shown in Up Next)."
                        value: AppStore.autoplay
                        onToggled: on => AppStore.autoplay = on
                    }
                    SettingsDivider { width: parent.width }
                    SettingsToggleRow {
                        objectName: "privateSessionRow"
                        width: parent.width
                        title: "Private session"
                        description: "What you play isn’t remembered: not in Recently played, Made for you or your stats. Ends when Tallowen closes."
                        value: AppStore.privateSession
                        onToggled: on => AppStore.privateSession = on
                    }
                    SettingsDivider { width: parent.width }
                    Item {
                        width: parent.width
                        implicitHeight: Math.max(notInterested.implicitHeight, showAgain.height)
                        Column {
                            id: notInterested
                            anchors.left: parent.left
                            anchors.right: showAgain.visible ? showAgain.left : parent.right
                            anchors.rightMargin: showAgain.visible ? 16 : 0
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            Strong { width: parent.width; text: "Songs you’re not interested in" }
                            Grey {
                                objectName: "notInterestedLine"
                                width: parent.width
                                text: settings.notInterestedText
                            }
                        }
                        TextButton {
                            id: showAgain
                            objectName: "showHiddenSongs"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: settings.hiddenSongCount > 0
                            label: "Show them again"
                            weight: Font.ExtraBold
                            onActivated: AppStore.clearHiddenSongs()
                        }
                    }
                }
            }

            Section {
                label: "PAGE BACKGROUND"
                SettingsCard {
                    width: column.width
                    Flow {
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: Themes.selectableThemes // qmllint disable type
                            delegate: Item {
                                required property AppTheme modelData
                                // 10 px beside each other, 14 px between lines.
                                width: tile.implicitWidth
                                height: tile.implicitHeight + 4
                                BackdropTile {
                                    id: tile
                                    width: implicitWidth
                                    height: implicitHeight
                                    theme: parent.modelData
                                    // Only the stored id exactly: one of no theme chooses none.
                                    selected: AppStore.backdrop === parent.modelData.id
                                    onTapped: AppStore.backdrop = parent.modelData.id
                                }
                            }
                        }
                    }
                }
            }

            Section {
                label: "PERFORMANCE"
                SettingsCard {
                    width: column.width
                    Strong { width: parent.width; text: "Visual quality" }
                    Item { width: 1; height: 3 }
                    Grey {
                        objectName: "qualityDescription"
                        width: parent.width
                        text: AppStore.quality.descriptionOf(AppStore.quality.mode) // qmllint disable type
                    }
                    Item { width: 1; height: 12 }
                    SegmentedChoice {
                        objectName: "qualityChoice"
                        options: [
                            { value: Quality.Full, label: AppStore.quality.labelOf(Quality.Full) },
                            { value: Quality.Balanced, label: AppStore.quality.labelOf(Quality.Balanced) },
                            { value: Quality.Lite, label: AppStore.quality.labelOf(Quality.Lite) }
                        ]
                        selected: AppStore.quality.mode // qmllint disable type
                        onChosen: value => AppStore.quality.setMode(value)
                    }
                    Item { width: 1; height: 12 }
                    Grey {
                        width: parent.width
                        text: "Tallowen watches how smoothly it draws for the first few minutes and asks before suggesting a lighter look."
                    }
                    SettingsDivider { width: parent.width }
                    SettingsToggleRow {
                        objectName: "reduceMotionRow"
                        width: parent.width
                        title: "Reduce motion"
                        description: "Turns off sliding animations, the moving background and the banner’s rotation."
                        value: AppStore.reduceMotion
                        onToggled: on => AppStore.reduceMotion = on
                    }
                    SettingsDivider { width: parent.width }
                    SettingsToggleRow {
                        objectName: "pageTransitionsRow"
                        width: parent.width
                        title: "Page transitions"
                        description: "The music animations when you open a page: the vinyl record, ripples, piano keys and spectrum halo. Off: pages switch with a quick fade."
                        value: AppStore.pageTransitions
                        onToggled: on => AppStore.pageTransitions = on
                    }
                }
            }

            Section {
                label: "START-UP"
                SettingsCard {
                    width: column.width
                    Strong { width: parent.width; text: "Open Tallowen on" }
                    Item { width: 1; height: 12 }
                    SegmentedChoice {
                        objectName: "startPageChoice"
                        options: settings.startPages.map(page => ({ value: page.name, label: page.label })) // qmllint disable type
                        // A stored page that is not offered here selects none.
                        selected: AppStore.startPage
                        onChosen: value => AppStore.startPage = value
                    }
                }
            }

            Section {
                label: "UPDATES"
                UpdatesSection { width: column.width }
            }

            Section {
                label: "LEGAL"
                SettingsCard {
                    width: column.width
                    Repeater {
                        model: [LegalDocuments.privacyPolicy, LegalDocuments.termsOfUse]
                        delegate: Column {
                            id: legalRow
                            required property var modelData
                            required property int index
                            width: parent.width
                            SettingsDivider { width: parent.width; visible: legalRow.index > 0 }
                            Item {
                                width: parent.width
                                implicitHeight: Math.max(24, read.height)
                                SettingsGlyph {
                                    id: documentIcon
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "document"
                                    size: 22
                                    colour: "#7E7A70"
                                }
                                Strong {
                                    anchors.left: documentIcon.right
                                    anchors.leftMargin: 14
                                    anchors.right: read.left
                                    anchors.rightMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: legalRow.modelData.title
                                }
                                TextButton {
                                    id: read
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    label: "Read"
                                    weight: Font.ExtraBold
                                    Accessible.name: "Read the " + legalRow.modelData.title
                                    onActivated: LegalDocuments.showLegalDocument(read, legalRow.modelData)
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 14 }
                    Grey {
                        objectName: "agreementLine"
                        width: parent.width
                        text: settings.agreementText
                    }
                }
            }

            Grey {
                width: column.width
                text: settings.footerText
            }
        }
    }
}
