"""Search as a person uses it: Ctrl+K puts the keyboard in the search box, an artist of the fake
catalogue typed and Enter show the results with the top result first; pressing it plays the song,
which sounds and the player bar names. After a new start, the search stands among the recent
searches under the box."""

import re

from harness import JourneyError, run, wait_until

ARTIST = "Lumen Tide"
# The catalogue's songs by the artist; a song tile is named "title, artist".
SONG = re.compile(r"^(.+), " + re.escape(ARTIST) + r"$")


def start_and_search(world):
    """Starts the app on Explore and presses Ctrl+K; the app and the focused search field."""
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    app.find("heading", "Explore", timeout=15)
    app.park_pointer()
    app.focus()
    app.key("k", modifiers=("Control_L",))
    field = app.find("text", "Search")
    wait_until(lambda: app.has_state(field, "focused"), what="the focus in the search box")
    return app, field


def journey(world):
    world.seed("past-gates", "--settings", '{"autoplay": false}')

    # Ctrl+K, the artist, Enter.
    app, field = start_and_search(world)
    world.desktop.type_text(ARTIST)
    wait_until(lambda: app.text_of(field) == ARTIST, what="the artist typed into the search box")
    app.key("Return")

    results = app.find("list", "Search results", timeout=15)
    top = wait_until(lambda: app.first("push button", SONG, root=results), timeout=15,
                     what="the top result by " + ARTIST)
    if app.has_state(field, "focused"):
        raise JourneyError("the search box kept the focus after Enter")
    app.check_tree("the search results")

    # The top result plays: it sounds, and the player bar names it.
    title = SONG.match(top.name).group(1)
    app.press(top)
    world.desktop.sound_on(timeout=10)
    bar = app.find("push button", "Now playing", timeout=10)
    wait_until(lambda: bar.description == title, what=f"the player bar naming {title!r}")
    app.stop()

    # The next start keeps the search among the recent ones.
    app, field = start_and_search(world)
    panel = app.find("panel", "Recent searches", timeout=10)
    chip = app.find("push button", ARTIST, root=panel)
    app.check_tree("the recent searches")

    # The chip searches again.
    app.press(chip)
    results = app.find("list", "Search results", timeout=15)
    wait_until(lambda: app.first("push button", SONG, root=results), timeout=15, what="the results again")


run(journey)
