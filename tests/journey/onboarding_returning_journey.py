"""A user welcomed before the app lock had a password: the app opens on the onboarding's Gmail
step with the verified address, which cannot be left backwards; Continue goes straight to the
password, and once it is set the greeting plays and the app opens."""

from harness import JourneyError, run

ADDRESS = "mira.journey@gmail.com"
PASSWORD = "lantern field 37"


def journey(world):
    world.seed("past-gates", "--no-password", "--email", ADDRESS)
    app = world.start_app()
    app.find("heading", "Your Gmail address", timeout=20)
    if app.nodes("heading", "Welcome to Tallowen"):
        raise JourneyError("a returning user saw the welcome step")
    field = app.find("text", "Gmail address")
    if app.text_of(field) != ADDRESS:
        raise JourneyError(f"the Gmail field holds {app.text_of(field)!r}")
    app.find("label", "Looks good")
    back = app.find("push button", "Back")
    app.press(back)
    app.find("heading", "Your Gmail address")
    app.check_tree("the Gmail step")

    # The address is verified already: no code step.
    app.press(app.find("push button", "Continue"))
    app.find("heading", "Create a password")
    if f"fake e-mail to {ADDRESS}: code" in world.fakes.mail_log():
        raise JourneyError("a code was mailed for an address that is verified already")
    app.type_into(app.find("password text", "Password"), PASSWORD)
    app.type_into(app.find("password text", "Type it again"), PASSWORD)
    app.find("label", "They match")
    app.key("Return")
    app.wait_covering("animation", "Welcome to Tallowen, Mira", timeout=20)
    app.wait_covering("animation", "Welcome to Tallowen, Mira", timeout=15, gone=True)
    app.find("push button", "Settings")
    if app.nodes("heading", "Create a password") or app.nodes("heading", "Your Gmail address"):
        raise JourneyError("the onboarding is still there after it ended")


run(journey)
