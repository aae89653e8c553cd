"""The Gmail changes in the profile section: the password first, then a code mailed to the new
address (read here from the fake mail service). The new address is stored and verified, the
activity says so once, and the old address is told."""

from harness import JourneyError, run

OLD = "mira.journey@gmail.com"
NEW = "robin.vale@gmail.com"
PASSWORD = "correct horse battery 7"


def journey(world):
    world.seed("past-gates", "--email", OLD)
    app = world.start_app()
    app.press(app.find("push button", "Settings", timeout=30))
    field = app.scroll_to("text", "Gmail address", timeout=20)
    app.replace_text(field, NEW)
    app.key("Return")

    app.find("heading", "Change your Gmail", timeout=10)
    app.find("label", f"To {NEW}. First, your password.")
    app.type_into(app.find("password text", "Password"), "not my password 9")
    app.press(app.find("push button", "Continue"))
    app.find("label", "That’s not your password.", timeout=20)
    app.replace_text(app.find("password text", "Password"), PASSWORD)
    app.press(app.find("push button", "Continue"))

    app.find("heading", "Check your new Gmail", timeout=20)
    app.find("label", "We sent a 6-digit code to r••••••••e@gmail.com.")
    code = world.fakes.code_for(NEW)
    app.type_into(app.find("text", "Code"), code)
    app.wait_gone("heading", "Check your new Gmail", timeout=10)
    app.find("label", "Saved", timeout=5)
    if app.text_of(field) != NEW:
        raise JourneyError(f"the field shows {app.text_of(field)!r} after the change")

    app.scroll_to("label", "Gmail changed (r••••••••e@gmail.com) · Just now")
    app.find("label", "r••••••••e@gmail.com")
    app.find("label", "Gmail verified")
    if f"fake e-mail to {OLD}: Your Tallowen Gmail was changed" not in world.fakes.mail_log():
        raise JourneyError("the old Gmail was not told of the change")


run(journey)
