"""Trending with the fake charts: the page lists where its songs come from and a chip per chart;
the community chart's leading card plays its song, which sounds and the player bar names."""

import re

from harness import JourneyError, run, wait_until

SOURCES = re.compile(r"^the global Top 50 · daily charts from \d+ countries · community picks")


def journey(world):
    world.seed("past-gates", "--settings", '{"autoplay": false}')
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    app.press(app.find("page tab", "Trending", timeout=15))
    app.find("heading", "Trending worldwide", timeout=15)
    page = app.find("list", "Trending")

    # The sources and the chips of the fake charts: Spotify's Top 50, Apple's countries, Audius.
    sources = wait_until(lambda: app.first("label", SOURCES, root=page), timeout=20, what="the line of sources")
    if "chart week of 24 Dec" not in sources.name:
        raise JourneyError(f"the line of sources is {sources.name!r}")
    # The chips scroll sideways: the later ones are there, out of sight until scrolled to.
    chips = app.find("page tab list", "Charts", root=page)
    for name in ("Mix", "Global Top 50", "India", "US", "Community"):
        chip(app, chips, name)
    if not app.has_state(chip(app, chips, "Mix"), "checked"):
        raise JourneyError("the Mix is not the chosen chart")
    app.check_tree("Trending")

    # The community chart: its number one stands in the big card, and plays.
    app.press(chip(app, chips, "Community"))
    wait_until(lambda: app.has_state(chip(app, chips, "Community"), "checked"), what="the community chart chosen")
    card = wait_until(lambda: first_card(app, page), timeout=10, what="the community chart's cards")
    title = card.name.rsplit(", ", 1)[0]
    app.press(card)
    world.desktop.sound_on(timeout=10)
    bar = app.find("push button", "Now playing", timeout=10)
    wait_until(lambda: bar.description == title, what=f"the player bar naming {title!r}")


def chip(app, chips, name):
    """The chip of that name in the row, whether or not it is scrolled into sight."""
    found = wait_until(lambda: app.nodes("page tab", name, root=chips, showing=False), what=f"the chip {name!r}")
    if len(found) != 1:
        raise JourneyError(f"{len(found)} chips are named {name!r}")
    return found[0]


def first_card(app, page):
    """The big card: the first song button of the list, below the chips."""
    chips = {node.name for node in app.nodes("page tab", root=page)}
    for node in app.nodes("push button", root=page):
        if node.name not in chips and ", " in (node.name or ""):
            return node
    return None


run(journey)
