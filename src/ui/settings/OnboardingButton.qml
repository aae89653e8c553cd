import QtQuick
import Tallowen.Settings

// The onboarding's main pill ("Get started", "Continue", "Connect Spotify"): white extra-bold label
// with its icon after it, in `colour`, glowing while it can be pressed and faded while it cannot.
DialogButton {
    property alias colour: button.accent

    id: button
    implicitHeight: 52
}
