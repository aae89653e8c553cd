"""Liked songs on a profile past the gates, with the fake catalogue: three songs liked from Explore
through their song menus (from the keyboard) show in Liked songs newest first; the second row plays and sounds on the
speakers; an unliked song leaves the list and "Undo" in its toast puts it back at its place, while
the paused song stays in the player."""

import re

from harness import JourneyError, run, wait_until

ARTISTS = ("Lumen Tide", "Marrow & Moss", "Aarav Mehta", "空の音")
SONG_TILE = re.compile(r", (" + "|".join(re.escape(artist) for artist in ARTISTS) + r")$")


def like_from_explore(app, count):
    """Likes `count` different songs of Explore through their tiles' song menus, from the keyboard:
    the tile takes the focus, Shift+F10 opens its menu, "Like" in it; further down the page with the
    mouse wheel when the tiles in view are done. Gives their titles in the order they were liked."""
    feed = wait_until(lambda: app.first("list", "Explore"), timeout=15, what="the Explore list")
    wait_until(lambda: app.first("push button", SONG_TILE, root=feed), timeout=15, what="song tiles on Explore")
    x, y, width, height = app.screen_rect(app.find("frame", "Tallowen"))
    app.focus()
    liked = []
    tried = set()
    for _ in range(8):
        # The tiles in view; a walk of the whole list takes the bus seconds.
        for tile in app.nodes("push button", SONG_TILE, root=feed):
            title = tile.name.rsplit(", ", 1)[0]
            if title in liked or tile.name in tried:
                continue
            tried.add(tile.name)
            tile.queryComponent().grabFocus()
            wait_until(lambda: app.has_state(tile, "focused"), timeout=5, what=f"the focus on {tile.name!r}")
            app.key("F10", ("Shift_L",))
            # The menu shows in the overlay layer, near the top of the tree: looked for there only.
            try:
                menu = app.wait_near_top("popup menu", title, timeout=3)
            except JourneyError:
                continue  # a card without a song menu
            like = app.first("menu item", "Like", root=menu)
            if like is None:
                app.key("Escape")  # a song liked already
                continue
            app.press(like)
            app.wait_near_top("popup menu", title, gone=True)
            liked.append(title)
            if len(liked) == count:
                return liked
        for _ in range(4):
            app.journey.desktop.click(x + width * 0.6, y + height * 0.5, button=5)
    raise JourneyError(f"only {len(liked)} songs could be liked from Explore")


def rows(app):
    """The Liked songs list's rows, top to bottom, as (title, node)."""
    listed = app.find("list", "Liked songs")
    found = app.nodes("list item", root=listed)
    found.sort(key=lambda node: app.screen_rect(node)[1])
    return [(node.name, node) for node in found]


def titles(app):
    return [title for title, _ in rows(app)]


def journey(world):
    world.seed("past-gates", "--settings", '{"autoplay": false}')
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)

    liked = like_from_explore(app, 3)
    newest_first = list(reversed(liked))

    app.press(app.find("button", "Liked songs"))
    app.find("heading", "Liked songs", timeout=15)
    wait_until(lambda: titles(app) == newest_first, timeout=10,
               what=f"the liked songs {newest_first} newest first")
    app.find("label", "3 songs")
    app.check_tree("Liked songs")

    # The second row plays: it sounds, and the media controls name it. Then it is paused, so that
    # it stays the current song while the list changes: the fake songs last four seconds, and a
    # busy machine can take longer than that over the unlike and its undo.
    second = newest_first[1]
    for _ in range(3):
        app.press(dict(rows(app))[second])
        world.desktop.sound_on(timeout=10)
        wait_until(lambda: app.now_playing() == second, timeout=10, what=f"{second!r} playing")
        app.press(app.find("button", "Pause"))
        app.find("button", "Play")
        if app.now_playing() == second:
            break
    else:
        raise JourneyError(f"{second!r} ended each time before it could be paused")

    # Unliked from its row, the first song leaves the list; the toast's Undo brings it back there.
    first = newest_first[0]
    app.press(app.find("push button", "Unlike", root=dict(rows(app))[first]))
    wait_until(lambda: titles(app) == newest_first[1:], timeout=10, what=f"{first!r} to leave the list")
    toast = app.find("alert", re.compile("removed from Liked songs"))
    if first not in toast.name:
        raise JourneyError(f"the toast says {toast.name!r}")
    app.press(app.find("push button", "Undo", root=toast))
    wait_until(lambda: titles(app) == newest_first, timeout=10, what=f"{first!r} back at the top")
    # The song the user paused is still the one in the player, and plays on from there.
    if app.now_playing() != second:
        raise JourneyError(f"{app.now_playing()!r} is in the player after the unlike, not {second!r}")
    app.press(app.find("button", "Play"))
    app.find("button", "Pause")
    world.desktop.sound_on(timeout=10)


run(journey)
