import QtQuick
import Tallowen.Settings

// A question of the onboarding: the title, a grey line, and one pill per answer in a wrapping row;
// `extra` shows under the answers.
Column {
    id: root

    property string title
    property string subtitle
    property var answers: []
    property string current
    default property alias extra: extraHolder.data

    signal chose(string answer)

    spacing: 0

    OnboardingTitle {
        width: root.width
        text: root.title
    }
    Item { width: 1; height: 8 }
    OnboardingText {
        width: root.width
        text: root.subtitle
    }
    Item { width: 1; height: 22 }
    Flow {
        width: root.width
        spacing: 10
        Accessible.role: Accessible.List
        Accessible.name: root.title
        Repeater {
            model: root.answers
            delegate: OnboardingChoice {
                required property string modelData
                label: modelData
                selected: modelData === root.current
                onChosen: root.chose(modelData)
            }
        }
    }
    Item {
        id: extraHolder
        width: root.width
        height: childrenRect.height > 0 ? childrenRect.height + 16 : 0
    }
}
