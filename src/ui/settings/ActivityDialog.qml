import QtQuick
import QtQuick.Controls
import Tallowen.Kit
import Tallowen.Settings

// "Recent activity": the whole log of the app lock, newest first; new entries show while it is open.
Column {
    id: root

    property var dialog
    property SecuritySectionModel model
    readonly property string title: "Recent activity"

    spacing: 0

    Item {
        width: root.width
        height: 36
        CardTitle {
            anchors.left: parent.left
            anchors.right: close.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
        }
        HoverScale {
            id: close
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            hoverScale: 1.08
            tappable: true
            Accessible.name: "Close"
            onTapped: if (root.dialog) root.dialog.close()
            SettingsGlyph {
                anchors.centerIn: parent
                name: "close"
                size: 18
                colour: "#7E7A70"
            }
        }
    }
    Item { width: 1; height: 4 }
    CardLine {
        width: root.width
        font.pointSize: 12.5 * 0.75
        text: "On this computer. Something you don’t recognise? Change your password."
    }
    Item { width: 1; height: 12 }
    ListView {
        id: list
        objectName: "activityList"
        width: root.width
        height: Math.min(380, contentHeight)
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        model: root.model ? root.model.activity : []
        ScrollBar.vertical: ScrollBar { Accessible.name: "Scroll the activity"; policy: list.contentHeight > list.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        Accessible.role: Accessible.List
        Accessible.name: root.title
        delegate: Item {
            required property var modelData
            width: list.width
            height: 46
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.text + ", " + modelData.time

            Rectangle {
                id: square
                width: 32
                height: 32
                radius: 10
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(modelData.colour.r, modelData.colour.g, modelData.colour.b, 0.12)
                SettingsGlyph {
                    anchors.centerIn: parent
                    name: modelData.icon
                    size: 17
                    colour: modelData.colour
                }
            }
            Text {
                anchors.left: square.right
                anchors.leftMargin: 12
                anchors.right: time.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#292822"
                font.pointSize: 13 * 0.75
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            Text {
                id: time
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.time
                textFormat: Text.PlainText
                color: "#7E7A70"
                font.pointSize: 12 * 0.75
                Accessible.ignored: true
            }
        }
    }
}
