import QtQuick
import QtQuick.Shapes

// The line glyphs of the lock, legal and onboarding screens, drawn on a 24-unit grid: "lock-open",
// "shield-check", "shield", "check", "back", "eye", "eye-off", "close", "forward", "play", "lock",
// "mail", "mail-open", "alert", "shield-alert", "link" and "wave".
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
        "close": ["M6 6 L18 18", "M18 6 L6 18"],
        "forward": ["M5 12 H19", "M13 6 L19 12 L13 18"],
        "play": ["M8 5 L19 12 L8 19 Z"],
        "lock": ["M6 11 H18 V20 H6 Z", "M8.5 11 V7.5 A3.5 3.5 0 0 1 15.5 7.5 V11"],
        "mail": ["M3.5 6 H20.5 V18 H3.5 Z", "M3.5 7 L12 13 L20.5 7"],
        "mail-open": ["M3.5 10 L12 4 L20.5 10 V20 H3.5 Z", "M3.5 10 L12 15.5 L20.5 10"],
        "alert": ["M21 12 A9 9 0 1 1 3 12 A9 9 0 1 1 21 12 Z", "M12 7.5 V12.5", "M12 16 V16.1"],
        "shield-alert": ["M12 3 L19 6 V11 C19 15.5 16 18.8 12 21 C8 18.8 5 15.5 5 11 V6 Z", "M12 8 V12.5", "M12 15.6 V15.7"],
        "link": ["M10.5 13.5 L13.5 10.5", "M9 11 L7 13 A3.2 3.2 0 0 0 11.5 17.5 L13.5 15.5",
                 "M10.5 8.5 L12.5 6.5 A3.2 3.2 0 0 1 17 11 L15 13"],
        "wave": ["M4 10 V14 M8 7 V17 M12 4 V20 M16 7 V17 M20 10 V14"]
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
