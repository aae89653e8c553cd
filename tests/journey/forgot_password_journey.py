"""A forgotten password: "Forgot password?" mails a code to the verified Gmail, the code typed into
the code boxes proves it, a new password is chosen and the app opens; the next start takes the new
password, and the Gmail got the reset alert."""

from harness import JourneyError, run

ADDRESS = "mira.journey@gmail.com"
NEW_PASSWORD = "fresh lantern 42"


def journey(world):
    world.seed("past-gates", "--no-remember", "--email", ADDRESS)
    app = world.start_app()
    app.find("heading", "Welcome back, Mira", timeout=20)
    app.press(app.find("push button", "Forgot password?"))
    app.find("heading", "Reset your password")
    app.find("label", "We’ll send a 6-digit code to m••••••••y@gmail.com.")

    code = world.fakes.code_for(ADDRESS)
    app.find("label", "Didn’t get it? Check Spam, or send a new one.")
    app.type_into(app.find("text", "Code"), code)

    app.find("heading", "Choose a new password")
    app.type_into(app.find("password text", "New password"), NEW_PASSWORD)
    app.find("label", "Good. Looks good.")
    app.type_into(app.find("password text", "Type it again"), NEW_PASSWORD)
    app.press(app.find("push button", "Save and open"))
    app.wait_gone("heading", "Choose a new password", timeout=20)
    if "Your Tallowen password was reset" not in world.fakes.mail_log():
        raise JourneyError("no reset alert reached the Gmail")

    app.stop()
    again = world.start_app()
    field = again.find("password text", "Password", timeout=20)
    again.type_into(field, NEW_PASSWORD)
    again.key("Return")
    again.wait_gone("password text", "Password", timeout=20)


run(journey)
