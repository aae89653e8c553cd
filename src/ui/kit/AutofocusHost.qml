import QtQuick

// A keyboard focus scope that takes the focus the first time it shows, so the shortcuts inside
// work without a click first. `focusItem` (the caller's) gets the focus inside the scope.
FocusScope {
    id: root

    property Item focusItem: null
    property bool focusTaken: false

    function takeFocus() {
        if (focusTaken || !visible)
            return
        focusTaken = true
        if (focusItem)
            focusItem.focus = true
        root.forceActiveFocus()
    }

    onVisibleChanged: takeFocus()
    Component.onCompleted: takeFocus()
}
