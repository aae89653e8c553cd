"""The app by keyboard alone: Tab goes through every control in reading order (the sidebar, the
top bar, the page, the player bar), Return and Space press the focused control, Space elsewhere
plays and pauses, Escape leaves a control for the rest of the app, and a text field takes what is
typed, spaces included. On the way the whole tree on the accessibility bus is walked for controls
without a role or a name."""

from harness import JourneyError, run, wait_until

# The search field and its arrow are both "Search"; Your stats without listens has only its periods.
ORDER = ["Go to Explore", "Liked songs", "Play Liked songs", "Recently played", "Play Recently played",
         "Connect your account to see your playlists here", "Settings", "Your profile", "Explore", "Trending",
         "Search", "Search", "This month", "This year", "All time",
         "Previous", "Play", "Next", "Sleep timer", "Play on…", "Mute", "Volume"]


def tab_to(app, name, limit=40, backwards=False):
    """Presses Tab (Shift+Tab when going backwards) until the control named `name` has the focus."""
    for _ in range(limit):
        before = app.focused()
        app.key("Tab", modifiers=("Shift_L",) if backwards else ())
        landed = wait_until(lambda: (lambda now: now if now is not None and (before is None or now != before)
                                     else None)(app.focused()), what="the focus to move on Tab")
        if landed.name == name:
            return landed
    raise JourneyError(f"Tab never reached {name!r}")


def journey(world):
    # The shell's own order: the journey starts on a page that has no controls of its own (Explore
    # puts its chips and every song tile between the top bar and the player bar).
    world.seed("past-gates", "--settings", '{"start_page": "stats"}', "--like", "Harbour Lights", "--like", "Tidewater", "--like", "Neon Ferry",
               "--like", "Moss on Granite", "--like", "Monsoon Tape")
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    app.park_pointer()
    app.focus()
    app.check_tree("the shell")

    # Reading order, from the top of the sidebar round to the volume, then back to the start.
    seen = app.tab_through(len(ORDER) + 1)
    if seen != ORDER + [ORDER[0]]:
        raise JourneyError(f"Tab goes {seen}, not {ORDER}")
    app.key("Tab", modifiers=("Shift_L",))
    wait_until(lambda: (app.focused() or app.node).name == ORDER[-1], what="Shift+Tab to go back to the volume")

    # Return and Space press the focused control.
    tab_to(app, "Recently played")
    app.key("Return")
    app.find("heading", "Recently played", timeout=15)
    tab_to(app, "Trending")
    app.key("space")
    app.find("heading", "Trending worldwide", timeout=15)
    # Trending is full of cards and tiles: back through the top bar to Recently played, whose page
    # has few controls between the top bar and the player bar.
    tab_to(app, "Recently played", backwards=True)
    app.key("Return")
    app.find("heading", "Recently played", timeout=15)
    # The Liked songs tile's flyout comes with the tile's focus, so its play button is the next stop
    # after the tile.
    tab_to(app, "Liked songs", backwards=True)
    tab_to(app, "Play Liked songs")
    app.check_tree("the focused tile's flyout")
    app.key("space")
    world.desktop.sound_on()
    app.check_tree("the player bar with a song")

    # On the play button Space is the button's: it pauses.
    tab_to(app, "Pause")
    app.key("space")
    app.find("button", "Play")
    world.desktop.silence_on()

    # Escape leaves the control; Space then plays and pauses for the whole app.
    app.key("Escape")
    wait_until(lambda: app.focused() is None or app.focused().getRoleName() not in app.CONTROL_ROLES,
               what="the focus to leave the controls")
    app.key("space")
    app.find("button", "Pause")
    world.desktop.sound_on()
    app.key("space")
    app.find("button", "Play")

    # The sleep timer's panel by keyboard: Tab stays in it, Escape closes it, the focus comes back.
    tab_to(app, "Sleep timer")
    app.key("Return")
    panel = app.find("dialog", "Sleep timer")
    inside = set(app.tab_through(6))
    outside = inside - {node.name for node in app.nodes(root=panel)} - {"Close"}
    if outside:
        raise JourneyError(f"Tab left the open panel for {sorted(outside)}")
    app.check_tree("the sleep timer panel")
    app.key("Escape")
    app.wait_gone("dialog", "Sleep timer")
    wait_until(lambda: (app.focused() or app.node).name == "Sleep timer", what="the focus back on the moon")

    # The Play on panel likewise: the focus moves in, Tab goes round its rows, Escape gives it back.
    tab_to(app, "Play on…")
    app.key("Return")
    panel = app.find("dialog", "Play on")
    app.find("button", "Speakers", timeout=15)
    inside = set(app.tab_through(4))
    outside = inside - {node.name for node in app.nodes(root=panel)} - {"Close"}
    if outside:
        raise JourneyError(f"Tab left the open Play on panel for {sorted(outside)}")
    app.key("Escape")
    app.wait_gone("dialog", "Play on")
    wait_until(lambda: (app.focused() or app.node).name == "Play on…", what="the focus back on Play on")

    # Typing into the search field: a space is typed there, and plays nothing.
    search = app.find("text", "Search")
    app.type_into(search, "Tide waters")
    wait_until(lambda: app.text_of(search) == "Tide waters", what="the typed text in the search field")
    app.find("button", "Play")


run(journey)
