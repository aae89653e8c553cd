import QtQuick
import Tallowen.Core
import Tallowen.Kit

// The greeting after the first-run flow: one 4.4 s animation from its start, then done().
Item {
    id: greeting
    objectName: "welcomeGreeting"

    property string userName
    property real elapsed
    signal done()

    readonly property real duration: 4.4

    Rectangle {
        anchors.fill: parent
        color: KitEnvironment.theme ? KitEnvironment.theme.baseColour : "#F5EFE6"
        opacity: Math.min(1, greeting.elapsed / 0.4, (greeting.duration - greeting.elapsed) / 0.6)
    }

    Text {
        anchors.centerIn: parent
        text: greeting.userName.length > 0 ? qsTr("Welcome, %1").arg(greeting.userName) : qsTr("Welcome")
        Accessible.role: Accessible.Heading
        Accessible.name: text
        textFormat: Text.PlainText
        font.pixelSize: 44
        font.weight: Font.DemiBold
        color: "#3A2F24"
        opacity: Math.max(0, Math.min(1, (greeting.elapsed - 0.3) / 0.8, (greeting.duration - greeting.elapsed) / 0.6))
    }

    NumberAnimation on elapsed {
        id: run
        from: 0
        to: greeting.duration
        duration: greeting.duration * 1000
        running: true
        onFinished: {
            if (greeting.visible)
                greeting.done()
        }
    }
}
