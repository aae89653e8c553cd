"""A song with timed lyrics on the fake LRCLIB plays; the listener opens its lyrics from the player
bar and the current line moves on with the song."""

import time

from harness import JourneyError, run
from now_playing_steps import HARBOUR_LIGHTS, play_liked_songs, seed_liked_songs

LINES = ["Harbour lights are burning low", "Every ship is coming home", "Hold the rope and let it go"]


def current_line(app, panel):
    """The line the stage shows as the one being sung; neighbour lines are buttons, not labels.
    One walk of the lyrics panel alone: on a busy machine a walk of the whole window can outlast
    the 4 s song."""
    for node in app.nodes("label", root=panel):
        if node.name in LINES:
            return node.name
    return None


def journey(world):
    seed_liked_songs(world, [HARBOUR_LIGHTS], {"autoplay": False})
    app = world.start_app()
    play_liked_songs(world, app)
    # Heard while it starts: the song is 4 s long, and reading the whole tree may take longer.
    world.desktop.sound_on()
    app.press(app.find("push button", "Lyrics"))
    panel = app.wait_for("panel", "Lyrics")
    app.check_tree("the lyrics")

    # The current line moves on while the song plays; a song that ended before the stage was
    # watched is played again from the start with the Space key, as often as it takes.
    seen = []
    deadline = time.monotonic() + 30
    last_change = time.monotonic()
    while time.monotonic() < deadline:
        line = current_line(app, panel)
        if line and (not seen or seen[-1] != line):
            seen.append(line)
            last_change = time.monotonic()
        moved_on = [LINES.index(line) for line in seen]
        if any(later > earlier for earlier, later in zip(moved_on, moved_on[1:])):
            break
        if time.monotonic() - last_change > 6:
            app.key("space")
            last_change = time.monotonic()
        time.sleep(0.05)
    else:
        raise JourneyError(f"the current line did not follow the song (saw {seen})")


run(journey)
