"""At the smallest window, 850 x 650 (the whole view drawn at 0.664 of its size), fullscreen: the
sidebar flyout and the sleep timer's pop-over shrink with the view, Space leaves the keys to the
open pop-over, the window buttons' tooltips stay on the screen, and one tap on the player bar's
artist opens the artist page alone."""

from harness import JourneyError, run, wait_until

SCALE = min(850 / 1280, 650 / 780)


def near(value, wanted, what, tolerance=3):
    if abs(value - wanted) > tolerance:
        raise JourneyError(f"{what} is {value:.1f} px, not about {wanted:.1f}")


def journey(world):
    world.seed("past-gates", "--like", "Harbour Lights", "--like", "Tidewater")
    app = world.start_app(windowed=False)
    frame = app.find("frame", "Tallowen", timeout=20)
    wait_until(lambda: app.screen_rect(frame)[2:] == (850, 650), what="the window to fill the 850 x 650 screen")
    near(app.view_scale(), SCALE, "the view's scale", tolerance=0.01)
    app.focus()
    app.check_tree("the shell at 850 x 650")

    # The Liked songs flyout: 248 x 64 drawn at the view's scale, its left edge at the tile.
    tile = app.find("button", "Liked songs")
    app.hover(tile)
    face = wait_until(lambda: [node for node in app.nodes("button", "Liked songs") if node != tile], what="the flyout")[0]
    tile_x = app.screen_rect(tile)[0]
    x, y, width, height = app.settled_rect(face)
    near(width, 248 * SCALE, "the flyout's width")
    near(height, 64 * SCALE, "the flyout's height")
    near(x, tile_x, "the flyout's left edge", tolerance=1.5)
    app.check_tree("the open flyout")
    app.press(app.find("button", "Play Liked songs"))
    world.desktop.sound_on()
    app.press(app.find("button", "Pause"))
    app.find("button", "Play")
    world.desktop.silence_on()

    # The sleep timer's pop-over: 292 wide at the view's scale, 14 px (scaled) above its button.
    app.park_pointer()
    moon = app.find("button", "Sleep timer")
    app.press(moon)
    panel = app.find("dialog", "Sleep timer")
    panel_x, panel_y, panel_width, panel_height = app.settled_rect(panel)
    near(panel_width, 292 * SCALE, "the sleep timer panel's width")
    choice = app.find("radio button", "15 min")
    near(app.screen_rect(choice)[2], 121 * SCALE, "a choice's width")
    # The panel (its arrow's tip) ends 14 px of the view above the button.
    near(app.screen_rect(moon)[1] - (panel_y + panel_height), 14 * SCALE, "the gap between the panel and its button",
         tolerance=2)
    app.check_tree("the sleep timer panel")

    # Space with the pop-over open plays nothing; once it is closed Space plays again.
    app.key("space")
    world.desktop.silence_on()
    app.find("button", "Play")
    app.key("Escape")
    app.wait_gone("dialog", "Sleep timer")
    app.key("space")
    app.find("button", "Pause")
    world.desktop.sound_on()
    app.key("space")
    app.find("button", "Play")

    # Each window button's tooltip shows whole, inside the screen and below its button.
    for name in ("Minimize", "Resize: normal window (F11)", "Close"):
        button = app.find("button", name)
        app.hover(button)
        tip = app.find("tool tip", name)
        wait_until(lambda: tip.getState().contains(world.atspi.STATE_SHOWING), what=f"the {name!r} tooltip")
        bx, by, bw, bh = app.screen_rect(button)
        tx, ty, tw, th = app.settled_rect(tip)
        if tx < 0 or ty < 0 or tx + tw > 850.5 or ty + th > 650.5:
            raise JourneyError(f"the {name!r} tooltip at {(tx, ty, tw, th)} leaves the 850 x 650 screen")
        if ty < by + bh - 1:
            raise JourneyError(f"the {name!r} tooltip at y {ty:.0f} is not below its button (bottom {by + bh:.0f})")
        app.park_pointer()
        app.wait_gone("tool tip", name)

    # One tap on the artist's name opens the artist page, and not the now-playing view over it.
    # The player bar's, the lowest on screen: Explore's song tiles name their artists too.
    artist = wait_until(lambda: max(app.nodes("link", "Lumen Tide"), key=lambda node: app.screen_rect(node)[1], default=None),
                        what="the player bar's artist link")
    x, y, _, height = app.screen_rect(artist)
    world.desktop.click(x + 6, y + height / 2)
    app.find("heading", "Lumen Tide", timeout=15)
    if app.nodes("heading", "Now playing"):
        raise JourneyError("the tap on the artist also opened the now-playing view")


run(journey, screen="850x650")
