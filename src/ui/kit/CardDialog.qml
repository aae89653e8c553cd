import QtQuick
import Tallowen.Kit

// The fixed-width card of the account and security dialogs. Its content is built again whenever
// the store notifies, so it always shows the current state; content that binds to the state itself
// and keeps what was typed opens with `rebuildsOnStoreChange` off, so a change elsewhere (a
// listen, a sync) never throws its input away.
AppDialog {
    id: root

    property bool rebuildsOnStoreChange: true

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
        enabled: root.rebuildsOnStoreChange
        function onStoreChanged() { root.rebuild() }
    }
}
