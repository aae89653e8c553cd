import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// The greeting after the first-run flow, over the whole window: the welcome animation run once
// from its start; at its end, done(). It takes no pointer input.
Item {
    id: greeting
    objectName: "welcomeGreeting"

    property string userName
    readonly property alias elapsed: run.elapsed
    signal done()

    WelcomeGreetingRun {
        id: run
        onFinished: {
            if (greeting.visible)
                greeting.done()
        }
    }

    WelcomeAnimationPainter {
        id: painter
        objectName: "welcomeAnimation"
        anchors.fill: parent
        time: run.elapsed
        name: greeting.userName
        Accessible.role: Accessible.Animation
        Accessible.name: painter.greeting
    }
}
