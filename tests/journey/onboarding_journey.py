"""A first start, from the first window into the app: "Get started", Spotify linked in the browser
against the fake accounts service, the two questions, a user name (Spotify's first name already
in it), a Gmail address proven with the code from the fake mail service and a password. The
greeting plays and ends, the shell greets the user by name, and the next start asks for the
password on the lock screen, never for onboarding again."""

import re

from harness import JourneyError, run

ADDRESS = "robin.journey@gmail.com"
PASSWORD = "quiet harbour 42"


def journey(world):
    world.seed("first-start")
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    app.find("heading", "Welcome to Tallowen", timeout=20)
    app.find("link", "Terms of Use")
    app.find("link", "Privacy Policy")
    app.check_tree("the welcome step")
    app.press(app.find("push button", "Get started"))

    # Spotify: the sign-in page opens in the browser; the user approves it there.
    app.find("heading", "Connect your Spotify")
    app.press(app.find("push button", "Connect Spotify"))
    app.find("label", "Finish signing in in your browser, then come back here.")
    world.visit(world.wait_opened(r"/authorize\?"))
    app.find("heading", "You're connected", timeout=20)
    # It moves on by itself.
    app.find("heading", "How did you hear about Tallowen?", timeout=10)

    app.press(app.find("radio button", "A friend"))
    app.press(app.find("push button", "Continue"))
    app.find("heading", "How old are you?")
    app.press(app.find("radio button", "25–34"))
    app.press(app.find("push button", "Continue"))

    app.find("heading", "What should we call you?")
    name = app.find("text", "Username")
    if app.text_of(name) != "Robin":
        raise JourneyError(f"the user name holds {app.text_of(name)!r}, not Spotify's first name")
    app.find("label", re.compile(r"^(Good (morning|afternoon|evening), Robin|Up late, Robin\?)$"))
    app.press(app.find("push button", "Continue"))

    app.find("heading", "Your Gmail address")
    app.type_into(app.find("text", "Gmail address"), ADDRESS)
    app.find("label", "Looks good")
    app.press(app.find("push button", "Continue"))

    app.find("heading", "Check your Gmail")
    app.find("label", re.compile(r"We sent a 6-digit code to r•+y@gmail\.com\. Type it here to show it’s yours\."))
    app.type_into(app.find("text", "Code"), world.fakes.code_for(ADDRESS))

    app.find("heading", "Create a password", timeout=15)
    app.type_into(app.find("password text", "Password"), PASSWORD)
    app.type_into(app.find("password text", "Type it again"), PASSWORD)
    app.find("label", "They match")
    app.check_tree("the password step")
    app.press(app.find("push button", "Start listening"))

    # The greeting plays over the app, then the shell is there with the user's name.
    app.wait_covering("animation", "Welcome to Tallowen, Robin", timeout=20)
    app.wait_covering("animation", "Welcome to Tallowen, Robin", timeout=15, gone=True)
    app.find("heading", re.compile(r", Robin\??$"), timeout=10)
    app.find("push button", "Settings")
    if app.nodes("heading", "Welcome to Tallowen"):
        raise JourneyError("the onboarding is still there after it ended")

    app.stop()
    again = world.start_app()
    again.find("heading", "Welcome back, Robin", timeout=20)
    if again.nodes("heading", "Welcome to Tallowen") or again.nodes("heading", "Your Gmail address"):
        raise JourneyError("the next start offered the onboarding again")
    field = again.find("password text", "Password")
    again.type_into(field, PASSWORD)
    again.key("Return")
    again.wait_gone("password text", "Password", timeout=20)
    again.find("push button", "Settings")


run(journey)
