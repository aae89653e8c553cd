"""Steps the now-playing journeys share: liked songs from the fake Audius catalogue, and starting
them the way a person does, by pointing at the Liked songs tile and pressing its flyout's play
button."""

import json

from harness import wait_until

# Songs of the fake Audius catalogue (each a 4 s tone); Harbour Lights has timed lyrics on the fake
# LRCLIB.
HARBOUR_LIGHTS = {"id": "D7KyD", "title": "Harbour Lights", "artist": "Lumen Tide", "artistId": "nV3kq",
                  "duration": 4}
MORE_SONGS = [
    {"id": "q3xWm", "title": "Tidewater", "artist": "Lumen Tide", "artistId": "nV3kq", "duration": 4},
    {"id": "L0pZa", "title": "Salt in the Wires", "artist": "Lumen Tide", "artistId": "nV3kq", "duration": 4},
    {"id": "Vw2Rt", "title": "Neon Ferry", "artist": "Lumen Tide", "artistId": "nV3kq", "duration": 4},
    {"id": "bK8sE", "title": "Moss on Granite", "artist": "Marrow & Moss", "duration": 4},
    {"id": "Hc5Yn", "title": "Café & Crème", "artist": "Marrow & Moss", "duration": 4},
    {"id": "Tq1Mv", "title": "Bone Lantern", "artist": "Marrow & Moss", "duration": 4},
]


def seed_liked_songs(world, songs, settings=None):
    """A profile past the gates whose liked songs are `songs`, in that order."""
    arguments = []
    if settings:
        arguments += ["--settings", json.dumps(settings)]
    for song in songs:
        arguments += ["--like", json.dumps(song)]
    world.seed("past-gates", *arguments)


def play_liked_songs(world, app):
    """Points at the Liked songs tile, presses the play button of its flyout and moves on."""
    app.hover(app.find("button", "Liked songs", timeout=20))
    app.press(app.find("button", "Play Liked songs"))
    app.park_pointer()


def drag(world, start, end, steps=12, pause=0.03):
    """Presses the left button at `start`, moves to `end` in small steps and lets go there, as a
    hand would."""
    import time

    from Xlib import X, display as xdisplay
    from Xlib.ext import xtest

    screen = xdisplay.Display(world.desktop.env["DISPLAY"])
    try:
        def at(x, y):
            xtest.fake_input(screen, X.MotionNotify, x=int(x), y=int(y))
            screen.sync()
            time.sleep(pause)

        at(*start)
        xtest.fake_input(screen, X.ButtonPress, 1)
        screen.sync()
        for step in range(1, steps + 1):
            at(start[0] + (end[0] - start[0]) * step / steps, start[1] + (end[1] - start[1]) * step / steps)
        xtest.fake_input(screen, X.ButtonRelease, 1)
        screen.sync()
    finally:
        screen.close()


def wait_for_output_row(app, name):
    """The picker's row of an output, once the picker has listed it."""
    return app.find("push button", name, timeout=15)


def is_checked(app, node):
    return app.has_state(node, "checked")


def quiet_on(world, sink, seconds=1.0, level=200):
    """Nothing louder than `level` on the sink's monitor for `seconds`."""
    loudest = world.desktop.loudest_sample(sink, seconds)
    return 0 <= loudest <= level


__all__ = ["HARBOUR_LIGHTS", "MORE_SONGS", "seed_liked_songs", "play_liked_songs", "drag",
           "wait_for_output_row", "is_checked", "quiet_on", "wait_until"]
