import QtQuick
import Tallowen.Kit

// The frame of the settings sections: a still glass card with 22 px inside, its children in a
// column from the left edge.
GlassPanel {
    id: root

    default property alias items: column.data
    property real spacing: 0

    cornerRadius: 22
    frosted: false
    fillOpacity: 0.6
    implicitHeight: column.implicitHeight + 44

    Column {
        id: column
        x: 22
        y: 22
        width: root.width - 44
        spacing: root.spacing
    }
}
