"""The Spotify card in Settings: "Connect Spotify" opens the sign-in page in the browser, the card
waits for it, and once the user agrees there (against the fake accounts service) it shows who is
linked; "Disconnect" undoes it."""

from harness import run


def journey(world):
    world.seed("past-gates")
    app = world.start_app()
    app.press(app.find("push button", "Settings", timeout=30))
    app.find("heading", "Settings", timeout=20)
    app.scroll_to("heading", "Connect your Spotify account")
    app.find("label", "Click Connect, log in on Spotify’s website and come back. No keys or setup needed.")
    app.press(app.find("push button", "Connect Spotify"))

    app.find("heading", "Finish logging in in your browser", timeout=15)
    app.find("push button", "Open the page again")
    app.find("push button", "Cancel")
    world.visit(world.wait_opened(r"/authorize\?"))

    # The fake's profile, as Spotify gives it to an app in development mode: no plan named.
    app.find("heading", "Connected as Robin Vale", timeout=20)
    app.find("label", "Spotify Free", timeout=15)
    app.check_tree("the linked Spotify card")

    app.press(app.find("push button", "Disconnect"))
    app.find("heading", "Connect your Spotify account", timeout=15)
    app.find("push button", "Connect Spotify")


run(journey)
