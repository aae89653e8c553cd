"""Three songs played from Explore, one after the other: Recently played then lists them under
"TODAY", newest first, and Your stats counts three plays of three songs."""

import re

from harness import JourneyError, run, wait_until

ARTISTS = ("Lumen Tide", "Marrow & Moss", "Aarav Mehta", "空の音")
SONG_TILE = re.compile(r", (" + "|".join(re.escape(artist) for artist in ARTISTS) + r")$")


def journey(world):
    world.seed("past-gates", "--settings", '{"autoplay": false}')
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    feed = app.find("list", "Explore", timeout=15)
    tile = wait_until(lambda: app.first("push button", SONG_TILE, root=feed), timeout=15, what="song tiles on Explore")
    app.park_pointer()

    # The tile plays Explore's list from its song; each of the fake songs lasts 4 s. Three have
    # played to their end once the player bar names a fourth.
    app.press(tile)
    world.desktop.sound_on(timeout=10)
    bar = app.find("push button", "Now playing", timeout=10)
    heard = []

    def next_song():
        if bar.description and (not heard or heard[-1] != bar.description):
            heard.append(bar.description)
        return len(heard) >= 4
    wait_until(next_song, timeout=40, interval=0.1, what="four songs in a row")
    app.press(app.find("push button", "Pause"))
    app.find("push button", "Play")
    played = heard[:3]

    # Recently played: today's three songs, the latest first.
    app.press(app.find("push button", "Recently played"))
    app.find("heading", "Recently played", timeout=15)
    app.find("heading", "TODAY", timeout=10)
    listed = app.find("list", "Recently played")
    rows = wait_until(lambda: [node.name for node in app.nodes("list item", root=listed)] or None, timeout=10,
                      what="the rows of Recently played")
    # The fourth song, paused early, is not counted; on a slow machine it may have ended too.
    if len(rows) not in (3, 4) or rows[-3:] != list(reversed(played)):
        raise JourneyError(f"Recently played lists {rows}, after playing {heard}")
    app.check_tree("Recently played")

    # Your stats, from its button: three plays of three songs.
    app.press(app.find("push button", "Your stats"))
    app.find("heading", "Your stats", timeout=15)
    counts = app.find("label", re.compile(r"^\d+ plays? · "), timeout=10)
    if not counts.name.startswith(f"{len(rows)} plays · {len(rows)} songs · "):
        raise JourneyError(f"Your stats says {counts.name!r} after {rows}")
    for song in played:
        app.find("list item", song)
    app.check_tree("Your stats")


run(journey)
