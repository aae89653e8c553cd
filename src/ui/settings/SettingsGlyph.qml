import QtQuick
import QtQuick.Shapes

// The line glyphs of the lock, security, profile, settings and legal screens, drawn on a 24-unit grid; the
// names are the keys of `paths`.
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
        "wave": ["M4 10 V14 M8 7 V17 M12 4 V20 M16 7 V17 M20 10 V14"],
        "password": ["M3 8 H21 V16 H3 Z", "M7.5 12 H7.6", "M12 12 H12.1", "M16.5 12 H16.6"],
        "mail-unread": ["M14 6 H3 V18 H21 V11", "M3.5 7 L12 13 L16 10.3",
                        "M22 5.5 A2.5 2.5 0 1 1 17 5.5 A2.5 2.5 0 1 1 22 5.5 Z"],
        "verified": ["M21 12 A9 9 0 1 1 3 12 A9 9 0 1 1 21 12 Z", "M8 12.5 L11 15.5 L16.5 9.5"],
        "error": ["M21 12 A9 9 0 1 1 3 12 A9 9 0 1 1 21 12 Z", "M12 7.5 V13", "M12 16.5 V16.6"],
        "shield-x": ["M12 3 L19 6 V11 C19 15.5 16 18.8 12 21 C8 18.8 5 15.5 5 11 V6 Z", "M9.5 9.5 L14.5 14.5",
                     "M14.5 9.5 L9.5 14.5"],
        "shield-off": ["M12 3 L19 6 V11 C19 15.5 16 18.8 12 21 C8 18.8 5 15.5 5 11 V6 Z", "M4 4 L20 20"],
        "computer": ["M3 5 H21 V16 H3 Z", "M8.5 20 H15.5", "M12 16 V20"],
        "history": ["M4.5 12 A7.5 7.5 0 1 0 6.7 6.7", "M4.5 4 V8 H8.5", "M12 8 V12 L15 14"],
        "log-out": ["M10 4 H5 V20 H10", "M14 8 L18 12 L14 16", "M18 12 H9"],
        "camera": ["M4 8 H8 L9.5 5.5 H14.5 L16 8 H20 V19 H4 Z", "M15.5 13 A3.5 3.5 0 1 1 8.5 13 A3.5 3.5 0 1 1 15.5 13 Z"],
        "pencil": ["M4 20 L5 15.5 L15.5 5 L19 8.5 L8.5 19 Z", "M13.5 7 L17 10.5"],
        "cloud": ["M7 18 H17 A4 4 0 0 0 17.5 10 A5.5 5.5 0 0 0 7 9.5 A4.2 4.2 0 0 0 7 18 Z"],
        "cloud-check": ["M7 18 H17 A4 4 0 0 0 17.5 10 A5.5 5.5 0 0 0 7 9.5 A4.2 4.2 0 0 0 7 18 Z",
                        "M9.5 13.5 L11.5 15.5 L15 12"],
        "sync": ["M18.5 8.5 A7 7 0 0 0 5.5 9.5", "M19 4.5 V8.5 H15", "M5.5 15.5 A7 7 0 0 0 18.5 14.5", "M5 19.5 V15.5 H9"],
        "person": ["M16 8 A4 4 0 1 1 8 8 A4 4 0 1 1 16 8 Z", "M4.5 20 C5.5 15 18.5 15 19.5 20"],
        "badge": ["M3 6 H21 V18 H3 Z", "M11 10.5 A2 2 0 1 1 7 10.5 A2 2 0 1 1 11 10.5 Z", "M6 15.5 C6.8 13.6 11.2 13.6 12 15.5",
                  "M14.5 10 H18 M14.5 13.5 H18"],
        "link-off": ["M9 15 L15 9", "M10.5 6.5 L12.5 4.5 A4 4 0 0 1 19.5 11.5 L17.5 13.5",
                     "M13.5 17.5 L11.5 19.5 A4 4 0 0 1 4.5 12.5 L6.5 10.5"],
        "open-in-new": ["M19 13 V19 H5 V5 H11", "M14 4 H20 V10", "M20 4 L11 13"],
        "insights": ["M4 19 L9 13 L13 16 L20 8", "M15 8 H20 V13"],
        "equalizer": ["M6 18 V11", "M10 18 V6", "M14 18 V9", "M18 18 V13"],
        "document": ["M6.5 3 H14 L18.5 7.5 V21 H6.5 Z", "M14 3 V7.5 H18.5", "M9.5 12.5 H15.5", "M9.5 16.5 H15.5"],
        "system-update": ["M4 5 H20 V16 H4 Z", "M9 20 H15 M12 16 V20", "M12 7.5 V13", "M9.5 10.8 L12 13.3 L14.5 10.8"],
        "verified-badge": ["M12 2.8 L14.4 4.6 L17.4 4.5 L18.3 7.4 L20.7 9.2 L19.8 12 L20.7 14.8 L18.3 16.6 L17.4 19.5 L14.4 19.4 L12 21.2 L9.6 19.4 L6.6 19.5 L5.7 16.6 L3.3 14.8 L4.2 12 L3.3 9.2 L5.7 7.4 L6.6 4.5 L9.6 4.6 Z",
                           "M8.5 12.2 L11 14.6 L15.6 9.8"],
        "sparkle": ["M12 3 C12.8 8.5 15.5 11.2 21 12 C15.5 12.8 12.8 15.5 12 21 C11.2 15.5 8.5 12.8 3 12 C8.5 11.2 11.2 8.5 12 3 Z"],
        "sign-in": ["M14 4 H19 V20 H14", "M10 8 L14 12 L10 16", "M14 12 H4"]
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
        Stroke { index: 3 }
    }
}
