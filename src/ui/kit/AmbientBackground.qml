import QtQuick
import Tallowen.Kit

// The soft, slowly moving colour field behind the pages. Drawn by the aurora program once it is
// loaded, by the plain strands before that or when it cannot be; standing still (previews, or the
// primary one while it may not animate) it shows a cached picture of one frame.
Item {
    id: root

    property AppTheme theme: KitEnvironment.theme
    property bool animate: false
    property real intensity: 1.0
    // The shell's full-window background: glass panels are drawn by it.
    property bool primary: false

    readonly property bool running: state.running
    readonly property bool showsProgram: AuroraProgram.loaded

    Component.onCompleted: {
        if (primary)
            KitEnvironment.primaryBackground = root
    }
    onPrimaryChanged: {
        if (primary)
            KitEnvironment.primaryBackground = root
    }

    AmbientBackgroundState {
        id: state
        theme: root.theme
        animate: root.animate
        intensity: root.intensity
        primary: root.primary
        width: root.width
        height: root.height
        devicePixelRatio: root.Window.window ? root.Window.window.devicePixelRatio : 1
    }

    AmbientStrandsPainter {
        objectName: "auroraStrands"
        anchors.fill: parent
        visible: !AuroraProgram.loaded
        theme: root.theme
        time: state.time
        intensity: root.intensity
    }

    ShaderEffect {
        id: program
        objectName: "auroraProgram"
        anchors.fill: parent
        visible: AuroraProgram.loaded && !still.ready
        fragmentShader: AuroraProgram.shaderSource
        property vector4d p0: state.vectors[0]
        property vector4d p1: state.vectors[1]
        property vector4d p2: state.vectors[2]
        property vector4d p3: state.vectors[3]
        property vector4d p4: state.vectors[4]
        property vector4d p5: state.vectors[5]
        property vector4d p6: state.vectors[6]
        property vector4d p7: state.vectors[7]
        property vector4d p8: state.vectors[8]
        property vector4d p9: state.vectors[9]
        property vector4d p10: state.vectors[10]
        property vector4d p11: state.vectors[11]
        property vector4d p12: state.vectors[12]
        property vector4d p13: state.vectors[13]
        property vector4d p14: state.vectors[14]
        property vector4d p15: state.vectors[15]
        property vector4d p16: state.vectors[16]
        property vector4d p17: state.vectors[17]
        property vector4d p18: state.vectors[18]
        onStatusChanged: {
            if (status === ShaderEffect.Error)
                AuroraProgram.reportFailure(log)
        }
    }

    AuroraStillLayer {
        id: still
        objectName: "auroraStill"
        anchors.fill: parent
        visible: ready
        source: program
        key: AuroraProgram.loaded ? state.stillKey : ""
    }
}
