import QtQuick
import Tallowen.Kit

AmbientBackground {
    animate: true
    theme: Themes.themeById("daybreak")
}
