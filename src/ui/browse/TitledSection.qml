import QtQuick
import Tallowen.Browse

// A feed section under its title: the title, 14 px, then the section's layout at the full width.
Column {
    id: root

    property string title
    default property alias content: holder.data

    spacing: 14

    TileText {
        objectName: "sectionTitle"
        width: root.width
        text: root.title
        font.pixelSize: 20
        font.weight: Font.Bold
        font.letterSpacing: -0.2
        color: "#292822"
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }

    Item {
        id: holder
        width: root.width
        height: childrenRect.height
        // Every layout takes the section's whole width.
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => holder.width)
        }
    }
}
