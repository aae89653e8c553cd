import QtQuick
import Tallowen.Kit

// The logo picture in a `size` square. Fixed art, no motion.
Item {
    id: root

    property real size: 38

    implicitWidth: size
    implicitHeight: size

    LogoPainter {
        width: root.size
        height: root.size
        anchors.centerIn: parent
    }
}
