"""The user name changes in the profile section: a name the rules refuse is said under the field
and kept out, a good one is saved and the top bar greets the user by it."""

import re

from harness import JourneyError, run


def journey(world):
    world.seed("past-gates")
    app = world.start_app()
    app.find("heading", re.compile(r", Mira\??$"), timeout=30)
    app.press(app.find("push button", "Settings"))
    field = app.find("text", "Username", timeout=20)
    if app.text_of(field) != "Mira":
        raise JourneyError(f"the field starts with {app.text_of(field)!r}, not the stored name")

    app.replace_text(field, "R")
    app.key("Return")
    app.find("label", "At least 2 letters.")

    app.replace_text(field, "  Robin Vale ")
    app.key("Return")
    app.find("label", "Saved")
    app.wait_gone("label", "At least 2 letters.")
    app.find("heading", re.compile(r", Robin Vale\??$"))
    app.find("heading", "Robin Vale")


run(journey)
