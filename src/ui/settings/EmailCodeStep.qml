import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// Proves an address: mails it a code as soon as it shows, takes the six digits in the code boxes,
// and gives verified() a moment after the code was right. Under the boxes a status line; under that
// the link to send a new code, counting down the resend wait.
Column {
    id: root

    property var security: null
    property string address
    property string userName
    readonly property alias model: step
    readonly property alias boxes: boxes

    signal verified()

    spacing: 0
    width: 380

    EmailCodeStepModel {
        id: step
        security: root.security
        address: root.address
        userName: root.userName
        onClearRequested: boxes.clear()
        onHandedOver: root.verified()
    }

    // Right after the first frame: every owner wants the first code sent at once.
    Component.onCompleted: Qt.callLater(step.start) // qmllint disable type

    CodeBoxes {
        id: boxes
        objectName: "codeBoxes"
        width: root.width
        inputEnabled: step.boxesEnabled
        error: step.boxesError
        done: step.verified
        onCompleted: code => step.submitCode(code)
    }

    Item { width: 1; height: 14 }

    Item {
        id: status
        objectName: "codeStatus"
        width: root.width
        height: 22

        property string shownText: step.statusText
        property int shownKind: step.status

        // The content cross-fades: out with the old, in with the new.
        Connections {
            target: step
            function onStatusTextChanged() { statusFade.restart() }
        }
        SequentialAnimation {
            id: statusFade
            NumberAnimation { target: statusLine; property: "opacity"; to: 0; duration: 100 }
            ScriptAction {
                script: {
                    status.shownText = step.statusText // qmllint disable type
                    status.shownKind = step.status
                }
            }
            NumberAnimation { target: statusLine; property: "opacity"; to: 1; duration: 100 }
        }

        Row {
            id: statusLine
            anchors.centerIn: parent
            spacing: 6

            Rectangle {
                visible: status.shownKind === EmailCodeStepModel.Verified
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radius: 9
                color: "#72A08B"
                SettingsGlyph {
                    anchors.centerIn: parent
                    name: "check"
                    size: 12
                    colour: "white"
                    strokeWidth: 2.4
                }
            }

            Text {
                objectName: "codeStatusText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.width)
                text: status.shownText
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                color: status.shownKind === EmailCodeStepModel.Verified ? "#72A08B"
                     : status.shownKind === EmailCodeStepModel.Error ? "#C0504D" : "#7E7A70"
                font.pointSize: (status.shownKind === EmailCodeStepModel.Verified ? 13 : 12.5) * 0.75
                font.weight: status.shownKind === EmailCodeStepModel.Verified ? Font.ExtraBold
                           : status.shownKind === EmailCodeStepModel.Error ? Font.Bold : Font.Normal
                Accessible.role: Accessible.StaticText
                Accessible.name: step.statusText
                Accessible.ignored: step.statusText === ""
            }
        }
    }

    Item { width: 1; height: 4 }

    Item {
        width: root.width
        height: link.height

        HoverScale {
            id: link
            objectName: "sendCodeLink"
            anchors.horizontalCenter: parent.horizontalCenter
            width: linkText.implicitWidth + 8
            height: linkText.implicitHeight + 8
            enabled: step.linkEnabled
            hoverScale: 1.03
            tappable: step.linkEnabled
            onTapped: step.sendCode()
            Accessible.role: Accessible.Button
            Accessible.name: step.linkText
            Accessible.onPressAction: if (step.linkEnabled) step.sendCode()

            Text {
                id: linkText
                anchors.centerIn: parent
                text: step.linkText
                textFormat: Text.PlainText
                color: !step.linkAccent ? "#7E7A70" : link.hovered ? "#292822" : "#E2AB56"
                font.pixelSize: 13
                font.weight: Font.ExtraBold
            }
        }
    }
}
