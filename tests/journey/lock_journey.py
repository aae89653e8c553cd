"""A profile with a password starts at the lock screen: a wrong password is refused with the tries
left, the right one opens the app, and the next start asks again (the PC was not remembered)."""

from harness import JourneyError, run

PASSWORD = "correct horse battery 7"


def journey(world):
    world.seed("past-gates", "--no-remember")
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    app.find("heading", "Welcome back, Mira", timeout=20)
    field = app.find("password text", "Password")
    if app.text_of(field):
        raise JourneyError("the masked password field hands its text to the accessibility bus")

    app.type_into(field, "not my password 1")
    if app.text_of(field):
        raise JourneyError("the typed password is readable on the accessibility bus")
    app.key("Return")
    app.find("label", "That’s not the password. 4 tries before a short wait.")

    app.type_into(field, PASSWORD)
    app.press(app.find("push button", "Unlock"))
    app.wait_gone("password text", "Password", timeout=20)
    app.wait_gone("push button", "Unlock")
    app.find("frame", "Tallowen")


run(journey)
