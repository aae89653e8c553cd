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

    readonly property bool running: backgroundState.running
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
        id: backgroundState
        objectName: "backgroundState"
        theme: root.theme
        animate: root.animate
        intensity: root.intensity
        primary: root.primary
        width: root.width
        height: root.height
        devicePixelRatio: Screen.devicePixelRatio
    }

    // Made only while there is no program: a full-window picture of its own otherwise.
    Loader {
        anchors.fill: parent
        active: !AuroraProgram.loaded
        sourceComponent: AmbientStrandsPainter {
            objectName: "auroraStrands"
            theme: root.theme
            time: backgroundState.time
            intensity: root.intensity
        }
    }

    // Made only once the program is there (without one, the effect would run its default
    // shader), and only while it draws: the background moves, or its still picture is not taken
    // yet. A background at rest shows the picture alone, and the program's buffers go.
    Loader {
        id: program
        anchors.fill: parent
        active: AuroraProgram.loaded && (root.running || !still.ready)
        visible: !still.ready
        // The field is soft throughout: drawn at half the pixels and scaled up, it looks the same
        // and costs a quarter.
        layer.enabled: active
        layer.smooth: true
        layer.textureSize.width: Math.max(1, Math.ceil(width * Screen.devicePixelRatio / 2))
        layer.textureSize.height: Math.max(1, Math.ceil(height * Screen.devicePixelRatio / 2))
        sourceComponent: ShaderEffect {
            objectName: "auroraProgram"
            fragmentShader: AuroraProgram.shaderSource
            property vector4d p0: backgroundState.vectors[0]
            property vector4d p1: backgroundState.vectors[1]
            property vector4d p2: backgroundState.vectors[2]
            property vector4d p3: backgroundState.vectors[3]
            property vector4d p4: backgroundState.vectors[4]
            property vector4d p5: backgroundState.vectors[5]
            property vector4d p6: backgroundState.vectors[6]
            property vector4d p7: backgroundState.vectors[7]
            property vector4d p8: backgroundState.vectors[8]
            property vector4d p9: backgroundState.vectors[9]
            property vector4d p10: backgroundState.vectors[10]
            property vector4d p11: backgroundState.vectors[11]
            property vector4d p12: backgroundState.vectors[12]
            property vector4d p13: backgroundState.vectors[13]
            property vector4d p14: backgroundState.vectors[14]
            property vector4d p15: backgroundState.vectors[15]
            property vector4d p16: backgroundState.vectors[16]
            property vector4d p17: backgroundState.vectors[17]
            property vector4d p18: backgroundState.vectors[18]
            onStatusChanged: {
                if (status === ShaderEffect.Error)
                    AuroraProgram.reportFailure(log)
            }
        }
    }

    AuroraStillLayer {
        id: still
        objectName: "auroraStill"
        anchors.fill: parent
        visible: ready
        source: program.item as Item
        key: AuroraProgram.loaded ? backgroundState.stillKey : ""
    }
}
