"""Five wrong passwords in a row start a 30 s wait: the lock screen counts it down, refuses to
unlock while it runs, and takes the right password once it has ended, with no key pressed between."""

import re
import time

from harness import JourneyError, run, wait_until

PASSWORD = "correct horse battery 7"
WAIT_TEXT = re.compile(r"^Too many tries\. Try again in (\d+) s\.$")


def seconds_left(app):
    labels = app.nodes("label", WAIT_TEXT)
    return int(WAIT_TEXT.match(labels[0].name).group(1)) if labels else None


def journey(world):
    world.seed("past-gates", "--no-remember")
    app = world.start_app()
    app.find("heading", "Welcome back, Mira", timeout=20)
    field = app.find("password text", "Password")

    for tries_left in (4, 3, 2, 1):
        app.type_into(field, f"wrong password {tries_left}")
        app.key("Return")
        word = "try" if tries_left == 1 else "tries"
        app.find("label", f"That’s not the password. {tries_left} {word} before a short wait.")
    app.type_into(field, "wrong password 0")
    app.key("Return")
    first = wait_until(lambda: seconds_left(app), what="the wait's countdown")
    if not 25 <= first <= 30:
        raise JourneyError(f"the 30 s wait started at {first} s")

    # While it runs neither Enter nor Unlock tries anything, even with the right password.
    app.type_into(field, PASSWORD)
    app.key("Return")
    app.press(app.find("push button", "Unlock"))
    time.sleep(2.5)
    later = seconds_left(app)
    if later is None or later >= first:
        raise JourneyError(f"the countdown did not move on (from {first} s to {later})")
    app.find("password text", "Password")

    # It ends by itself: the line empties, and Unlock takes the password still in the field.
    wait_until(lambda: seconds_left(app) is None, timeout=first + 5, what="the wait to end")
    app.press(app.find("push button", "Unlock"))
    app.wait_gone("password text", "Password", timeout=20)


run(journey)
