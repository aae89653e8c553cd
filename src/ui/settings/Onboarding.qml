import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// The first-run flow over the whole window: a frosted card with the step dots, the current step
// and the row of Back and Continue. Steps slide in from the side they come from; the card grows or
// shrinks to each. At the end the flow fades up and away, and the store takes the answers.
FocusScope {
    id: root
    objectName: "onboarding"
    focus: true

    readonly property alias flow: flow
    readonly property real contentWidth: 460
    readonly property int switchDuration: KitEnvironment.reduceMotion ? 0 : 380
    property real closing: 0

    opacity: 1 - closing

    OnboardingFlow {
        id: flow
        store: AppStore
        onClosingStarted: closeRun.start()
    }

    NumberAnimation {
        id: closeRun
        target: root
        property: "closing"
        from: 0
        to: 1
        duration: 520
        easing.type: Easing.InCubic
        onFinished: flow.closingFinished()
    }

    Component.onCompleted: root.forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            if (SecurityForms.plainEnter(event.key, event.modifiers, event.isAutoRepeat))
                flow.next()
            return
        }
        // The app's own shortcuts stay under the flow, but for the fullscreen key.
        if (event.key !== Qt.Key_F11)
            event.accepted = true
    }

    FocusTrap {}

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0xFB / 255, 0xF7 / 255, 0xF1 / 255, 0.2)
    }

    // The app under the flow takes no pointer input.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: card
        objectName: "onboardingCard"
        width: 540
        height: column.implicitHeight + 2 * 40
        anchors.horizontalCenter: parent.horizontalCenter
        y: (root.height - height) / 2 - 24 * root.closing
        scale: 1 - 0.04 * root.closing

        RectangularGlow {
            anchors.fill: parent
            anchors.topMargin: 24
            anchors.bottomMargin: -24
            glowRadius: 30
            spread: 0
            cornerRadius: 30 + glowRadius
            color: Qt.rgba(0x8A / 255, 0x5A / 255, 0x2E / 255, 0.14)
        }

        GlassPanel {
            anchors.fill: parent
            cornerRadius: 30
            fillOpacity: 0.82
            frosted: KitEnvironment.quality !== KitEnvironment.Lite
        }

        Column {
            id: column
            x: 40
            y: 40
            width: root.contentWidth
            spacing: 0

            OnboardingStepDots {
                objectName: "stepDots"
                anchors.horizontalCenter: parent.horizontalCenter
                current: flow.step
            }
            Item { width: 1; height: 30 }

            Item {
                id: stepHolder
                objectName: "stepHolder"
                width: root.contentWidth
                height: currentHeight
                readonly property real currentHeight: slots.itemAt(flow.step) && slots.itemAt(flow.step).item // qmllint disable type
                                                      ? slots.itemAt(flow.step).item.implicitHeight : 0
                // Also with reduce motion: the card grows and shrinks, only the steps switch at once.
                Behavior on height {
                    NumberAnimation {
                        duration: 320
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                    }
                }

                Repeater {
                    id: slots
                    model: [welcomeStep, spotifyStep, heardStep, ageStep, usernameStep, gmailStep, codeStep, passwordStep]
                    delegate: Loader {
                        id: slot
                        required property int index
                        required property var modelData
                        readonly property bool current: flow.step === index
                        property bool leaving: false
                        property real shift: 0
                        width: root.contentWidth
                        x: shift * root.contentWidth
                        active: current || leaving
                        visible: active
                        enabled: current && !flow.finishing
                        focus: current
                        sourceComponent: modelData
                        onLoaded: item.width = Qt.binding(() => root.contentWidth)

                        ParallelAnimation {
                            id: enter
                            NumberAnimation {
                                target: slot; property: "shift"; to: 0
                                duration: root.switchDuration; easing.type: Easing.OutCubic
                            }
                            NumberAnimation {
                                target: slot; property: "opacity"; from: 0; to: 1
                                duration: root.switchDuration; easing.type: Easing.OutCubic
                            }
                        }
                        SequentialAnimation {
                            id: leave
                            ParallelAnimation {
                                NumberAnimation {
                                    target: slot; property: "shift"; from: 0; to: flow.forward ? -0.12 : 0.12
                                    duration: root.switchDuration; easing.type: Easing.InCubic
                                }
                                NumberAnimation {
                                    target: slot; property: "opacity"; to: 0
                                    duration: root.switchDuration; easing.type: Easing.InCubic
                                }
                            }
                            ScriptAction { script: slot.leaving = false } // qmllint disable type
                        }

                        function comeIn() {
                            leave.stop()
                            leaving = false
                            shift = flow.forward ? 0.12 : -0.12
                            opacity = 0
                            enter.restart()
                        }
                        function goOut() {
                            enter.stop()
                            leaving = true
                            leave.restart()
                        }
                    }
                }

                property int shownStep: flow.step
                Connections {
                    target: flow
                    function onStepChanged() {
                        const from = stepHolder.shownStep
                        const to = flow.step
                        if (from === to)
                            return
                        stepHolder.shownStep = to
                        const old = slots.itemAt(from)
                        const now = slots.itemAt(to)
                        if (old)
                            old.goOut() // qmllint disable type
                        if (now)
                            now.comeIn()
                        Qt.callLater(root.focusStep)
                    }
                }
            }

            Item { width: 1; height: 30 }

            Item {
                id: bottomRow
                width: root.contentWidth
                height: 52

                TextButton {
                    id: backButton
                    objectName: "onboardingBack"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Back"
                    icon: "back"
                    colour: "#7E7A70"
                    pressable: flow.backEnabled
                    opacity: flow.step > 0 ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                    onActivated: flow.back()
                }

                OnboardingButton {
                    objectName: "onboardingContinue"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: flow.continueShown
                    label: flow.continueLabel
                    icon: flow.continueIcon
                    colour: "#E2AB56"
                    busy: flow.busy
                    pressable: flow.continueEnabled
                    onActivated: flow.next()
                }

                TextButton {
                    objectName: "continueWithoutSpotify"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !flow.continueShown
                    label: "Continue without Spotify"
                    colour: "#7E7A70"
                    onActivated: flow.continueWithoutSpotify()
                }
            }
        }
    }

    // A step with a field of its own gives it the focus when it shows; the others leave it on the
    // flow, where Enter goes on.
    function focusStep() {
        const slot = slots.itemAt(flow.step)
        if (!slot || !slot.item || !slot.item.hasOwnField) // qmllint disable type
            root.forceActiveFocus()
    }

    Component { id: welcomeStep; OnboardingWelcomeStep { flow: root.flow } }
    Component { id: spotifyStep; OnboardingSpotifyStep { flow: root.flow } }
    Component {
        id: heardStep
        OnboardingChoiceStep {
            title: "How did you hear about Tallowen?"
            subtitle: "It helps us know where people find us."
            answers: flow.heardFromAnswers
            current: flow.heardFrom
            onChose: answer => flow.heardFrom = answer
            OnboardingTextField {
                objectName: "otherField"
                y: 16
                visible: flow.heardFrom === "Other"
                width: root.contentWidth
                height: visible ? implicitHeight : 0
                hint: "Where did you find us?"
                text: flow.otherText
                onEdited: text => flow.otherText = text
                onVisibleChanged: if (visible) input.forceActiveFocus()
            }
        }
    }
    Component {
        id: ageStep
        OnboardingChoiceStep {
            title: "How old are you?"
            subtitle: "Just a range — it helps us make Tallowen right for you."
            answers: flow.ageRangeAnswers
            current: flow.ageRange
            onChose: answer => flow.ageRange = answer
        }
    }
    Component { id: usernameStep; OnboardingUsernameStep { flow: root.flow; readonly property bool hasOwnField: true } }
    Component { id: gmailStep; OnboardingGmailStep { flow: root.flow; readonly property bool hasOwnField: true } }
    Component { id: codeStep; OnboardingCodeStep { flow: root.flow; readonly property bool hasOwnField: true } }
    Component { id: passwordStep; OnboardingPasswordStep { flow: root.flow; readonly property bool hasOwnField: true } }
}
