"""Your Library on a profile past the gates whose Spotify account is linked, against the fake Web
API (four playlists of which three are the user's, six saved albums): the grid shows them all; a
kind chip shows only that kind, and the search finds an item by a part of its name in any case."""

from harness import JourneyError, run, wait_until

PLAYLISTS = ["Night Drives", "Songs and Stories", "Shared Mix", "Empty for now"]
ALBUMS = [f"Saved Album {i}" for i in range(6)]


def tiles(app):
    """The names of the tiles in the grid."""
    grid = app.find("list", "Your Library")
    return sorted(node.name for node in app.nodes("push button", root=grid))


def journey(world):
    world.seed("past-gates", "--spotify-refresh-token", world.fakes.spotify_refresh_token)
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)

    app.press(app.find("button", "Your Library", timeout=20))
    app.find("heading", "Your Library", timeout=15)
    everything = sorted(PLAYLISTS + ALBUMS)
    wait_until(lambda: tiles(app) == everything, timeout=20, what="every playlist and album in the grid")
    app.find("label", "4 playlists · 6 albums")
    app.check_tree("Your Library")

    # A kind at a time.
    app.press(app.find("page tab", "Albums"))
    wait_until(lambda: tiles(app) == sorted(ALBUMS), timeout=10, what="only the albums")
    if not app.has_state(app.find("page tab", "Albums"), "selected"):
        raise JourneyError("the Albums chip is not marked as chosen")
    app.press(app.find("page tab", "Made by you"))
    mine = sorted(name for name in PLAYLISTS if name != "Shared Mix")
    wait_until(lambda: tiles(app) == mine, timeout=10, what="only the user's own playlists")

    # The search finds a part of a name, whatever its case.
    app.press(app.find("page tab", "All"))
    wait_until(lambda: tiles(app) == everything, timeout=10, what="everything again")
    app.type_into(app.find("text", "Search your library"), "DRIVES")
    wait_until(lambda: tiles(app) == ["Night Drives"], timeout=10, what="only Night Drives")
    app.press(app.find("push button", "Clear search"))
    wait_until(lambda: tiles(app) == everything, timeout=10, what="everything once the search is cleared")


run(journey)
