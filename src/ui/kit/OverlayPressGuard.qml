import QtQuick

// Keeps an overlay's presses in the overlay (a menu and the area around it that closes it): the tap
// handlers of the pressables under it (a row, a tile) see every press a mouse area takes, and would
// act on it too. Put one in the overlay's root: it takes each press over from the overlay's mouse
// areas once they have seen it, and lets nothing below take it away. The overlay's own pressables
// still get their taps.
TapHandler {
    acceptedButtons: Qt.AllButtons
    gesturePolicy: TapHandler.WithinBounds
    grabPermissions: PointerHandler.CanTakeOverFromItems
}
