"""Songs liked from the fake catalogue play from the sidebar's Liked songs, and the player bar plays,
pauses, seeks, skips, likes and sets the volume, with the sound on the speakers following."""

import re

from harness import JourneyError, run, wait_until

# The songs are short (4 s): a long queue keeps one playing to the end of the journey.
LIKES = ["Harbour Lights", "Tidewater", "Salt in the Wires", "Neon Ferry", "Moss on Granite", "Café & Crème",
         "Monsoon Tape", "Chai at 3 AM", "Tabla Rain", "Bone Lantern"]
LUMEN_TIDE = LIKES[:4]


def journey(world):
    world.seed("past-gates", *[argument for title in LIKES for argument in ("--like", title)])
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    liked = app.find("button", "Liked songs")
    if liked.description != f"{len(LIKES)} songs":
        raise JourneyError(f"Liked songs says {liked.description!r}, not '{len(LIKES)} songs'")

    # The flyout's play button plays the liked songs, newest like first.
    app.hover(liked)
    app.press(app.find("button", "Play Liked songs"))
    app.park_pointer()
    # (The media controls answer at once; the bar is read while the song stands still: they are 4 s.)
    wait_until(lambda: app.now_playing() == LIKES[0], timeout=15, what=f"{LIKES[0]!r} to play first")
    world.desktop.sound_on()

    # Pause and play.
    app.press(app.find("button", "Pause"))
    app.find("button", "Play")
    world.desktop.silence_on()
    paused = app.now_playing()
    app.find("label", paused)
    app.find("link", "Lumen Tide" if paused in LUMEN_TIDE else re.compile(".+"))
    app.check_tree("the player bar with a song")
    seek = app.find("slider", "Seek")

    # A seek while paused moves the song; playing goes on from there.
    app.set_value(seek, 2)
    wait_until(lambda: abs(app.value(seek) - 2) < 0.3, what="the seek to 2 s")
    app.find("label", "0:02")
    app.press(app.find("button", "Play"))
    app.find("button", "Pause")
    world.desktop.sound_on()

    # The song runs out from there and the next one plays.
    following = LIKES[LIKES.index(paused) + 1]
    app.find("label", following, timeout=15)
    world.desktop.sound_on()

    # Next skips to the song after it.
    playing = app.now_playing()
    app.press(app.find("button", "Next"))
    wait_until(lambda: app.now_playing() not in (None, playing), what="the next song")
    world.desktop.sound_on()

    # The heart of the song that shows, liked, then not; the sidebar counts along. (Paused, so the
    # song stays the one whose heart is pressed.)
    app.press(app.find("button", "Pause"))
    app.find("button", "Play")
    app.find("label", app.now_playing())
    like = app.find("button", "Like")
    if not app.has_state(like, "checked"):
        raise JourneyError("the heart of a liked song is not checked")
    app.press(like, action=("Toggle",))
    wait_until(lambda: not app.has_state(like, "checked"), what="the heart to empty")
    fewer = f"{len(LIKES) - 1} songs"
    wait_until(lambda: app.find("button", "Liked songs").description == fewer, what=f"Liked songs to say {fewer}")
    app.press(like, action=("Toggle",))
    wait_until(lambda: app.has_state(like, "checked"), what="the heart to fill")
    app.press(app.find("button", "Play"))
    app.find("button", "Pause")
    world.desktop.sound_on()

    # The volume: a step down, then muted and back.
    volume = app.find("slider", "Volume")
    before = app.value(volume)
    app.press(volume, action=("Decrease",))
    wait_until(lambda: abs(app.value(volume) - (before - 5)) < 0.01, what="the volume to step down")
    mute = app.find("button", "Mute")
    app.press(mute, action=("Toggle",))
    wait_until(lambda: app.value(volume) == 0 and app.has_state(mute, "checked"), what="the mute")
    world.desktop.silence_on()
    app.press(mute, action=("Toggle",))
    wait_until(lambda: abs(app.value(volume) - (before - 5)) < 0.01, what="the volume to come back")
    world.desktop.sound_on()


run(journey)
