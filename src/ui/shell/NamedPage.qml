import QtQuick
import Tallowen.Kit

// A top-level page that shows its name in the page header and nothing else.
Item {
    id: page

    property string title

    PageHeader {
        anchors.left: parent.left
        anchors.right: parent.right
        title: page.title
    }
}
