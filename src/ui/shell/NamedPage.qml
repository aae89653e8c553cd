import QtQuick
import Tallowen.Kit

// An empty top-level page with its name, until the page itself exists.
Item {
    id: page

    property string title

    PageHeader {
        anchors.left: parent.left
        anchors.right: parent.right
        title: page.title
    }
}
