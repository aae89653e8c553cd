"""Spotify linked against the fakes: a new playlist made from the sidebar, a song of an album added
to it through the song's menu, the playlist renamed and given a cover picked in the desktop's file
chooser (answered here), then moved into a new folder, where it still is after a restart."""

import json
import os
import re

from harness import JourneyError, run, wait_until, write_png

ALBUM = "Saved Album 0"
SONG = "Album 0 track 0"


def cover_file(folder):
    """A 400 x 300 photo with a warm left half and a blue right half."""
    width, height = 400, 300
    row = bytes([40, 120, 220, 0]) * (width // 2) + bytes([200, 90, 30, 0]) * (width // 2)
    path = os.path.join(folder, "road.png")
    write_png(path, width, height, row * height)
    return path


def open_from_sidebar(app, name):
    app.press(app.find("push button", name, root=app.find("list", "Library"), timeout=20))
    return app.find("panel", name, timeout=15)


def journey(world):
    world.seed("past-gates", "--spotify-refresh-token", world.fakes.spotify_refresh_token,
               "--settings", json.dumps({"pinned": ["al0"]}))
    chooser = world.start_file_chooser()
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)

    # A new playlist: it opens on its own page, empty.
    app.press(app.find("push button", "New playlist", timeout=20))
    editor = app.find("dialog", "New playlist")
    app.type_into(app.find("text", "Name", root=editor), "Road Trip")
    app.press(app.find("push button", "Create", root=editor))
    page = app.find("panel", "Road Trip", timeout=15)
    app.find("label", "Add songs with the + next to any song.", root=page)

    # A song of the album goes into it through the song's menu.
    album = open_from_sidebar(app, ALBUM)
    row = app.find("list item", SONG, root=album)
    x, y = app.centre_of(row)
    world.desktop.click(x, y, 3)
    menu = app.find("popup menu", SONG)
    app.press(app.find("menu item", "Add to Playlist…", root=menu))
    adding = app.find("dialog", "Add to Playlist")
    choice = app.find("push button", "Road Trip", root=adding)
    if choice.description != "0 songs":
        raise JourneyError(f"the new playlist says {choice.description!r}")
    app.press(choice)
    wait_until(lambda: app.find("push button", "Road Trip", root=adding).description == "Added", what="the row to say Added")
    app.wait_gone("dialog", "Add to Playlist")

    page = open_from_sidebar(app, "Road Trip")
    app.find("list item", SONG, root=page)
    app.find("label", re.compile(r"^·  1 songs  ·  \d+ min$"), root=page)

    # Renamed, with a cover from the file chooser.
    app.press(app.find("push button", "Edit details", root=page))
    editor = app.find("dialog", "Edit details")
    app.replace_text(app.find("text", "Name", root=editor), "Road Trips")
    app.press(app.find("push button", "Choose photo", root=editor))
    title = chooser.wait_request()
    if title != "Choose a cover for the playlist":
        raise JourneyError(f"the file chooser was asked for {title!r}")
    chooser.pick(cover_file(world.root))
    app.find("push button", "Change photo", root=editor, timeout=15)
    app.press(app.find("push button", "Save", root=editor))
    app.wait_gone("dialog", "Edit details")
    page = app.find("panel", "Road Trips", timeout=15)
    app.find("heading", "Road Trips", root=page)
    # The uploaded cover shows on the tile the next time the editor opens.
    app.press(app.find("push button", "Edit details", root=page))
    editor = app.find("dialog", "Edit details")
    app.find("push button", "Change photo", root=editor)
    app.press(app.find("push button", "Cancel", root=editor))
    app.wait_gone("dialog", "Edit details")

    # Into a new folder, through the playlist's menu.
    app.press(app.find("push button", "More", root=page))
    menu = app.find("popup menu", "Road Trips")
    app.press(app.find("menu item", "Move to Folder…", root=menu))
    picker = app.find("dialog", "Move “Road Trips”")
    app.press(app.find("push button", "New folder…", root=picker))
    naming = app.find("dialog", "New folder")
    app.type_into(app.find("text", "Folder name", root=naming), "Weekend")
    app.press(app.find("push button", "Save", root=naming))
    app.wait_gone("dialog", "New folder")
    sidebar = app.find("list", "Library")
    wait_until(lambda: app.find("push button", "Weekend", root=sidebar).description == "1 playlist · folder",
               what="the Weekend folder to hold one playlist")
    app.wait_gone("push button", "Road Trips")  # a playlist in a folder leaves the sidebar's list
    app.check_tree("the sidebar with a folder")

    # After a restart the folder still holds it, and the library still has it with its song.
    app.stop()
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    sidebar = app.find("list", "Library")
    folder = app.find("push button", "Weekend", root=sidebar, timeout=20)
    if folder.description != "1 playlist · folder":
        raise JourneyError(f"after the restart the folder says {folder.description!r}")
    if app.nodes("push button", "Road Trips", root=sidebar):
        raise JourneyError("after the restart the playlist is outside its folder")
    album = open_from_sidebar(app, ALBUM)
    x, y = app.centre_of(app.find("list item", SONG, root=album))
    world.desktop.click(x, y, 3)
    app.press(app.find("menu item", "Add to Playlist…", root=app.find("popup menu", SONG)))
    kept = app.find("push button", "Road Trips", root=app.find("dialog", "Add to Playlist"), timeout=15)
    if kept.description != "1 songs":
        raise JourneyError(f"after the restart the playlist says {kept.description!r}")


run(journey)
