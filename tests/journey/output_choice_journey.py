"""A song plays on the speakers; in the Play on popover the listener picks the TV (the test
desktop's second output) and hears the song there and no longer on the speakers. The next start
keeps the TV: the button says so, the picker marks it, and songs sound there."""

from harness import JourneyError, run
from now_playing_steps import (HARBOUR_LIGHTS, MORE_SONGS, is_checked, play_liked_songs, quiet_on,
                               seed_liked_songs, wait_for_output_row, wait_until)

SPEAKERS = "tallowen_speakers"
TV = "hdmi_tallowen_tv"


def journey(world):
    # Enough songs for the whole journey: 28 s of tones, played one after the other.
    seed_liked_songs(world, [HARBOUR_LIGHTS] + MORE_SONGS, {"autoplay": False})
    app = world.start_app()
    play_liked_songs(world, app)
    world.desktop.sound_on(SPEAKERS)
    if not quiet_on(world, TV, 0.5):
        raise JourneyError("the song sounds on the TV before the TV was chosen")

    app.press(app.find("push button", "Play on…"))
    tv = wait_for_output_row(app, "TV")
    app.check_tree("the Play on panel")
    if not is_checked(app, app.find("push button", "Speakers")):
        raise JourneyError("the picker does not mark the speakers, where the song plays")
    app.press(tv)
    world.desktop.sound_on(TV)
    wait_until(lambda: quiet_on(world, SPEAKERS), timeout=5, interval=0, what="the speakers to fall silent")
    world.desktop.sound_on(TV)
    wait_until(lambda: is_checked(app, app.find("push button", "TV")), what="the TV's row to be marked")
    app.press(app.find("push button", "Close"))
    app.wait_for("push button", "Playing on TV")
    app.stop()

    # The next start plays on the TV again.
    app = world.start_app()
    button = app.find("push button", "Playing on TV", timeout=20)
    app.press(button)
    wait_until(lambda: is_checked(app, wait_for_output_row(app, "TV")), what="the TV's row to be marked after the start")
    app.press(app.find("push button", "Close"))
    app.wait_gone("push button", "TV")
    play_liked_songs(world, app)
    world.desktop.sound_on(TV)
    if not quiet_on(world, SPEAKERS):
        raise JourneyError("after the new start the song sounds on the speakers too")


run(journey)
