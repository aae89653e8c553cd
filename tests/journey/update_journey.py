"""An update on the fake update storage: Tallowen, installed in a folder of its own, finds the newer
version (at "Check now", or by itself 20 s after start, whichever comes first), downloads and
verifies it, and offers "Restart to update". (The restart and the install are the updater's own
tests.)"""

from harness import JourneyError, run


def journey(world):
    program = world.install_app()
    world.fakes.publish_update("1.2.0", "Faster search and a calmer start.")
    world.seed("past-gates")
    app = world.start_app(program=program)
    app.press(app.find("push button", "Settings", timeout=30))
    app.find("heading", "Settings", timeout=20)
    app.scroll_to("heading", "UPDATES", timeout=40)

    check = app.first("push button", "Check now")
    if check is not None:
        app.press(check)
    app.find("heading", "Tallowen 1.2.0 is ready", timeout=30)
    app.find("label", "Faster search and a calmer start.")
    app.find("push button", "Restart to update")
    if app.nodes("push button", "Check now") or app.nodes("push button", "What's new"):
        raise JourneyError("the card offers more than the restart once the update is ready")
    app.check_tree("the ready update")


run(journey)
