import QtQuick
import Tallowen.Kit

// The fixed-width card of the account and security dialogs. Its content is built again whenever
// the store notifies, so it always shows the current state.
AppDialog {
    id: root

    openScaleFrom: 0.92
    openDuration: 320
    clipContent: false
    fixedWidth: 440
    contentLeft: 28
    contentRight: 28
    contentTop: 26
    contentBottom: 22

    Connections {
        target: KitEnvironment
        function onStoreChanged() { root.rebuild() }
    }
}
