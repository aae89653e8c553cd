"""Two-step sign-in turned on in Settings asks for a code at the next unlock: after the password
the lock screen mails a code to the verified Gmail (read here from the fake mail service), and the
code opens the app."""

from harness import JourneyError, run

ADDRESS = "mira.journey@gmail.com"
PASSWORD = "correct horse battery 7"


def journey(world):
    world.seed("past-gates", "--email", ADDRESS)
    app = world.start_app()
    app.press(app.find("push button", "Settings", timeout=30))
    app.find("heading", "Personal details", timeout=20)
    switch = app.scroll_to("check box", "Two-step sign-in")
    if app.has_state(switch, "checked"):
        raise JourneyError("two-step sign-in is on before it was turned on")
    app.find("label", "Like Spotify: a code from your Gmail after the password.")
    app.press(switch)
    app.find("label", "On: after the password, a code from your Gmail.")
    app.find("label", "Two-step sign-in turned on · Just now")
    if not app.has_state(app.find("check box", "Two-step sign-in"), "checked"):
        raise JourneyError("the switch does not show two-step sign-in on")

    app.press(app.scroll_to("push button", "Lock Tallowen now"))
    field = app.find("password text", "Password", timeout=20)
    app.type_into(field, PASSWORD)
    app.key("Return")
    app.find("heading", "One more step", timeout=20)
    code = world.fakes.code_for(ADDRESS)
    app.type_into(app.find("text", "Code"), code)
    app.wait_gone("heading", "One more step", timeout=20)
    app.find("label", "Opened with the password and an email code · Just now", timeout=20)


run(journey)
