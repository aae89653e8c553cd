"""A profile that has not accepted the current terms meets the consent gate: the Terms of Use open
in their dialog over it and close again, "I agree" lets the app through, and the next start does not
ask again."""

import time

from harness import JourneyError, run

TITLE = "Our Terms and Privacy Policy"


def journey(world):
    world.seed("past-gates", "--settings", '{"legal_version":0}')
    app = world.start_app()
    app.find("heading", TITLE, timeout=20)

    app.press(app.find("link", "Terms of Use"))
    app.find("heading", "Terms of Use")
    app.find("heading", "Who can use Tallowen")
    app.find("label", "Last updated 4 November 2026")
    app.press(app.find("push button", "Close"))
    app.wait_gone("heading", "Who can use Tallowen")
    app.find("heading", TITLE)

    app.press(app.find("push button", "I agree"))
    app.wait_gone("heading", TITLE)

    app.stop()
    again = world.start_app()
    again.find("frame", "Tallowen", timeout=20)
    time.sleep(3)
    if again.nodes("heading", TITLE):
        raise JourneyError("the consent gate came back after I agree")


run(journey)
