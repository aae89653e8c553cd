import QtQuick
import QtTest
import Tallowen.Core
import Tallowen.Kit

Item {
    id: popupsTest
    width: 900
    height: 600

    ToastHost { id: toasts }

    Item { id: view; width: 10; height: 10 }

    property track song: kitTest.song("t1", "Blue", "Ann", 200)
    property var songs: [kitTest.song("t0", "Zero", "Ann", 100), song]

    Component {
        id: likedContent
        Text {
            objectName: "likedText"
            width: 200
            height: 40
            text: KitTracks.isLiked(popupsTest.song) ? "liked" : "not liked"
        }
    }

    Component {
        id: rowComponent
        TrackRow {
            width: 800
            track: popupsTest.song
            index: 1
            queue: popupsTest.songs
        }
    }

    SignalSpy { id: closedSpy; signalName: "closed" }

    TestCase {
        name: "Popups"
        when: windowShown

        function init() {
            kitTest.freshKit()
            closedSpy.clear()
            mouseMove(popupsTest, 890, 590)
        }
        function cleanup() {
            toasts.dismiss()
            tryCompare(toasts, "active", false)
        }

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_twoQuickToastsLeaveOne() {
            Popups.showToast(view, "first")
            tryCompare(toasts.card, "opacity", 1)
            Popups.showToast(view, "second")
            compare(toasts.message, "first")
            compare(toasts.shown, false)
            tryCompare(toasts, "message", "second")
            compare(toasts.shown, true)
            tryCompare(toasts.card, "opacity", 1)
            compare(findNamed(toasts, "toastUndo").visible, false)
        }

        function test_toastEndsAfterFourSecondsOfTheKitClock() {
            Popups.showToast(view, "short")
            tryCompare(toasts.card, "opacity", 1)
            kitTest.advance(3999)
            compare(toasts.shown, true)
            kitTest.advance(1)
            compare(toasts.shown, false)
            tryCompare(toasts, "active", false)
        }

        function test_undoRunsOnceAndCloses() {
            let undone = 0
            Popups.showToast(view, "hidden", function() { undone++ })
            tryCompare(toasts.card, "opacity", 1)
            const undo = findNamed(toasts, "toastUndo")
            verify(undo.visible)
            mouseClick(undo)
            mouseClick(undo)
            compare(undone, 1)
            tryCompare(toasts, "active", false)
        }

        function test_dialogsUnderReducedMotionOpenAndCloseAtOnce_data() {
            return [{ tag: "app", card: false }, { tag: "card", card: true }]
        }
        function test_dialogsUnderReducedMotionOpenAndCloseAtOnce(data) {
            KitEnvironment.reduceMotion = true
            const dialog = data.card ? Popups.showCardDialog(view, likedContent)
                                     : Popups.showAppDialog(view, likedContent)
            verify(dialog)
            compare(dialog.duration, 1)
            tryCompare(dialog, "opened", true, 200)
            compare(dialog.card.scale, 1)
            compare(dialog.card.opacity, 1)
            if (data.card)
                compare(dialog.card.width, 440)
            closedSpy.target = dialog
            dialog.close()
            tryCompare(closedSpy, "count", 1, 200)
        }

        function test_dialogsGrowInWithMotion() {
            const dialog = Popups.showAppDialog(view, likedContent)
            compare(dialog.duration, 340)
            verify(dialog.card.scale < 1)
            tryCompare(dialog, "opened", true)
            compare(dialog.card.scale, 1)
            closedSpy.target = dialog
            // A click on the darkened window closes it.
            mouseClick(popupsTest, 5, 5)
            tryCompare(closedSpy, "count", 1)
        }

        function test_aClickOutsideADialogClosesItAndTapsNothingUnder_data() {
            return [{ tag: "app", card: false }, { tag: "card", card: true }]
        }
        function test_aClickOutsideADialogClosesItAndTapsNothingUnder(data) {
            KitEnvironment.reduceMotion = true
            const row = createTemporaryObject(rowComponent, popupsTest, { y: 40 })
            waitForRendering(row)
            const dialog = data.card ? Popups.showCardDialog(view, likedContent)
                                     : Popups.showAppDialog(view, likedContent)
            tryCompare(dialog, "opened", true, 200)
            closedSpy.target = dialog
            // On the darkened window, right over the row.
            mouseClick(row, 300, 10)
            tryCompare(closedSpy, "count", 1, 200)
            compare(kitTest.calls(), [])
        }

        function test_cardDialogFollowsTheStore() {
            KitEnvironment.reduceMotion = true
            const card = Popups.showCardDialog(view, likedContent)
            const general = Popups.showAppDialog(view, likedContent)
            compare(card.loader.item.text, "not liked")
            kitTest.likeQuietly("t1")
            KitEnvironment.notifyStoreChanged()
            compare(card.loader.item.text, "liked")
            compare(general.loader.item.text, "not liked")
            let closed = 0
            card.closed.connect(() => closed++)
            general.closed.connect(() => closed++)
            card.close()
            general.close()
            // Gone before the next test clicks where they were.
            tryVerify(() => closed === 2, 500)
        }

        function test_hideThenUndoFromTheRowMenu() {
            KitEnvironment.spotifyConnected = true
            const row = createTemporaryObject(rowComponent, popupsTest, { y: 100 })
            waitForRendering(row)
            const menu = KitTracks.showTrackMenu(row, popupsTest.song, row.mapToGlobal(50, 10), { allowNotInterested: true })
            verify(menu)
            const values = menu.entries.filter(e => !e.divider).map(e => e.value)
            compare(values, ["next", "queue", "radio", "add", "like", "link", "hide"])
            waitForRendering(menu)
            const hide = findNamed(menu, "menuEntry_hide")
            verify(hide)
            mouseClick(hide)
            verify(kitTest.isHidden("t1"))
            tryCompare(toasts, "message", "Got it. \u201CBlue\u201D won\u2019t be suggested again.")
            tryCompare(toasts.card, "opacity", 1)
            mouseClick(findNamed(toasts, "toastUndo"))
            verify(!kitTest.isHidden("t1"))
        }

        function test_rightClickOnARowWithRemoveOffersRemove() {
            let removed = 0
            const row = createTemporaryObject(rowComponent, popupsTest, { y: 100, onRemove: function() { removed++ } })
            waitForRendering(row)
            mouseClick(row, 300, 10, Qt.RightButton)
            const remove = findNamed(popupsTest.Window.window.contentItem, "menuEntry_remove")
            verify(remove)
            mouseClick(remove)
            compare(removed, 1)
        }

        function test_pausedCurrentRowShowsTheEqualiserAndResumes() {
            const row = createTemporaryObject(rowComponent, popupsTest, { y: 100 })
            kitTest.setCurrent("t1", false)
            compare(row.leadingGlyph, "equaliser")
            mouseMove(row, 300, 10)
            compare(row.leadingGlyph, "equaliser")
            mouseClick(row, 300, 10)
            compare(kitTest.calls(), ["toggle"])
        }

        function test_rowClickPlaysTheListFromItself() {
            const row = createTemporaryObject(rowComponent, popupsTest, { y: 100 })
            verify(row.showsNumber)
            mouseClick(row, 300, 10)
            compare(kitTest.calls(), ["play:t1:2:1"])
        }

        function test_withoutSpotifyTheAddButtonTakesNoSpace() {
            const row = createTemporaryObject(rowComponent, popupsTest, { y: 100 })
            const add = findNamed(row, "rowAddButton")
            compare(add.width, 0)
            KitEnvironment.spotifyConnected = true
            compare(add.width, 19)
        }

        function test_heartTogglesTheLike() {
            const row = createTemporaryObject(rowComponent, popupsTest, { y: 100 })
            waitForRendering(row)
            mouseClick(findNamed(row, "likeButton"))
            verify(kitTest.isLiked("t1"))
            compare(kitTest.calls(), ["like:t1"])
        }

        function test_addToPlaylistDialogAddsAndCloses() {
            kitTest.setPlaylist("p1", "Mine")
            KitEnvironment.reduceMotion = true
            const dialog = KitTracks.showAddToPlaylistDialog(view, popupsTest.song)
            verify(dialog)
            tryCompare(dialog, "opened", true, 200)
            closedSpy.target = dialog
            mouseClick(findNamed(dialog, "playlist_p1"))
            compare(kitTest.calls(), ["add:p1:t1"])
            tryCompare(closedSpy, "count", 1, 500)
        }

        function test_failedAddShowsItsSentence() {
            kitTest.setPlaylist("p1", "Mine")
            kitTest.setAddFailure("That playlist is gone.")
            KitEnvironment.reduceMotion = true
            const dialog = KitTracks.showAddToPlaylistDialog(view, popupsTest.song)
            tryCompare(dialog, "opened", true, 200)
            mouseClick(findNamed(dialog, "playlist_p1"))
            tryCompare(dialog, "failure", "That playlist is gone.")
            closedSpy.target = dialog
            dialog.close()
            tryCompare(closedSpy, "count", 1, 500)
        }
    }
}
