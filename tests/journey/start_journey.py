"""Tallowen starts on a profile past the gates and shows its window on the accessibility bus; a
second start leaves the first one running, brings its window up over another program's window,
and ends by itself. (Who gets the keyboard focus then is the window manager's call; the journey's
display has none.)"""

import subprocess

from harness import PROGRAM, JourneyError, run, wait_until


def journey(world):
    world.seed("past-gates")
    app = world.start_app()
    frame = app.find("frame", "Tallowen", timeout=20)
    ours = app.x_window()

    # Another program's window over Tallowen's, with the keyboard focus.
    x, y, width, height = app.screen_rect(frame)
    other, close_other = world.desktop.cover_with_window(x, y, width, height)
    try:
        wait_until(lambda: world.desktop.focused_window() == other, what="the other window to take the focus")
        stack = [window for window, _, _ in world.desktop.top_windows()]
        if stack.index(other) < stack.index(ours):
            raise JourneyError("the other window did not come over Tallowen's")

        # A second start hands over to the first and ends.
        second = subprocess.run([PROGRAM, "--windowed"], env=world.app_env(), timeout=30)
        if second.returncode != 0:
            raise JourneyError(f"the second start ended with {second.returncode}")
        if app.process.poll() is not None:
            raise JourneyError("the first Tallowen ended when the second started")

        def raised():
            stack = [window for window, _, _ in world.desktop.top_windows()]
            return stack.index(ours) > stack.index(other)
        wait_until(raised, what="Tallowen's window to come up over the other one")
    finally:
        close_other()
    if len([node for node in app.nodes("frame") if node.name == "Tallowen"]) != 1:
        raise JourneyError("the second start left a second window")


run(journey)
