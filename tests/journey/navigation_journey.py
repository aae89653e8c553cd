"""Past the gates, every page the sidebar and the top bar lead to opens, and the back button (the
mouse's, then Alt+Left) comes back from the artist page and the now-playing view."""

from harness import JourneyError, run, wait_until


def page_shown(app, title):
    """Waits until `title` is the page's heading on screen, and it alone."""
    app.find("heading", title, timeout=15)
    return title


def journey(world):
    # Songs of one artist, and no autoplay after them: the player bar keeps leading to that artist.
    world.seed("past-gates", "--settings", '{"autoplay": false}', "--like", "Harbour Lights", "--like", "Tidewater",
               "--like", "Salt in the Wires", "--like", "Neon Ferry")
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    page_shown(app, "Explore")
    app.check_tree("Explore")

    # Each way to a page, and the page it opens.
    ways = [
        (("page tab", "Trending"), "Trending worldwide"),
        (("button", "Liked songs"), "Liked songs"),
        (("button", "Recently played"), "Recently played"),
        (("button", "Connect your account to see your playlists here"), "Settings"),
        (("button", "Go to Explore"), "Explore"),
        (("button", "Settings"), "Settings"),
        (("page tab", "Explore"), "Explore"),
        (("button", "Your profile"), "Settings"),
    ]
    for (role, name), title in ways:
        app.press(app.find(role, name))
        page_shown(app, title)
    if not app.has_state(app.find("button", "Settings"), "selected"):
        raise JourneyError("the sidebar's Settings button is not marked while Settings shows")
    app.check_tree("Settings")

    # A song, so the player bar leads to its artist.
    app.hover(app.find("button", "Liked songs"))
    app.press(app.find("button", "Play Liked songs"))
    app.park_pointer()
    app.find("link", "Lumen Tide", timeout=15)

    # The artist page over Settings; the mouse's back button comes back.
    app.press(app.find("link", "Lumen Tide"))
    page_shown(app, "Lumen Tide")
    app.check_tree("the artist page")
    x, y, width, height = app.screen_rect(app.find("frame", "Tallowen"))
    world.desktop.click(x + width * 0.6, y + height * 0.5, button=8)
    app.wait_gone("heading", "Lumen Tide")
    page_shown(app, "Settings")

    # Alt+Left does the same.
    app.press(app.find("link", "Lumen Tide"))
    page_shown(app, "Lumen Tide")
    app.focus()
    app.key("Left", modifiers=("Alt_L",))
    app.wait_gone("heading", "Lumen Tide")
    page_shown(app, "Settings")

    # The now-playing view closes with the back button first, the artist page after it.
    app.press(app.find("link", "Lumen Tide"))
    page_shown(app, "Lumen Tide")
    app.press(app.find("button", "Now playing"))
    app.find("heading", "Now playing")
    world.desktop.click(x + width * 0.6, y + height * 0.5, button=8)
    app.wait_gone("heading", "Now playing")
    app.find("heading", "Lumen Tide")
    world.desktop.click(x + width * 0.6, y + height * 0.5, button=8)
    app.wait_gone("heading", "Lumen Tide")
    page_shown(app, "Settings")


run(journey)
