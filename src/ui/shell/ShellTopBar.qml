import QtQuick
import QtQuick.Controls

// Stands in for the top bar: the search box the Ctrl+K shortcut focuses.
Item {
    id: bar
    objectName: "topBar"
    property alias searchField: search

    TextField {
        id: search
        objectName: "searchBox"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(420, parent.width)
        placeholderText: qsTr("Search")
    }
}
