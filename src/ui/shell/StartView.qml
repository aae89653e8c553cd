import QtQuick
import Tallowen.Kit

// The app's first frame, shown the moment the window opens: the page background's own colour, on
// which the shell draws its background. Which gate shows (onboarding, the lock screen) and
// everything the user saved come with the store, once the key to the saved data is there, so
// nothing here can show a screen that is not theirs; the root view then takes this one's place.
Rectangle {
    objectName: "startView"
    color: KitEnvironment.theme ? KitEnvironment.theme.baseColour : "#F5EFE6"
}
