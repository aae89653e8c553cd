"""Spotify linked against the fakes, with an album pinned to the sidebar: the album opens from the
sidebar, its page shows its songs with their count and length, Play plays it from its first song
in the hidden web player, and it sounds on the speakers."""

import json
import os
import re

from harness import JourneyError, run, wait_until

ALBUM = "Saved Album 0"


def journey(world):
    world.seed("past-gates", "--spotify-refresh-token", world.fakes.spotify_refresh_token,
               "--settings", json.dumps({"pinned": ["al0"]}))
    # The browser refuses its sandbox as root, which is how the journeys run here.
    browser = {"TALLOWEN_BROWSER_NO_SANDBOX": "1"} if os.geteuid() == 0 else {}
    app = world.start_app(extra_env=browser)
    app.find("frame", "Tallowen", timeout=20)

    app.press(app.find("push button", ALBUM, timeout=20))
    page = app.find("panel", ALBUM)
    app.find("heading", ALBUM, root=page)
    app.find("label", re.compile(r"^·  12 songs  ·  \d+ min$"), root=page, timeout=15)
    # The rows that fit in the window show, in the album's order.
    songs = wait_until(lambda: app.nodes("list item", re.compile(r"^Album 0 track \d+$"), root=page), what="the album's songs")
    if [song.name for song in songs[:3]] != ["Album 0 track 0", "Album 0 track 1", "Album 0 track 2"]:
        raise JourneyError(f"the album starts with {[song.name for song in songs[:3]]}")
    app.check_tree("the album's page")

    app.press(app.find("push button", "Play", root=page))
    wait_until(lambda: app.now_playing() == "Album 0 track 0", timeout=60, what="the album's first song to play")
    # The Web API was told to play it on the page's player, which sounds.
    world.fakes.wait_line(r"fake Spotify: /v1/me/player/play -> Tallowen Player plays spotify:track:al0t0", timeout=30,
                          what="the song to play in the web player")
    world.desktop.sound_on(timeout=30)
    app.find("push button", "Pause", timeout=20)


run(journey)
