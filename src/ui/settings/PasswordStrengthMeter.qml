import QtQuick
import Tallowen.Settings

// Four bars lit up to the password's strength with its word beside them, and under them the first
// password rule the text breaks, "Looks good.", or what a good password needs.
Column {
    id: root

    property string password
    readonly property alias meterState: meter

    spacing: 6
    width: 360

    PasswordStrengthMeterState {
        id: meter
        password: root.password
    }

    Item {
        width: root.width
        height: 14

        Row {
            id: bars
            width: parent.width - 10 - 50
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Repeater {
                model: 4
                delegate: Rectangle {
                    objectName: "strengthBar" + (index + 1)
                    width: (bars.width - 3 * bars.spacing) / 4
                    height: 5
                    radius: 3
                    color: meter.score >= index + 1 ? meter.scoreColour : "#EADFD0"
                    Behavior on color { ColorAnimation { duration: 220 } }
                }
            }
        }

        Text {
            objectName: "strengthLabel"
            x: bars.width + 10
            width: 50
            anchors.verticalCenter: parent.verticalCenter
            text: meter.label
            textFormat: Text.PlainText
            color: meter.scoreColour
            font.pixelSize: 12
            font.weight: Font.ExtraBold
            Behavior on color { ColorAnimation { duration: 220 } }
        }
    }

    Text {
        objectName: "strengthHint"
        width: root.width
        text: meter.hint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: meter.hintColour
        font.pointSize: 12.5 * 0.75
        font.weight: Font.DemiBold
        Accessible.role: Accessible.StaticText
        Accessible.name: meter.label !== "" ? meter.label + ". " + meter.hint : meter.hint
    }
}
