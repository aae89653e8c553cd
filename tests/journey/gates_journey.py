"""The two seeded profiles short of the app: at first start Tallowen opens on its onboarding, and a
profile past the gates whose PC is not remembered opens on the lock screen. Either gate covers the
whole app: nothing of the shell behind it shows on the accessibility bus."""

from harness import JourneyError, run

# Each profile, the gate it opens on and the node that shows that gate.
PROFILES = [
    (("first-start",), "onboarding", ("heading", "Welcome to Tallowen")),
    (("past-gates", "--no-remember"), "lock", ("password text", "Password")),
]


def journey(world):
    for seed, gate, (role, name) in PROFILES:
        world.new_profile()
        world.seed(*seed)
        app = world.start_app()
        app.find("frame", "Tallowen", timeout=20)
        app.find(role, name, timeout=15)
        behind = [name for name in ("Liked songs", "Settings", "Sleep timer") if app.nodes("button", name)]
        if behind:
            raise JourneyError(f"the {gate} gate leaves {behind} of the shell on the bus")
        app.check_tree(f"the {gate} gate")
        app.stop()


run(journey)
