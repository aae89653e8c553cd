import QtQuick
import Tallowen.Core

// Stands in for the sidebar: the top-level pages, one line each.
Column {
    id: sidebar
    objectName: "sidebar"
    topPadding: 96
    leftPadding: 24
    spacing: 14

    Repeater {
        model: shell.pages
        delegate: Text {
            required property var modelData
            text: modelData.title
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: AppStore.page === modelData.page ? Font.DemiBold : Font.Normal
            color: "#3A2F24"
            TapHandler { onTapped: AppStore.showPage(modelData.page, undefined) }
        }
    }
}
