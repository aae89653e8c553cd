"""The desktop's media keys reach Tallowen through its media controls on the session bus
(org.mpris.MediaPlayer2.tallowen): pause, play, play/pause and next drive the player, and the
controls report the state and the song."""

import re

from harness import JourneyError, run, wait_until

CATALOGUE = ["Harbour Lights", "Tidewater", "Salt in the Wires", "Neon Ferry", "Moss on Granite"]


def shown_title(app):
    """The song the media controls show (xesam:title of their metadata)."""
    found = re.search(r'string "xesam:title"\s+variant\s+string "([^"]*)"', app.media_property("Metadata"))
    return found.group(1) if found else None


def journey(world):
    # The songs are short (4 s): a long queue keeps one playing whatever the timing.
    world.seed("past-gates", *[argument for title in CATALOGUE for argument in ("--like", title)])
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    wait_until(lambda: "Stopped" in app.media_property("PlaybackStatus"), what="the media controls on the bus")

    app.hover(app.find("button", "Liked songs"))
    app.press(app.find("button", "Play Liked songs"))
    app.park_pointer()
    app.find("label", "Moss on Granite", timeout=15)
    world.desktop.sound_on()
    wait_until(lambda: "Playing" in app.media_property("PlaybackStatus"), what="the controls to say Playing")
    metadata = app.media_property("Metadata")
    if "Moss on Granite" not in metadata or "Marrow & Moss" not in metadata:
        raise JourneyError(f"the controls show another song: {metadata}")

    app.media_key("Pause")
    app.find("button", "Play")
    world.desktop.silence_on()
    wait_until(lambda: "Paused" in app.media_property("PlaybackStatus"), what="the controls to say Paused")

    app.media_key("Play")
    app.find("button", "Pause")
    world.desktop.sound_on()

    app.media_key("PlayPause")
    app.find("button", "Play")
    world.desktop.silence_on()
    app.media_key("PlayPause")
    app.find("button", "Pause")

    before = shown_title(app)
    app.media_key("Next")
    after = wait_until(lambda: (lambda title: title if title and title != before else None)(shown_title(app)),
                       what="the controls to show the next song")
    app.find("label", after, timeout=15)
    world.desktop.sound_on()


run(journey)
