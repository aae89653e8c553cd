"""The password changes in Settings: a wrong current password is refused and nothing changes, the
right one stores the new password; "Lock Tallowen now" locks the app at once and only the new
password opens it."""

from harness import JourneyError, run

OLD = "correct horse battery 7"
NEW = "amber lantern 58"


def journey(world):
    world.seed("past-gates")
    app = world.start_app()
    app.press(app.find("push button", "Settings", timeout=30))
    app.find("heading", "Personal details", timeout=20)
    app.scroll_to("label", "Asked for each time Tallowen opens.")
    app.press(app.scroll_to("push button", "Change"))
    app.find("heading", "Change your password")

    app.type_into(app.find("password text", "Current password"), "not my password 9")
    app.type_into(app.find("password text", "New password"), NEW)
    again = app.find("password text", "Type it again")
    app.type_into(again, NEW[:-1])
    app.find("label", "They don’t match yet.")
    app.replace_text(again, NEW)
    app.wait_gone("label", "They don’t match yet.")
    app.press(app.find("push button", "Save"))
    app.find("label", "Your current password isn’t right.", timeout=20)

    app.replace_text(app.find("password text", "Current password"), OLD)
    app.press(app.find("push button", "Save"))
    app.wait_gone("heading", "Change your password", timeout=20)
    app.scroll_to("label", "Password changed · Just now")
    if "Your Tallowen password was changed" not in world.fakes.mail_log():
        raise JourneyError("no alert about the changed password reached the Gmail")

    app.press(app.scroll_to("push button", "Lock Tallowen now"))
    app.find("heading", "Welcome back, Mira", timeout=20)
    field = app.find("password text", "Password")
    app.type_into(field, OLD)
    app.key("Return")
    app.find("label", "That’s not the password. 4 tries before a short wait.", timeout=20)
    app.type_into(field, NEW)
    app.key("Return")
    app.wait_gone("heading", "Welcome back, Mira", timeout=20)
    app.scroll_to("label", "Opened with the password · Just now")


run(journey)
