"""The Tallowen account in Settings: "Email me a link" sends a sign-in link (read here from the fake
account server and opened as the e-mail's reader would), the app signs in by itself and the sync
card reaches "synced"."""

import re
import urllib.request

from harness import JourneyError, run, wait_until

ADDRESS = "mira.journey@gmail.com"


def journey(world):
    world.seed("past-gates", "--email", ADDRESS)
    app = world.start_app()
    app.press(app.find("push button", "Settings", timeout=30))
    app.find("heading", "Personal details", timeout=20)
    app.scroll_to("heading", "Tallowen account")
    field = app.scroll_to("text", "Your Gmail address")
    if app.text_of(field) != ADDRESS:
        raise JourneyError(f"the e-mail field starts with {app.text_of(field)!r}, not the stored Gmail")
    app.press(app.find("push button", "Email me a link"))
    app.find("heading", "Check your Gmail", timeout=20)

    pattern = re.compile(r"fake sign-in link for " + re.escape(ADDRESS) + r": (\S+)")

    def link():
        found = pattern.findall(world.fakes.mail_log())
        return found[-1] if found else None
    address = wait_until(link, timeout=15, what="a sign-in link")
    # The link's page sends the browser on to the app's own page on this PC.
    with urllib.request.urlopen(address, timeout=15) as answer:
        answer.read()

    app.find("heading", "Signed in as " + ADDRESS, timeout=20)
    app.find("label", "Library synced just now. Likes, pins, folders and followed artists match on every PC you sign in on.",
             timeout=30)


run(journey)
