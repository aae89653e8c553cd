"""A queue of liked songs plays; the listener opens now playing from the player bar, drags the third
upcoming song to the first place in Up Next, skips and hears that song play, and closes the overlay
with Escape."""

from harness import JourneyError, run
from now_playing_steps import HARBOUR_LIGHTS, MORE_SONGS, drag, play_liked_songs, seed_liked_songs, wait_until


def upcoming_titles(app):
    """The songs Up Next lists after the one playing, top to bottom, read again when a row goes
    while it is read."""
    return wait_until(lambda: (read_upcoming(app),), what="a reading of Up Next")[0]


def read_upcoming(app):
    panel = app.find("panel", "Up Next")
    rows = app.nodes("list item", root=panel)
    placed = sorted(rows, key=lambda node: app.screen_rect(node)[1])
    playing = [node for node in placed if node.description == "Playing"]
    if len(playing) != 1:
        raise JourneyError(f"Up Next shows {len(playing)} playing rows")
    return [node.name for node in placed if node.description != "Playing"]


def journey(world):
    seed_liked_songs(world, [HARBOUR_LIGHTS] + MORE_SONGS, {"autoplay": False})
    app = world.start_app()
    play_liked_songs(world, app)
    world.desktop.sound_on()

    app.press(app.find("push button", "Now playing"))
    app.wait_for("panel", "Up Next")
    # Fully open, the overlay covers the player bar, which leaves the bus.
    app.wait_gone("push button", "Now playing")
    # Pausing holds the queue where it is while the listener rearranges it (the songs are short).
    app.press(app.find("push button", "Pause"))
    app.wait_for("push button", "Play")
    app.check_tree("the now-playing overlay")
    before = wait_until(lambda: upcoming_titles(app)[:3] if len(upcoming_titles(app)) >= 3 else None,
                        what="three upcoming songs")
    third, first = before[2], before[0]

    # Pointing at the third row brings out its drag handle; it goes above the first row.
    def grab_points():
        rows = {node.name: node for node in app.nodes("list item", root=app.find("panel", "Up Next"))}
        app.hover(rows[third])
        handle = app.find(None, "Move " + third, timeout=3)
        return app.centre_of(handle), app.screen_rect(rows[first])[1]
    grab, first_top = wait_until(grab_points, what=f"the drag handle of {third!r}")
    drag(world, grab, (grab[0], first_top + 4))
    after = wait_until(lambda: upcoming_titles(app)[0] == third and upcoming_titles(app), timeout=5,
                       what=f"{third!r} to lead Up Next")
    if after[1:3] != [first, before[1]]:
        raise JourneyError(f"the other songs did not keep their order: {after}")
    if not app.nodes("push button", "Play"):
        raise JourneyError("reordering Up Next started the paused song again")

    # Skipping plays the song that now leads Up Next.
    app.press(app.find("push button", "Next"))
    app.wait_for("heading", third)
    world.desktop.sound_on()

    # Paused again, so the short song cannot end while the overlay closes; the bar then shows the
    # song the overlay showed.
    app.press(app.find("push button", "Pause"))
    app.wait_for("push button", "Play")
    shown = [node.name for node in app.nodes("heading") if node.name not in ("Now playing", "Up Next")]
    app.key("Escape")
    app.wait_gone("panel", "Up Next")
    bar = app.find("push button", "Now playing")
    if [bar.description] != shown:
        raise JourneyError(f"the player bar shows {bar.description!r}, the overlay showed {shown}")


run(journey)
