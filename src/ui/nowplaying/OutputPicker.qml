import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The content of the "Play on" panel: the outputs of this computer, the paired Bluetooth devices
// to reconnect, a way to pair a new one, and the Spotify Connect devices while Spotify is linked.
// It scrolls when the window leaves it less room than it needs.
Flickable {
    id: root

    required property OutputPickerModel picker

    objectName: "outputPicker"
    implicitWidth: 360
    implicitHeight: column.height + 16 + 14
    contentWidth: width
    contentHeight: implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        x: 14
        y: 16
        width: root.width - 28

        Item {
            width: parent.width
            height: 32

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "Play on"
                color: "#292822"
                font.pixelSize: 17
                font.weight: Font.ExtraBold
                font.letterSpacing: -0.3
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            HoverTooltip {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                message: "Look again"

                HoverScale {
                    id: refresh
                    objectName: "outputRefresh"
                    anchors.fill: parent
                    implicitWidth: 30
                    implicitHeight: 30
                    hoverScale: 1.1
                    tappable: !root.picker.loading
                    onTapped: root.picker.refresh()

                    Accessible.name: "Look again"

                    OutputGlyphPainter {
                        id: refreshIcon
                        anchors.centerIn: parent
                        width: 19
                        height: 19
                        glyph: "refresh"
                        colour: refresh.hovered ? "#292822" : "#8A8478"
                    }
                }

                // One turn as a look starts; back to rest at once when it ends.
                RotationAnimation {
                    id: turn
                    target: refreshIcon
                    from: 0
                    to: 360
                    duration: KitEnvironment.reduceMotion ? 1 : 700
                }

                Connections {
                    target: root.picker
                    function onChanged() {
                        if (root.picker.loading && !turn.running && refreshIcon.rotation === 0) {
                            turn.start()
                        } else if (!root.picker.loading) {
                            turn.stop()
                            refreshIcon.rotation = 0
                        }
                    }
                }
            }
        }

        OutputSectionHeader {
            icon: "laptop"
            text: "THIS COMPUTER"
        }

        Repeater {
            model: root.picker.outputRows
            delegate: OutputPickerRow {
                width: column.width
                key: model.key
                icon: model.icon
                title: model.title
                subtitle: model.subtitle
                on: model.on
                busy: model.busy
                rowEnabled: model.enabled
                onActivated: root.picker.chooseOutput(key)
            }
        }

        OutputPickerNote {
            visible: text !== ""
            text: root.picker.outputsNote
        }

        Item { width: 1; height: 12 }

        OutputSectionHeader {
            icon: "bluetooth"
            text: "BLUETOOTH"
        }

        Repeater {
            model: root.picker.bluetoothRows
            delegate: OutputPickerRow {
                width: column.width
                key: model.key
                icon: model.icon
                title: model.title
                subtitle: model.subtitle
                on: model.on
                busy: model.busy
                rowEnabled: model.enabled
                onActivated: root.picker.connectBluetooth(key)
            }
        }

        OutputPickerRow {
            objectName: "pairNewDevice"
            visible: root.picker.bluetoothSettingsAvailable
            width: column.width
            icon: "plus"
            title: "Pair a new device"
            subtitle: "Opens the desktop’s Bluetooth settings"
            onActivated: root.picker.openBluetoothSettings()
        }

        Column {
            width: parent.width
            visible: root.picker.spotifyLinked

            Item { width: 1; height: 12 }

            OutputSectionHeader {
                icon: "devices"
                text: "SPOTIFY DEVICES"
            }

            Item {
                objectName: "spotifyDevicesLoading"
                visible: !root.picker.spotifyLoaded
                width: parent.width
                height: 20 + 28

                PlayerBarGlyphPainter {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    glyph: "spinner"
                    colour: "#E2AB56"
                    Accessible.role: Accessible.Animation
                    Accessible.name: "Looking for Spotify devices"

                    RotationAnimation on rotation {
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                        running: parent.visible && !KitEnvironment.reduceMotion
                    }
                }
            }

            OutputPickerNote {
                visible: text !== ""
                text: root.picker.spotifyNote
            }

            Repeater {
                model: root.picker.spotifyRows
                delegate: OutputPickerRow {
                    width: column.width
                    key: model.key
                    icon: model.icon
                    title: model.title
                    subtitle: model.subtitle
                    on: model.on
                    busy: model.busy
                    rowEnabled: model.enabled
                    onActivated: root.picker.playOnDevice(key)
                }
            }

            Text {
                objectName: "deviceMessage"
                visible: root.picker.deviceMessage !== ""
                x: 8
                topPadding: 8
                width: parent.width - 16
                text: root.picker.deviceMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: "#D6453D"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }

        OutputPickerNote {
            visible: text !== ""
            text: root.picker.defaultOutputNote
        }
    }
}
