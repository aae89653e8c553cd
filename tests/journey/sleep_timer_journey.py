"""The sleep timer from the player bar: a timer of minutes set and turned off again, the end of the
song chosen, which pauses the music when the song ends, and a click beside the panel that closes it
without a change."""

from harness import JourneyError, run, wait_until

LIKES = ["Harbour Lights", "Tidewater", "Salt in the Wires"]


def journey(world):
    world.seed("past-gates", *[argument for title in LIKES for argument in ("--like", title)])
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    moon = app.find("button", "Sleep timer")

    # With no song the panel offers the minutes only.
    app.press(moon)
    panel = app.find("dialog", "Sleep timer")
    app.find("label", "Music pauses by itself after a while.", root=panel)
    names = [node.name for node in app.nodes("radio button", root=panel)]
    if names != ["15 min", "30 min", "45 min", "1 hour"]:
        raise JourneyError(f"the choices without a song are {names}")
    app.check_tree("the sleep timer panel")

    # 15 minutes: the panel closes by itself and the moon tells the time left.
    app.press(app.find("radio button", "15 min", root=panel))
    app.wait_gone("dialog", "Sleep timer")
    moon = app.find("button", "Pauses in 15 min")
    if moon.description != "15m":
        raise JourneyError(f"the moon's chip reads {moon.description!r}, not '15m'")

    # Open again: it says so, marks no chip, and "Turn off" ends the timer.
    app.press(moon)
    panel = app.find("dialog", "Sleep timer")
    app.find("label", "Pauses in 15 min.", root=panel)
    if any(app.has_state(node, "checked") for node in app.nodes("radio button", root=panel)):
        raise JourneyError("a running minutes timer marks a chip")
    app.press(app.find("button", "Turn off", root=panel))
    app.wait_gone("dialog", "Sleep timer")
    moon = app.find("button", "Sleep timer")

    # A click beside the panel closes it and changes nothing.
    app.press(moon)
    app.find("dialog", "Sleep timer")
    app.press(app.find("button", "Close"))
    app.wait_gone("dialog", "Sleep timer")
    app.find("button", "Sleep timer")

    # With a song: the end of the song pauses the music, and the timer is done. (Set while the song
    # is paused, so the short song cannot end before the timer is set.)
    app.hover(app.find("button", "Liked songs"))
    app.press(app.find("button", "Play Liked songs"))
    app.park_pointer()
    world.desktop.sound_on()
    app.press(app.find("button", "Pause"))
    app.find("button", "Play")
    song = app.now_playing()
    app.press(app.find("button", "Sleep timer"))
    panel = app.find("dialog", "Sleep timer")
    app.press(app.find("radio button", "End of song", root=panel))
    app.wait_gone("dialog", "Sleep timer")
    app.find("button", "Pauses when this song ends")
    # Back to the start of the song: on a busy machine the pause may have come late in it, and
    # the rest must be long enough to hear.
    seek = app.find("slider", "Seek")
    app.set_value(seek, 0)
    wait_until(lambda: app.value(seek) < 0.3, what="the seek to the start")
    app.press(app.find("button", "Play"))
    world.desktop.sound_on()
    app.find("button", "Sleep timer", timeout=15)
    app.find("button", "Play")
    world.desktop.silence_on()
    if app.now_playing() != song:
        raise JourneyError(f"after the end of {song!r} the player went on to {app.now_playing()!r}")
    app.find("label", song)

run(journey)
