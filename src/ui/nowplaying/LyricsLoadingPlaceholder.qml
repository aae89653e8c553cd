import QtQuick

// Five soft bars where the lyrics will be, while they are looked up.
Item {
    id: root

    objectName: "lyricsLoading"

    Accessible.role: Accessible.StaticText
    Accessible.name: "Loading lyrics"

    Repeater {
        model: [0.72, 0.55, 0.80, 0.40, 0.62]
        delegate: Rectangle {
            required property real modelData
            required property int index
            y: 80 + index * (26 + 18)
            width: root.width * modelData
            height: 26
            radius: 13
            color: "#1AFFFFFF"
        }
    }
}
