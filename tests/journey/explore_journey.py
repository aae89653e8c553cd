"""Explore on a profile past the gates, with the fake catalogue: song tiles show within 2 s of the
window, a tap on one sounds on the speakers and the player bar names it, scrolling down brings
more sections, and a genre chip shows that genre's feed. Then, with the catalogue's service
stopped, a new start shows the failure with "Try again", and trying again once the service is
back fills the page."""

import re
import time

from harness import JourneyError, run, wait_until

# The fake catalogue's artists: a song tile is named "title, artist".
ARTISTS = ("Lumen Tide", "Marrow & Moss", "Aarav Mehta", "空の音")
SONG_TILE = re.compile(r", (" + "|".join(re.escape(artist) for artist in ARTISTS) + r")$")
END_TEXT = "You’ve heard about everything we could find here"
FAILURE = "Couldn’t reach the music catalogue. Check your connection and try again."


def scroll(app, clicks):
    """Turns the mouse wheel over the Explore list: down for positive clicks, up for negative."""
    feed = app.find("list", "Explore")
    x, y, width, height = feed.queryComponent().getExtents(app.journey.atspi.DESKTOP_COORDS)
    from Xlib import X, display as xdisplay
    from Xlib.ext import xtest
    screen = xdisplay.Display(app.journey.desktop.env["DISPLAY"])
    try:
        xtest.fake_input(screen, X.MotionNotify, x=int(x + width / 2), y=int(y + height / 2))
        button = 5 if clicks > 0 else 4
        for _ in range(abs(clicks)):
            xtest.fake_input(screen, X.ButtonPress, button)
            xtest.fake_input(screen, X.ButtonRelease, button)
            screen.sync()
            time.sleep(0.01)
    finally:
        screen.close()


def journey(world):
    world.seed("past-gates")
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    window_at = time.monotonic()
    # Looked for inside the page's list only: the whole window takes the bus seconds to walk.
    feed = wait_until(lambda: app.first("list", "Explore"), timeout=5, interval=0.05, what="the Explore list")
    looked_at = [time.monotonic()]

    def tiles_shown():
        looked_at[0] = time.monotonic()
        return app.first("push button", SONG_TILE, root=feed)
    wait_until(tiles_shown, timeout=10, interval=0.05, what="song tiles on Explore")
    # The look that found them began here; one look at the list takes the bus about a second.
    seen_at = looked_at[0]
    print(f"first song tiles {seen_at - window_at:.2f} s after the window")
    if seen_at - window_at > 2:
        raise JourneyError(f"the first song tiles showed {seen_at - window_at:.1f} s after the window")

    # A tap on a tile plays it: it sounds; a second tap pauses it, the tile says so and the player
    # bar names it. The fake's songs last 4 s, so the song is paused as soon as it sounds.
    tile = app.first("push button", SONG_TILE)
    name = tile.name
    title = name.rsplit(", ", 1)[0]
    app.press(tile)
    world.desktop.sound_on(timeout=5)
    app.press(tile)
    wait_until(lambda: tile.description == "Paused", timeout=5, what=f"the tile {name!r} marked as paused")
    world.desktop.silence_on(timeout=5)
    app.wait_for("label", title)

    # Scrolling toward the end brings more sections, page after page, until the catalogue has
    # nothing new: the last sections and the end of the feed show.
    for _ in range(10):
        scroll(app, 60)
        time.sleep(0.5)
        if app.first("label", END_TEXT, root=feed):
            break
    wait_until(lambda: app.first("label", END_TEXT, root=feed), timeout=10, what="the end of the feed")
    wait_until(lambda: app.first("heading", "Mixed palette", root=feed), timeout=10, what="the last tiles")
    scroll(app, -600)

    # A genre chip shows its own feed.
    chip = wait_until(lambda: app.first("page tab", "Electronic", root=feed), timeout=10, what="the Electronic chip")
    app.press(chip)
    wait_until(lambda: app.first("heading", "Electronic mix", root=feed), timeout=10, what="the Electronic mix title")
    wait_until(lambda: app.first("heading", "Fresh in Electronic", root=feed), timeout=10,
               what="the Electronic feed's sections")
    app.stop()

    # Without the catalogue: the failure and its retry; with it back, the page fills.
    world.fakes.stop_service("audius")
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    wait_until(lambda: app.first("label", FAILURE), timeout=15, what="the catalogue's failure")
    retry = app.find("push button", "Try again")
    if app.first("push button", SONG_TILE):
        raise JourneyError("song tiles show while the catalogue is away")
    world.fakes.start_service("audius")
    app.press(retry)
    wait_until(lambda: app.first("push button", SONG_TILE), timeout=10, what="song tiles after trying again")
    app.wait_gone("label", FAILURE)


run(journey)
