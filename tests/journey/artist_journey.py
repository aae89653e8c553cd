"""The artist page from a song tile: the artist's name on an Explore tile opens its page with its top
songs from the fake catalogue; one of them plays and sounds; following the artist lasts through a
restart (Explore then leads to it among the followed artists); a suggestion under "Fans also like" opens that artist's page, and "Back" comes back."""

import json
import os
import re

from harness import JourneyError, run, wait_until

CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "audius", "catalogue.json")


def catalogue():
    with open(CATALOGUE, encoding="utf-8") as file:
        data = json.load(file)
    users = {user["id"]: user for user in data["users"]}
    titles = {}
    for track in data["tracks"]:
        titles.setdefault(track["user"], []).append(track["title"])
    return users, titles


def open_from_a_tile(app, names):
    """Presses the first artist link on Explore's song tiles; gives the artist's name."""
    feed = wait_until(lambda: app.first("list", "Explore"), timeout=15, what="the Explore list")
    pattern = re.compile("^(" + "|".join(re.escape(name) for name in names) + ")$")
    link = wait_until(lambda: app.first("link", pattern, root=feed), timeout=15, what="an artist's name on a song tile")
    name = link.name
    app.press(link)
    app.find("heading", name, timeout=15)
    return name


def journey(world):
    users, titles = catalogue()
    # Artists whose page has suggestions of their own (Audius's related artists).
    with_related = {user["name"]: user for user in users.values() if user.get("related")}
    world.seed("past-gates", "--settings", '{"autoplay": false}')
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)

    name = open_from_a_tile(app, list(with_related))
    artist = with_related[name]
    songs = titles[artist["id"]]
    print(f"opened {name}, whose catalogue songs are {songs}")

    # Its top songs are the catalogue's songs of the artist.
    top = app.find("list", "Top songs", timeout=15)
    shown = wait_until(lambda: [node.name for node in app.nodes("list item", root=top)], timeout=15,
                       what="the top songs")
    if not shown or any(title not in songs for title in shown):
        raise JourneyError(f"the top songs {shown} are not {name}'s songs {songs}")
    app.check_tree("the artist page")

    # One plays and is heard.
    song = app.find("list item", shown[0], root=top)
    app.press(song)
    world.desktop.sound_on(timeout=10)
    wait_until(lambda: app.find("list item", shown[0], root=top).description == "Playing", timeout=10,
               what=f"{shown[0]!r} marked as playing")

    # Following lasts through a restart.
    app.press(app.find("button", "Follow"))
    app.find("button", "Following", timeout=5)
    app.stop()
    app = world.start_app()
    app.find("frame", "Tallowen", timeout=20)
    # Explore greets the followed artist among the artists you follow; its picture opens its page.
    app.press(app.find("button", name, timeout=20))
    app.find("heading", name, timeout=15)
    app.find("button", "Following", timeout=15)
    if app.first("button", "Follow"):
        raise JourneyError(f"{name} shows as not followed after a restart")

    # A suggestion opens its own page; "Back" comes back.
    related = [users[user_id]["name"] for user_id in artist["related"] if user_id in users]
    pattern = re.compile("^(" + "|".join(re.escape(other) for other in related) + ")$")
    card = app.scroll_to("push button", pattern, timeout=30)
    other = card.name
    app.press(card)
    app.find("heading", other, timeout=15)
    app.wait_gone("heading", name, timeout=15)
    app.press(app.find("button", "Back", timeout=10))
    app.find("heading", name, timeout=15)
    app.wait_gone("heading", other, timeout=15)


run(journey)
