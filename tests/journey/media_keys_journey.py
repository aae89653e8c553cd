"""The desktop's media keys reach Tallowen through its media controls on the session bus
(org.mpris.MediaPlayer2.tallowen): pause, play, play/pause and next drive the player, and the
controls report the state and the song."""

from harness import JourneyError, run, wait_until

CATALOGUE = ["Harbour Lights", "Tidewater", "Salt in the Wires", "Neon Ferry", "Moss on Granite", "Café & Crème",
             "Monsoon Tape", "Chai at 3 AM"]


def journey(world):
    # The songs are short (4 s): a long queue keeps one playing whatever the timing.
    world.seed("past-gates", *[argument for title in CATALOGUE for argument in ("--like", title)])
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    wait_until(lambda: "Stopped" in app.media_property("PlaybackStatus"), what="the media controls on the bus")

    app.hover(app.find("button", "Liked songs"))
    app.press(app.find("button", "Play Liked songs"))
    app.park_pointer()
    world.desktop.sound_on()
    wait_until(lambda: "Playing" in app.media_property("PlaybackStatus"), what="the controls to say Playing")

    app.media_key("Pause")
    app.find("button", "Play")
    world.desktop.silence_on()
    wait_until(lambda: "Paused" in app.media_property("PlaybackStatus"), what="the controls to say Paused")
    # The song on the controls is the one on the bar, with its artist (read while paused: the
    # songs are 4 s long).
    title = app.now_playing()
    if title not in CATALOGUE:
        raise JourneyError(f"the controls show {title!r}, not one of the liked songs")
    app.find("label", title)
    metadata = app.media_property("Metadata")
    if "xesam:artist" not in metadata:
        raise JourneyError(f"the controls show no artist: {metadata}")

    app.media_key("Play")
    app.find("button", "Pause")
    world.desktop.sound_on()

    app.media_key("PlayPause")
    app.find("button", "Play")
    world.desktop.silence_on()
    app.media_key("PlayPause")
    app.find("button", "Pause")

    before = app.now_playing()
    app.media_key("Next")
    after = wait_until(lambda: (lambda title: title if title and title != before else None)(app.now_playing()),
                       what="the controls to show the next song")
    world.desktop.sound_on()
    # The bar shows the song the controls show (read while paused, so neither moves on).
    app.media_key("Pause")
    app.find("button", "Play")
    app.find("label", app.now_playing(), timeout=15)


run(journey)
