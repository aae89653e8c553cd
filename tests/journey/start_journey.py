"""Tallowen starts on a profile past the gates and shows its window on the accessibility bus; a
second start leaves the first one running and ends by itself."""

import subprocess

from harness import PROGRAM, JourneyError, run


def journey(world):
    world.seed("past-gates")
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)

    # A second start hands over to the first and ends.
    second = subprocess.run([PROGRAM, "--windowed"], env=world.app_env(), timeout=30)
    if second.returncode != 0:
        raise JourneyError(f"the second start ended with {second.returncode}")
    if app.process.poll() is not None:
        raise JourneyError("the first Tallowen ended when the second started")
    app.find("frame", "Tallowen")


run(journey)
