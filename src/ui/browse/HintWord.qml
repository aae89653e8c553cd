import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The example word of the search hint. A new word takes the old one's place: it fades in while
// rising from 45 % of its height below, and the old word fades out.
Item {
    id: root

    property string word
    property int duration: 420

    readonly property alias shownWord: current.text

    Accessible.ignored: true

    Text {
        id: previous
        objectName: "hintPrevious"
        anchors.verticalCenter: parent.verticalCenter
        opacity: 0
        textFormat: Text.PlainText
        color: "#292822"
        font.family: FeedRules.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }
    Text {
        id: current
        objectName: "hintWord"
        property real rise: 0
        y: (root.height - height) / 2 + rise
        text: root.word
        textFormat: Text.PlainText
        color: "#292822"
        font.family: FeedRules.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }

    // The word shown before the newest change.
    property string lastWord
    Component.onCompleted: lastWord = word
    onWordChanged: {
        previous.text = lastWord
        lastWord = word
        change.stop()
        if (duration <= 0) {
            previous.opacity = 0
            current.opacity = 1
            current.rise = 0
            return
        }
        change.start()
    }

    ParallelAnimation {
        id: change
        NumberAnimation {
            target: current; property: "rise"
            from: current.height * 0.45; to: 0
            duration: root.duration
            easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
        NumberAnimation {
            target: current; property: "opacity"
            from: 0; to: 1
            duration: root.duration
            easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
        NumberAnimation {
            target: previous; property: "opacity"
            from: 1; to: 0
            duration: root.duration
            easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }
}
