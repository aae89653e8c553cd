import QtQuick
import Tallowen.Kit

AmbientBackground {
    animate: false
    intensity: 0.5
    theme: Themes.themeById("ember")
}
