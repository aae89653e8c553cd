import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// The app's frosted card: a translucent white rounded rectangle with a fine white border. While
// the aurora program runs, the primary background draws the glass under it; otherwise the card
// blurs its own backdrop.
Item {
    id: root

    property real cornerRadius: 22
    property bool frosted: true
    // Of the white fill when frosted.
    property real fillOpacity: 0.6
    property real padding: 0
    default property alias content: holder.data

    readonly property Item background: KitEnvironment.primaryBackground
    readonly property bool glassByBackground: frosted && AuroraProgram.loaded && background !== null
    readonly property bool ownBlur: frosted && !glassByBackground && background !== null

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    GlassPanelSlot {
        id: slot
        objectName: "glassSlot"
        anchors.fill: parent
        radius: root.cornerRadius
        visible: root.frosted
        registered: root.glassByBackground
    }

    // Made only while the card blurs its own backdrop (no program draws the glass): the blur
    // builds its shader when it is made.
    Loader {
        anchors.fill: parent
        active: root.ownBlur
        sourceComponent: ownBlurComponent
    }

    Component {
        id: ownBlurComponent

        Item {
            id: backdrop
            objectName: "glassBackdrop"
            anchors.fill: parent

            ShaderEffectSource {
                id: backdropSource
                anchors.fill: parent
                visible: false
                sourceItem: root.ownBlur ? root.background : null
                sourceRect: slot.rect
                // Half the pixels with half the blur looks the same and costs a quarter.
                textureSize.width: Math.max(1, Math.ceil(root.width / 2))
                textureSize.height: Math.max(1, Math.ceil(root.height / 2))
            }
            GaussianBlur {
                id: blurred
                anchors.fill: parent
                visible: false
                source: backdropSource
                deviation: 11
                radius: 22
                samples: 45
            }
            OpacityMask {
                anchors.fill: parent
                source: blurred
                maskSource: Rectangle {
                    width: backdrop.width
                    height: backdrop.height
                    radius: root.cornerRadius
                    antialiasing: true
                }
            }
        }
    }

    Rectangle {
        objectName: "glassCard"
        anchors.fill: parent
        radius: root.cornerRadius
        antialiasing: true
        color: Qt.rgba(1, 1, 1, root.frosted ? root.fillOpacity : Math.max(0, Math.min(root.fillOpacity + 0.3, 0.94)))
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.7)
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
