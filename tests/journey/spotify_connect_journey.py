"""Spotify linked through its card in Settings against the fake accounts service; a search finds
a Spotify song; in the player bar's Play on panel the listener picks the Kitchen Speaker, a Spotify
Connect device of the fake account, and then plays the song: the device reports it playing, the
player bar and the media controls name it, and the bar's position moves on with the device's. Pause
in the player bar pauses the device, and the bar offers Play again where the device stopped."""

import os
import re

from harness import JourneyError, run, wait_until

SPEAKER = "Kitchen Speaker"
ARTIST = "Mira Sol"
# The fake Spotify catalogue's first song for any search; Audius has no song by the artist, so the
# tile named so is Spotify's.
TITLE = "Harbour Lights"
URI = "spotify:track:4uLU6hMCjMI75M1A2tKUQC"


def link_spotify(world, app):
    """Connects Spotify from its card in Settings, agreeing on the fake sign-in page."""
    app.press(app.find("push button", "Settings", timeout=30))
    app.find("heading", "Settings", timeout=20)
    app.scroll_to("heading", "Connect your Spotify account")
    app.press(app.find("push button", "Connect Spotify"))
    world.visit(world.wait_opened(r"/authorize\?"))
    app.find("heading", "Connected as Robin Vale", timeout=20)


def choose_speaker(world, app):
    # The app's own web player is a device of the account too, but no choice in the panel.
    world.fakes.wait_line(r"fake Spotify: Tallowen Player joined the account", timeout=40,
                          what="the app's web player to join the account")
    app.press(app.find("push button", "Play on…"))
    panel = app.find("dialog", "Play on")
    speaker = app.find("push button", SPEAKER, root=panel, timeout=15)
    app.find("push button", "Living Room TV", root=panel)
    if app.nodes("push button", "Tallowen Player", root=panel):
        raise JourneyError("the panel offers the app's own web player as a device")
    if app.has_state(speaker, "checked"):
        raise JourneyError(f"the picker marks the {SPEAKER} before it was chosen")
    app.check_tree("the Play on panel")
    app.press(speaker)
    # Nothing played yet: the account's playback moves to the speaker, which holds.
    world.fakes.wait_line(rf"fake Spotify: /v1/me/player -> {SPEAKER} holds", what=f"playback to move to the {SPEAKER}")
    # The panel closes by itself once the move worked, and the button names the speaker.
    app.wait_gone("dialog", "Play on", timeout=10)
    app.find("push button", f"Playing on {SPEAKER}", timeout=10)


def search(world, app):
    """Ctrl+K, the artist, Enter: the Spotify song among the results."""
    app.park_pointer()
    app.focus()
    app.key("k", modifiers=("Control_L",))
    field = app.find("text", "Search")
    wait_until(lambda: app.has_state(field, "focused"), what="the focus in the search box")
    world.desktop.type_text(ARTIST)
    wait_until(lambda: app.text_of(field) == ARTIST, what="the artist typed into the search box")
    app.key("Return")
    results = app.find("list", "Search results", timeout=15)
    song = wait_until(lambda: app.first("push button", f"{TITLE}, {ARTIST}", root=results), timeout=15,
                      what=f"{TITLE} among the Spotify results")
    app.check_tree("the search results")
    return song


def seek_seconds(app):
    return app.value(app.find("slider", "Seek"))


def journey(world):
    world.seed("past-gates", "--settings", '{"autoplay": false}')
    # The app's own web player starts once Spotify is linked, as it does for a listener, and joins
    # the account as a device beside the speaker. The browser refuses its sandbox as root, which is
    # how the journeys run here.
    browser = {"TALLOWEN_BROWSER_NO_SANDBOX": "1"} if os.geteuid() == 0 else {}
    app = world.start_app(extra_env=browser)
    app.find("frame", "Tallowen", timeout=20)
    link_spotify(world, app)
    song = search(world, app)
    choose_speaker(world, app)
    app.press(song)

    # The song plays on the speaker, nowhere else.
    world.fakes.wait_line(rf"fake Spotify: /v1/me/player/play -> {SPEAKER} plays {re.escape(URI)} at", timeout=20,
                          what=f"{TITLE} to play on the {SPEAKER}")
    if re.search(r"fake Spotify: .* -> Tallowen Player plays", world.fakes.log()):
        raise JourneyError("the song played in the app's own web player too")
    bar = app.find("push button", "Now playing", timeout=15)
    wait_until(lambda: bar.description == TITLE, timeout=15, what=f"the player bar naming {TITLE!r}")
    wait_until(lambda: app.now_playing() == TITLE, timeout=10, what=f"the media controls naming {TITLE!r}")
    # The bar's own transport: the row of Previous, Play or Pause, and Next.
    transport = app.find("push button", "Previous").parent
    pause = app.find("push button", "Pause", root=transport, timeout=15)
    app.find("push button", f"Playing on {SPEAKER}")

    # The bar's position follows the speaker's, which plays on by the clock.
    started = wait_until(lambda: (lambda seconds: seconds if seconds >= 1 else None)(seek_seconds(app)), timeout=15,
                         what="the position to move past the start")
    wait_until(lambda: seek_seconds(app) >= started + 2, timeout=15, what="the position to move on while it plays")

    # Pause in the bar pauses the speaker; the bar offers Play, at the speaker's position.
    app.press(pause)
    paused = world.fakes.wait_line(rf"fake Spotify: /v1/me/player/pause -> {SPEAKER} holds {re.escape(URI)} at (\d+) ms",
                                   timeout=15, what=f"the {SPEAKER} to pause")
    stopped = int(re.search(r"at (\d+) ms$", paused).group(1)) / 1000
    app.find("push button", "Play", root=transport, timeout=10)
    wait_until(lambda: abs(seek_seconds(app) - stopped) < 1, timeout=15,
               what=f"the position to be where the {SPEAKER} paused ({stopped:.1f} s)")


run(journey)
