import QtQuick
import QtTest
import Tallowen.Kit

Item {
    id: top
    width: 600
    height: 400

    Item {
        id: background
        x: 50
        y: 40
        width: 500
        height: 300
    }

    ArtistNameLine {
        id: audiusLine
        x: 100
        y: 100
        width: 200
        trackId: "t-1"
        artist: "Audius <b>Artist</b>"
        artistId: "a-1"
        source: "audius"
    }

    ArtistNameLine {
        id: spotifyLine
        x: 100
        y: 150
        width: 200
        trackId: "t-2"
        artist: "Spotify Artist"
        artistId: "s-1"
        source: "spotify"
    }

    Item { id: unsized; x: 10; y: 10 }

    SignalSpy { id: artistRequests; target: KitEnvironment; signalName: "artistRequested" }

    Component {
        id: entranceComponent
        StaggeredEntrance {
            width: 100
            height: 20
            Rectangle { anchors.fill: parent }
        }
    }

    Component {
        id: avatarComponent
        UserAvatar { size: 40 }
    }

    Component {
        id: focusComponent
        AutofocusHost {
            width: 50
            height: 50
            property alias inner: field
            Item { id: field; focus: true }
        }
    }

    TestCase {
        name: "KitComponents"
        when: windowShown

        function init() {
            mouseMove(top, 590, 390)
            kitTest.freshKit()
            artistRequests.clear()
        }

        function test_artistLinkOpensTheArtistFromItsCentre() {
            verify(audiusLine.isLink)
            compare(audiusLine.textFormat, Text.PlainText)
            mouseMove(audiusLine, 5, 5)
            verify(audiusLine.font.underline)
            mouseClick(audiusLine, 5, 5)
            compare(artistRequests.count, 1)
            const args = artistRequests.signalArguments[0]
            compare(args[0], "a-1")
            compare(Qt.colorEqual(args[1], Kit.placeholderColorFor("t-1")), true)
            // No primary background on screen: window coordinates.
            const centre = audiusLine.mapToItem(null, audiusLine.width / 2, audiusLine.height / 2)
            compare(args[2].x, centre.x)
            compare(args[2].y, centre.y)
            compare(args[3], "Audius <b>Artist</b>")
            compare(args[4], "audius")
        }

        function test_spotifyArtistIsPlainTextUntilLinked() {
            verify(!spotifyLine.isLink)
            mouseMove(spotifyLine, 5, 5)
            verify(!spotifyLine.font.underline)
            mouseClick(spotifyLine, 5, 5)
            compare(artistRequests.count, 0)
            KitEnvironment.spotifyConnected = true
            verify(spotifyLine.isLink)
            mouseClick(spotifyLine, 5, 5)
            compare(artistRequests.count, 1)
        }

        function test_transitionOriginMeasuresInThePrimaryBackground() {
            compare(Kit.transitionOriginOf(unsized), undefined)
            compare(Kit.transitionOriginOf(null), undefined)
            KitEnvironment.primaryBackground = background
            const origin = Kit.transitionOriginOf(audiusLine)
            compare(origin.x, 100 + audiusLine.width / 2 - 50)
            compare(origin.y, 100 + audiusLine.height / 2 - 40)
            background.visible = false
            const fallback = Kit.transitionOriginOf(audiusLine)
            compare(fallback.x, 100 + audiusLine.width / 2)
            background.visible = true
        }

        function test_staggeredEntranceRunsOnceAndCapsItsDelay() {
            const first = createTemporaryObject(entranceComponent, top, { index: 0 })
            verify(first.running)
            compare(first.progress, 0)
            const far = createTemporaryObject(entranceComponent, top, { index: 500 })
            compare(far.delay, 90 * far.maxStaggerSteps)
            tryCompare(first, "progress", 1, 2000)

            KitEnvironment.reduceMotion = true
            const still = createTemporaryObject(entranceComponent, top, { index: 3 })
            verify(!still.running)
            compare(still.progress, 1)
        }

        function test_avatarInitialAndPictureRules() {
            const avatar = createTemporaryObject(avatarComponent, top, { userName: "   " })
            compare(avatar.initial, "\u266A")
            avatar.userName = " zoë"
            compare(avatar.initial, "Z")
            avatar.picture = "file:///etc/passwd"
            compare(avatar.safePicture.toString(), "")
            avatar.picture = "https://img.example.com/me.jpg"
            compare(avatar.safePicture.toString(), "https://img.example.com/me.jpg")
            compare(avatar.implicitWidth, 40)
            avatar.showRing = true
            compare(avatar.implicitWidth, 40 * 1.14)
        }

        function test_autofocusHostTakesTheFocusWhenShown() {
            const host = createTemporaryObject(focusComponent, top)
            verify(host.activeFocus)
            verify(host.inner.activeFocus)
        }
    }
}
