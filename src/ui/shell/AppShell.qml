import QtQuick
import QtQuick.Controls
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying
import Tallowen.Release
import Tallowen.Settings
import Tallowen.Shell

// The full-window shell: the page background, the sidebar, the top bar, the current page and the
// player bar, with the whole-window layers over them and the gates that decide which show. It owns
// the app's keyboard and mouse shortcuts.
FocusScope {
    id: shell
    objectName: "appShell"
    focus: true

    readonly property bool gated: AppStore.needsOnboarding || AppStore.isLocked
    // A full-window screen lies over the main layer: what it covers stands still.
    readonly property bool covered: gated || (AppStore.legalPending && !AppStore.showWelcomeGreeting)
                                    || AppStore.whatsNewPending
    readonly property bool lite: KitEnvironment.quality === KitEnvironment.Lite
    readonly property bool transitionsOn: !AppStore.reduceMotion && !lite && AppStore.pageTransitions
    readonly property int pageFade: !transitionsOn && !AppStore.reduceMotion ? 160 : 0
    readonly property bool animateBackground: KitEnvironment.quality === KitEnvironment.Full && !AppStore.reduceMotion
    // The private look changes under its banner, not with the store.
    readonly property bool privateLook: pageBanners.privateLook
    readonly property var theme: KitEnvironment.theme
    // The field Ctrl+K focuses; the top bar's search box.
    property Item searchField: topBar.searchField

    readonly property var pages: [
        { page: AppNav.Explore, title: qsTr("Explore") },
        { page: AppNav.Trending, title: qsTr("Trending") },
        { page: AppNav.Liked, title: qsTr("Liked songs") },
        { page: AppNav.Recent, title: qsTr("Recently played") },
        { page: AppNav.Stats, title: qsTr("Your stats") },
        { page: AppNav.Library, title: qsTr("Your Library") },
        { page: AppNav.Settings, title: qsTr("Settings") }
    ]

    // Escape takes the keyboard focus off a control back to the shell, where Space plays and pauses
    // (the shell is a focus scope: it would hand the focus straight back to the control).
    Keys.onEscapePressed: {
        const focused = shell.Window.activeFocusItem
        if (focused && focused !== shell)
            focused.focus = false
        shell.forceActiveFocus()
    }
    Keys.onPressed: event => {
        const mods = event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier | Qt.MetaModifier)
        if (event.key === Qt.Key_K && mods === Qt.ControlModifier) {
            if (shell.searchField)
                shell.searchField.forceActiveFocus()
            event.accepted = true
        } else if (event.key === Qt.Key_F11 && mods === 0) {
            AppStore.toggleFullscreen()
            event.accepted = true
        } else if (event.key === Qt.Key_Left && mods === Qt.AltModifier) {
            AppStore.goBack(undefined)
            event.accepted = true
        }
    }

    PageBannerController {
        id: pageBanners
        objectName: "pageBanners"
        store: AppStore
    }

    Binding {
        target: KitEnvironment
        property: "privateSession"
        value: pageBanners.privateLook
    }

    SpaceKeyHandler {
        rootFocus: shell
        onTriggered: AppStore.togglePlayFromShell()
    }

    Rectangle {
        anchors.fill: parent
        color: shell.theme ? shell.theme.baseColour : "#F5EFE6"
    }

    // Main layer: off stage while the now-playing overlay covers it completely; under a gate's
    // full-window screen it stays in place but its decorations rest.
    Item {
        id: mainLayer
        objectName: "mainLayer"
        anchors.fill: parent
        clip: true
        visible: !nowPlaying.fullyOpen
        Stage.active: !nowPlaying.fullyOpen && !shell.covered

        AmbientBackground {
            objectName: "pageBackground"
            anchors.fill: parent
            primary: true
            theme: shell.theme
            animate: shell.animateBackground && !nowPlaying.shown && !shell.covered
            intensity: shell.lite ? 0.45 : 1.0
        }

        // Under the content, so it only gets presses on the empty parts of the top strip.
        WindowDragArea {
            objectName: "windowDragArea"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 86
        }

        Item {
            id: content
            objectName: "content"
            anchors.fill: parent
            visible: !shell.gated
            Stage.active: !shell.gated

            Sidebar {
                id: sidebar
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                onNewPlaylistRequested: LibraryMenus.openPlaylistEditor(sidebar)
                onLibraryItemMenuRequested: (item, position) => LibraryMenus.showLibraryItemMenu(
                    sidebar, item, sidebar.mapToGlobal(sidebar.mapFromItem(null, position)))
            }

            Item {
                anchors.left: sidebar.right
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.leftMargin: 26
                anchors.topMargin: 30

                TopBar {
                    id: topBar
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: 36
                    height: implicitHeight
                }

                PageSwitcher {
                    id: pageArea
                    objectName: "pageArea"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: topBar.bottom
                    anchors.topMargin: 24
                    anchors.bottom: parent.bottom
                    banners: pageBanners
                    pages: shell.pages
                    pageFade: shell.pageFade
                    motionAllowed: !AppStore.reduceMotion
                }
            }
        }

        PrivateSessionVignette {
            objectName: "privateSessionVignette"
            anchors.fill: parent
            visible: shell.privateLook && !shell.gated
        }

        PlayerBar {
            id: playerBar
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            width: Math.max(0, Math.min(800, parent.width - 32))
            height: 68
            visible: !shell.gated
        }
    }

    NowPlayingOverlay {
        id: nowPlaying
        anchors.fill: parent
        barItem: playerBar
        recordItem: playerBar.recordItem
    }

    // Onboarding starts over whenever the welcomed setting changes.
    Repeater {
        model: AppStore.needsOnboarding ? [AppStore.welcomed] : []
        delegate: Onboarding {
            width: shell.width
            height: shell.height
            focus: true
        }
    }

    Loader {
        anchors.fill: parent
        active: AppStore.showWelcomeGreeting
        sourceComponent: WelcomeGreeting {
            userName: AppStore.userName
            onDone: AppStore.endWelcomeGreeting()
        }
    }

    Loader {
        anchors.fill: parent
        active: AppStore.isLocked
        focus: active
        sourceComponent: LockScreen {}
    }

    Loader {
        anchors.fill: parent
        active: AppStore.legalPending && !AppStore.showWelcomeGreeting
        focus: active
        sourceComponent: ConsentGate {}
    }

    Loader {
        anchors.fill: parent
        active: AppStore.whatsNewPending
        focus: active
        sourceComponent: WhatsNewWindow {}
    }

    WindowButtons {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.rightMargin: 16
    }

    // The banner over everything while it runs (made only then: a full-window picture of its
    // own); it never takes input.
    Loader {
        anchors.fill: parent
        active: pageBanners.running
        sourceComponent: PageOpenAnimationPainter {
            objectName: "pageOpenBanner"
            scene: pageBanners.banner
            progress: pageBanners.progress
            origin: pageBanners.bannerOrigin
        }
    }

    NumberAnimation {
        id: bannerRun
        target: pageBanners
        property: "progress"
        from: 0
        to: 1
        duration: pageBanners.bannerDuration
    }

    Connections {
        target: pageBanners
        function onBannerStarted() { bannerRun.restart() }
    }

    LighterPromptHost {
        view: shell
    }

    // The mouse back button goes back from anywhere; the press still reaches the views below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onPressed: mouse => {
            AppStore.goBack(undefined)
            mouse.accepted = false
        }
    }
}
