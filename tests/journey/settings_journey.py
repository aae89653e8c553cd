"""Settings from the sidebar: a new page background, the lite look and reduce motion take effect
the moment they are chosen, and the next start has all three."""

from harness import JourneyError, run, wait_until

# What the journey chooses, as the bus names each control, in the page's order, each with what
# was chosen before it.
CHOICES = [(("radio button", "Meadow"), "Daybreak"), (("radio button", "Lite"), "Balanced"),
           (("check box", "Reduce motion"), None)]


def checked(app, role, name):
    return app.has_state(app.find(role, name), "checked")


def journey(world):
    world.seed("past-gates")
    app = world.start_app()
    app.press(app.find("push button", "Settings", timeout=30))
    app.find("heading", "Settings", timeout=20)
    app.find("label", "Make Tallowen work the way you like. Changes are saved automatically.")
    app.check_tree("Settings")

    for (role, name), before in CHOICES:
        node = app.scroll_to(role, name)
        if app.has_state(node, "checked"):
            raise JourneyError(f"{name} is chosen before the journey chose it")
        if before and not checked(app, role, before):
            raise JourneyError(f"the page does not show {before}, the stored choice")
        app.press(node)
        wait_until(lambda: checked(app, role, name), what=f"{name} to show as chosen")
        # One background and one look at a time.
        if before and checked(app, role, before):
            raise JourneyError(f"{before} still shows as chosen beside {name}")
    app.find("label", "No blur or background motion, quick fades. Best for older devices.")
    app.check_tree("Settings, changed")

    app.stop()
    again = world.start_app()
    again.press(again.find("push button", "Settings", timeout=30))
    again.find("heading", "Settings", timeout=20)
    for (role, name), _ in CHOICES:
        if not again.has_state(again.scroll_to(role, name), "checked"):
            raise JourneyError(f"{name} was not kept for the next start")


run(journey)
