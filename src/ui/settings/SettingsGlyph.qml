import QtQuick
import QtQuick.Shapes

// The line glyphs of the lock and legal screens, drawn on a 24-unit grid: "lock-open",
// "shield-check", "shield", "check", "back", "eye", "eye-off" and "close".
Item {
    id: root

    property string name
    property real size: 20
    property color colour: "#292822"
    property real strokeWidth: 2

    readonly property var paths: ({
        "lock-open": ["M6 11 H18 V20 H6 Z", "M8.5 11 V7.5 A3.5 3.5 0 0 1 15.3 6.4"],
        "shield-check": ["M12 3 L19 6 V11 C19 15.5 16 18.8 12 21 C8 18.8 5 15.5 5 11 V6 Z", "M9 12 L11.2 14.2 L15.2 10"],
        "shield": ["M12 3 L19 6 V11 C19 15.5 16 18.8 12 21 C8 18.8 5 15.5 5 11 V6 Z"],
        "check": ["M5 12.5 L10 17 L19 7.5"],
        "back": ["M19 12 H5", "M11 6 L5 12 L11 18"],
        "eye": ["M2.5 12 C5.5 6.5 18.5 6.5 21.5 12 C18.5 17.5 5.5 17.5 2.5 12 Z",
                "M15 12 A3 3 0 1 1 9 12 A3 3 0 1 1 15 12 Z"],
        "eye-off": ["M2.5 12 C5.5 6.5 18.5 6.5 21.5 12 C18.5 17.5 5.5 17.5 2.5 12 Z",
                    "M15 12 A3 3 0 1 1 9 12 A3 3 0 1 1 15 12 Z", "M4 4 L20 20"],
        "close": ["M6 6 L18 18", "M18 6 L6 18"]
    })
    readonly property var strokes: paths[name] !== undefined ? paths[name] : []

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true
    // Smooth edges on the small glyphs, at the glyph's own size.
    layer.enabled: visible
    layer.samples: 4

    component Stroke: ShapePath {
        property int index
        strokeColor: root.colour
        strokeWidth: root.strokeWidth * 24 / root.size
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathSvg { path: root.strokes.length > index ? root.strokes[index] : "" }
    }

    Shape {
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: root.size / 24

        Stroke { index: 0 }
        Stroke { index: 1 }
        Stroke { index: 2 }
    }
}
