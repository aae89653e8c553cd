"""The journeys' harness: the real Tallowen (the installed layout of the build, out/tallowen with
out/data/app.so) with the fake web services, used the way a person or a screen reader uses it:
through the accessibility bus (AT-SPI).

Every journey gets a desktop of its own: an X display (Xvfb, or the display named by
TALLOWEN_JOURNEY_DISPLAY to watch it), a session bus with the accessibility bus on it, and a
PulseAudio daemon whose null sinks are named like real outputs. So journeys can run side by side and
each hears only its own sound.

    def journey(world):
        world.seed("past-gates", "--like", "Harbour Lights")
        app = world.start_app()
        app.press(app.find("button", "Settings"))
        app.find("heading", "Settings")
        app.check_tree("Settings")

    run(journey)

A node is found by its role and name, pressed through its actions, and read back through its name,
description, states and value; the pointer and the keyboard go through XTest on the journey's
display, the media keys through the app's media controls on the session bus. Journeys run in the
balanced performance mode unless they seed another."""

import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

BUILD_DIR = os.environ.get("TALLOWEN_BUILD_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "dev")
PROGRAM = os.path.join(BUILD_DIR, "out", "tallowen")
FAKES = os.path.join(BUILD_DIR, "bin", "tallowen-fakes")
SEED = os.path.join(BUILD_DIR, "bin", "tallowen-seed")
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
DEFAULT_SINK = "tallowen_speakers"


class JourneyError(AssertionError):
    pass


def wait_until(predicate, timeout=10.0, interval=0.05, what="the condition"):
    """Polls until predicate() gives something true; returns it, or raises after `timeout` s."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # a node that went away while it was read
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise JourneyError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


class Desktop:
    """A display, a session bus with the accessibility bus, and a sound server, for one journey.
    `screen` is the display's size ("1920x1080"); a fullscreen Tallowen takes all of it."""

    def __init__(self, root, screen="1920x1080"):
        self.root = root
        self.screen = screen
        self.runtime = os.path.join(root, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self._processes = []
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "XDG_RUNTIME_DIR": self.runtime,
        }
        # A sanitizer build's programs read their options from here (the suite turns off leak
        # reports, which Qt's and OpenSSL's process-wide allocations would fill).
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]

    def start(self):
        self._start_display()
        self._start_session_bus()
        self._start_accessibility_bus()
        self._start_sound_server()
        return self

    def _spawn(self, args, env=None, **kwargs):
        process = subprocess.Popen(args, env=env or self.env, start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    def _start_display(self):
        shown = os.environ.get("TALLOWEN_JOURNEY_DISPLAY")
        if shown:
            self.env["DISPLAY"] = shown
            authority = os.environ.get("TALLOWEN_JOURNEY_XAUTHORITY") or os.environ.get("XAUTHORITY")
            if authority:
                self.env["XAUTHORITY"] = authority
            return
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen + "x24", "-nolisten", "tcp",
                     "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise JourneyError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def _start_session_bus(self):
        address = "unix:path=" + os.path.join(self.runtime, "bus")
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--address=" + address, "--print-address"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        printed = bus.stdout.readline().decode().strip()
        if not printed:
            raise JourneyError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = printed

    def _start_accessibility_bus(self):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        self._spawn([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            env=self.env, capture_output=True).returncode == 0, timeout=15, what="the accessibility bus")

    def _start_sound_server(self):
        # The test session's own sinks: speakers (the default), a TV, a USB headset, a Bluetooth speaker.
        script = f'source "{SCRIPTS}/lib/pulse-sinks.sh"; start_pulse; echo "$PULSE_RUNTIME_PATH"; wait "$pulse_pid"'
        sound = self._spawn(["bash", "-c", script], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        path = sound.stdout.readline().decode().strip()
        if not path:
            raise JourneyError("the sound server did not start")
        self.env["PULSE_RUNTIME_PATH"] = path
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(path, "native")

    def stop(self):
        for process in reversed(self._processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self._processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()

    # --- what a person hears -------------------------------------------------------------------

    def loudest_sample(self, sink=DEFAULT_SINK, seconds=0.5):
        """The largest 16-bit sample heard on the sink's monitor over `seconds`; -1 when nothing came."""
        rate = 22050
        recorder = subprocess.Popen(["parec", "--raw", "--format=s16le", "--channels=1", f"--rate={rate}",
                                     "--latency-msec=50", "-d", sink + ".monitor"], env=self.env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        wanted = int(rate * seconds) * 2
        samples = b""
        deadline = time.monotonic() + seconds + 3
        try:
            while len(samples) < wanted and time.monotonic() < deadline:
                chunk = recorder.stdout.read1(wanted - len(samples)) if hasattr(recorder.stdout, "read1") else recorder.stdout.read(4096)
                if not chunk:
                    break
                samples += chunk
        finally:
            recorder.kill()
            recorder.wait()
        if len(samples) < 2:
            return -1
        count = len(samples) // 2
        return max(abs(value) for value in struct.unpack(f"<{count}h", samples[:count * 2]))

    def sound_on(self, sink=DEFAULT_SINK, level=500, timeout=15.0):
        """Waits until the sink plays something louder than `level`."""
        return wait_until(lambda: self.loudest_sample(sink) > level, timeout=timeout, interval=0, what=f"sound on {sink}")

    def silence_on(self, sink=DEFAULT_SINK, level=200, timeout=10.0):
        return wait_until(lambda: 0 <= self.loudest_sample(sink) <= level, timeout=timeout, interval=0,
                          what=f"silence on {sink}")

    # --- what a person sees ----------------------------------------------------------------------

    def screenshot(self, path):
        """Saves the whole display as a PNG."""
        from Xlib import X, display as xdisplay

        screen = xdisplay.Display(self.env["DISPLAY"])
        try:
            root = screen.screen().root
            geometry = root.get_geometry()
            image = root.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
            write_png(path, geometry.width, geometry.height, image.data)
        finally:
            screen.close()


    # --- what a person does with the mouse and the keyboard ------------------------------------

    def _x(self):
        from Xlib import display as xdisplay
        return xdisplay.Display(self.env["DISPLAY"])

    def move_pointer(self, x, y):
        from Xlib import X
        from Xlib.ext import xtest
        screen = self._x()
        try:
            xtest.fake_input(screen, X.MotionNotify, x=int(x), y=int(y))
            screen.sync()
        finally:
            screen.close()

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y) and presses and releases `button` there (8 is "back")."""
        from Xlib import X
        from Xlib.ext import xtest
        screen = self._x()
        try:
            xtest.fake_input(screen, X.MotionNotify, x=int(x), y=int(y))
            screen.sync()
            time.sleep(0.05)
            xtest.fake_input(screen, X.ButtonPress, button)
            screen.sync()
            time.sleep(0.05)
            xtest.fake_input(screen, X.ButtonRelease, button)
            screen.sync()
        finally:
            screen.close()

    def key(self, name, modifiers=()):
        """Presses and releases one key (an X key name: 'Tab', 'space', 'Return', 'F11'), with
        modifier keys ('Shift_L', 'Alt_L', 'Control_L') held, on the window that has the focus."""
        from Xlib import XK
        self._press_keysym(XK.string_to_keysym(name), modifiers, name)

    def _press_keysym(self, keysym, modifiers=(), what=None):
        from Xlib import X, XK
        from Xlib.ext import xtest
        screen = self._x()
        try:
            code = screen.keysym_to_keycode(keysym)
            if not code:
                raise JourneyError(f"no key {what or keysym!r} on the display")
            held = list(modifiers)
            # A character on the key's shifted level (capitals, "!") needs Shift.
            if screen.keycode_to_keysym(code, 0) != keysym and "Shift_L" not in held:
                held.append("Shift_L")
            codes = [screen.keysym_to_keycode(XK.string_to_keysym(name)) for name in held]
            for other in codes:
                xtest.fake_input(screen, X.KeyPress, other)
            xtest.fake_input(screen, X.KeyPress, code)
            xtest.fake_input(screen, X.KeyRelease, code)
            for other in reversed(codes):
                xtest.fake_input(screen, X.KeyRelease, other)
            screen.sync()
        finally:
            screen.close()

    def type_text(self, text):
        """Types printable Latin-1 text key by key (their key symbols are their code points)."""
        for character in text:
            self._press_keysym(ord(character), what=character)

    def top_windows(self):
        """The top-level windows from the bottom of the stack to the top, as (id, name, pid)."""
        screen = self._x()
        try:
            pid_atom = screen.intern_atom("_NET_WM_PID")
            found = []
            for window in screen.screen().root.query_tree().children:
                try:
                    attributes = window.get_attributes()
                    if attributes.map_state != 2:  # IsViewable
                        continue
                    pid = window.get_full_property(pid_atom, 0)
                    found.append((window.id, window.get_wm_name(), pid.value[0] if pid else None))
                except Exception:
                    continue
            return found
        finally:
            screen.close()

    def focus_window(self, window_id):
        """Gives the window the keyboard focus, as a window manager does when it is clicked."""
        from Xlib import X
        screen = self._x()
        try:
            screen.create_resource_object("window", window_id).set_input_focus(X.RevertToParent, X.CurrentTime)
            screen.sync()
        finally:
            screen.close()

    def focused_window(self):
        screen = self._x()
        try:
            focus = screen.get_input_focus().focus
            return focus.id if hasattr(focus, "id") else focus
        finally:
            screen.close()

    def cover_with_window(self, x, y, width, height):
        """A plain window of another program over (x, y, width, height), which takes the keyboard
        focus; the returned function closes it."""
        from Xlib import X
        screen = self._x()
        window = screen.screen().root.create_window(int(x), int(y), int(width), int(height), 0,
                                                    screen.screen().root_depth,
                                                    background_pixel=screen.screen().white_pixel,
                                                    override_redirect=False)
        window.set_wm_name("Another program")
        window.map()
        screen.sync()
        wait_until(lambda: window.get_attributes().map_state == 2, timeout=5, what="the other window")
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        screen.sync()

        def close():
            window.destroy()
            screen.sync()
            screen.close()
        return window.id, close


def write_png(path, width, height, bgrx):
    """A PNG of 32-bit BGRX rows, as the X server hands them out."""
    rows = bytearray()
    stride = width * 4
    for y in range(height):
        line = bgrx[y * stride:(y + 1) * stride]
        rows.append(0)
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows += rgb

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        out.write(chunk(b"IEND", b""))


class FakeWorld:
    """Every fake web service on 127.0.0.1 (tallowen-fakes), and what they report."""

    def __init__(self, desktop, root):
        self._log_path = os.path.join(root, "fakes.log")
        self._log = open(self._log_path, "w")
        self.process = subprocess.Popen([FAKES], env=desktop.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self._log, start_new_session=True)
        self.env = {}
        # A Spotify link the profile can be seeded with: `seed(..., "--spotify-refresh-token", ...)`.
        self.spotify_refresh_token = None
        for raw in self.process.stdout:
            line = raw.decode().strip()
            if line == "ready":
                break
            if line.startswith("spotify refresh token "):
                self.spotify_refresh_token = line.rsplit(" ", 1)[1]
                continue
            name, _, value = line.partition("=")
            if name.startswith("TALLOWEN_"):
                self.env[name] = value
        if not self.env:
            raise JourneyError("the fake services did not start")

    def stop_service(self, name):
        """Takes one fake service away ("audius", ...): its port refuses connections until started."""
        self._control("stop", name, "stopped")

    def start_service(self, name):
        """Brings a stopped fake service back on its port."""
        self._control("start", name, "started")

    def publish_update(self, version, notes=""):
        """Puts a release of `version` on the fake update storage, signed with the key the app
        trusts in this world (TALLOWEN_UPDATE_PUBLIC_KEY)."""
        self._control("publish-update", f"{version} {notes}".strip(), "published update", version)

    def _control(self, verb, name, answer, answered=None):
        self.process.stdin.write(f"{verb} {name}\n".encode())
        self.process.stdin.flush()
        line = self.process.stdout.readline().decode().strip()
        if line != f"{answer} {answered or name}":
            raise JourneyError(f"the fake services answered {line!r} to {verb} {name}")

    def log(self):
        """Everything the fake services reported so far: the e-mails they took, what the Spotify
        Connect devices were told and did then."""
        self._log.flush()
        with open(self._log_path) as log:
            return log.read()

    def mail_log(self):
        return self.log()

    def wait_line(self, pattern, timeout=15.0, what=None):
        """The newest line the fake services reported that matches `pattern` (a regex), waited for."""
        wanted = re.compile(pattern)

        def newest():
            found = [line for line in self.log().splitlines() if wanted.search(line)]
            return found[-1] if found else None
        return wait_until(newest, timeout=timeout, what=what or f"the fake services to report {pattern}")

    def code_for(self, address, timeout=15.0):
        """The newest e-mail code the fake mail service took for `address`."""
        pattern = re.compile(r"fake e-mail to " + re.escape(address) + r": code (\d{6})")

        def newest():
            codes = pattern.findall(self.mail_log())
            return codes[-1] if codes else None
        return wait_until(newest, timeout=timeout, what=f"an e-mail code for {address}")

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            self.process.kill()
        self._log.close()


class FileChooser:
    """The desktop portal's file chooser, answered by the journey (file_chooser.py): the app's
    request shows as its dialog title, and the journey picks a file or cancels."""

    SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "file_chooser.py")

    def __init__(self, desktop):
        self.process = subprocess.Popen([sys.executable, self.SCRIPT], env=desktop.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        if self.process.stdout.readline().decode().strip() != "ready":
            raise JourneyError("the file chooser did not start")

    def wait_request(self, timeout=15.0):
        """The title of the next request the app makes."""
        import select
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            raise JourneyError("the app did not ask for a file")
        line = self.process.stdout.readline().decode().strip()
        if not line.startswith("open "):
            raise JourneyError(f"the file chooser said {line!r}")
        return line[5:]

    def pick(self, path):
        self.process.stdin.write(f"pick {path}\n".encode())
        self.process.stdin.flush()

    def cancel(self):
        self.process.stdin.write(b"cancel\n")
        self.process.stdin.flush()

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            self.process.kill()


class Profile:
    """A user's home: the app data, config and cache folders, seeded through the app's own code."""

    def __init__(self, root, home="home"):
        self.home = os.path.join(root, home)
        self.env = {
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            # The song cache lives in the temp folder: each journey keeps its own.
            "TMPDIR": os.path.join(self.home, "tmp"),
            # No keyring runs on the journey's bus: the data key lives in the config folder.
            "TALLOWEN_KEYRING": "off",
        }
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"):
            os.makedirs(self.env[key], mode=0o700, exist_ok=True)

    def seed(self, desktop, kind, *arguments, env=None):
        env = dict(desktop.env, **self.env, **(env or {}))
        result = subprocess.run([SEED, kind, *arguments], env=env, capture_output=True, text=True)
        if result.returncode != 0:
            raise JourneyError(f"seeding the {kind} profile failed: {result.stderr.strip()}")

    @property
    def data_folder(self):
        return os.path.join(self.env["XDG_DATA_HOME"], "Tallowen")


class App:
    """The running program, seen through the accessibility bus."""

    ROLE_ALIASES = {"button": "push button", "field": "text", "tab": "page tab"}
    # Roles a person operates; each must carry a name.
    CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "slider", "link", "menu item",
                     "page tab", "list item", "text", "combo box", "spin button", "password text", "entry"}
    # Roles that say nothing about what a node is.
    BLANK_ROLES = {"panel", "filler", "unknown", "invalid", "redundant object"}

    def __init__(self, journey, env, arguments, program=PROGRAM):
        self.journey = journey
        self._log = open(os.path.join(journey.root, f"app-{len(journey.apps)}.log"), "w")
        self.process = subprocess.Popen([program, *arguments], env=env, stdout=self._log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.node = wait_until(self._find_application, timeout=30, interval=0.1,
                               what="Tallowen on the accessibility bus")

    def _find_application(self):
        if self.process.poll() is not None:
            raise JourneyError(f"Tallowen exited with {self.process.returncode} (see {self._log.name})")
        desktop = self.journey.atspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            node = desktop.getChildAtIndex(index)
            if node is not None and node.name == "tallowen" and node.get_process_id() == self.process.pid:
                return node
        return None

    # --- finding ----------------------------------------------------------------------------------

    def nodes(self, role=None, name=None, root=None, showing=True, limit=None):
        """Every node under `root` (the app) with that role and name (a text, or a compiled pattern)."""
        atspi = self.journey.atspi
        role = self.ROLE_ALIASES.get(role, role)
        found = []

        def matches(node):
            if role is not None and node.getRoleName() != role:
                return False
            if name is not None:
                text = node.name or ""
                if hasattr(name, "search") and not name.search(text):
                    return False
                if not hasattr(name, "search") and text != name:
                    return False
            return True

        start = root or self.node
        queue = [start]
        while queue:
            node = queue.pop(0)
            if node is None:
                continue
            try:
                # Nothing inside a node that does not show shows either.
                if showing and node is not start and not node.getState().contains(atspi.STATE_SHOWING):
                    continue
                if matches(node):
                    found.append(node)
                    if limit is not None and len(found) >= limit:
                        break
                queue.extend(self._children(node))
            except Exception:  # a node that went away while it was read
                continue
        return found

    def first(self, role=None, name=None, root=None):
        """The first showing node with that role and name in reading order, or None; stops looking
        there, so it stays quick on a page of many controls."""
        found = self.nodes(role, name, root, limit=1)
        return found[0] if found else None

    @staticmethod
    def _children(node):
        """The node's children, read again when they changed while they were read: the bus hands
        them out one index at a time, and a child coming or going in between shifts the rest."""
        for _ in range(5):
            count = node.childCount
            children = [node.getChildAtIndex(i) for i in range(count)]
            if node.childCount == count:
                return children
        return children

    def find(self, role=None, name=None, timeout=10.0, root=None):
        """The one showing node with that role and name, waited for."""
        def one():
            nodes = self.nodes(role, name, root)
            if len(nodes) > 1:
                raise JourneyError(f"{len(nodes)} nodes are a {role} named {name!r}")
            return nodes[0] if nodes else None
        return wait_until(one, timeout=timeout, what=f"a {role or 'node'} named {name!r}")

    def wait_for(self, role=None, name=None, timeout=10.0, root=None):
        return self.find(role, name, timeout, root)

    def wait_gone(self, role=None, name=None, timeout=10.0):
        return wait_until(lambda: not self.nodes(role, name), timeout=timeout, what=f"the {role} {name!r} to go")

    def _wanted(self, role, name):
        atspi = self.journey.atspi
        role = self.ROLE_ALIASES.get(role, role)

        def wanted(node):
            return (node is not None and node.getRoleName() == role and (node.name or "") == name
                    and node.getState().contains(atspi.STATE_SHOWING))
        return wanted

    def covering(self, role, name, depth=4):
        """The showing node with that role and name that the middle of a window shows (or one of
        its parents up to `depth` levels): a layer over the whole window, found with a few
        questions however large the tree behind it is."""
        wanted = self._wanted(role, name)
        try:
            for frame in self._children(self.node):
                box = frame.queryComponent().getExtents(0)
                hit = frame.queryComponent().getAccessibleAtPoint(box.x + box.width // 2, box.y + box.height // 2, 0)
                for _ in range(depth):
                    if hit is None:
                        break
                    if wanted(hit):
                        return hit
                    hit = hit.parent
        except Exception:
            pass
        return None

    def near_top(self, role, name, depth=4):
        """The first showing node with that role and name at most `depth` levels under the app: a
        quick look for a layer that shows only for a moment. A busy app answers each question
        slowly, so the look asks as little as it can: what the window's middle shows first, then
        the topmost (last) children first, and a node's name and state only when its role matches."""
        found = self.covering(role, name, depth)
        if found is not None:
            return found
        wanted = self._wanted(role, name)
        level = [self.node]
        for _ in range(depth + 1):
            for node in level:
                try:
                    if wanted(node):
                        return node
                except Exception:
                    continue
            below = []
            for node in level:
                try:
                    if node is not None:
                        below.extend(reversed(self._children(node)))
                except Exception:
                    continue
            level = below
        return None

    @staticmethod
    def _wait_for_look(look, what, timeout, gone):
        """Waits until `look()` finds its node (or, with `gone`, until it finds none), asking often:
        the layers these looks are for show only for a moment."""
        return wait_until(lambda: (look() is None) if gone else look(),
                          timeout=timeout, interval=0.02, what=what + (" to go" if gone else ""))

    def wait_near_top(self, role, name, timeout=10.0, gone=False):
        """Waits until such a node shows near the top of the tree (or, with `gone`, until none does)."""
        return self._wait_for_look(lambda: self.near_top(role, name), f"the {role} {name!r}", timeout, gone)

    def wait_covering(self, role, name, timeout=10.0, gone=False):
        """Waits until such a node covers the window (or, with `gone`, until it no longer does).
        Only the window's middle is asked, never the whole tree: on a busy machine one walk of
        the tree can take longer than a layer that shows for a few seconds."""
        return self._wait_for_look(lambda: self.covering(role, name), f"the {role} {name!r} over the window",
                                   timeout, gone)

    # --- acting ------------------------------------------------------------------------------------

    def press(self, node, action=("press", "Press", "click", "toggle", "Toggle")):
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        for wanted in action:
            if wanted in names:
                actions.doAction(names.index(wanted))
                return
        raise JourneyError(f"{node.getRoleName()} {node.name!r} has no press action (it has {names})")

    def type_into(self, node, text):
        """Puts `text` into an editable field: through the bus when the field takes it so, else
        focused and typed key by key, as its user would."""
        node.queryComponent().grabFocus()
        try:
            node.queryEditableText().setTextContents(text)
            return
        except NotImplementedError:
            pass
        wait_until(lambda: self.has_state(node, "focused"), what=f"the focus in {node.name!r}")
        self.journey.desktop.type_text(text)

    def text_of(self, node):
        try:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        except NotImplementedError:
            return node.name

    def key(self, name, modifiers=()):
        """Presses and releases one key on the app's window (an X key name: 'Return', 'space', 'F11')."""
        self.journey.desktop.key(name, modifiers)

    # --- what the bus says about a node --------------------------------------------------------------

    def has_state(self, node, state):
        atspi = self.journey.atspi
        return node.getState().contains(getattr(atspi, "STATE_" + state.upper().replace(" ", "_")))

    def actions(self, node):
        try:
            actions = node.queryAction()
        except NotImplementedError:
            return []
        return [actions.getName(i) for i in range(actions.nActions)]

    def value(self, node):
        return node.queryValue().currentValue

    def set_value(self, node, value):
        node.queryValue().currentValue = float(value)

    def view_scale(self):
        """How much smaller than its own units the app draws: Qt 6.4 reports a scaled item's
        position on the screen but its size in the item's own units, so sizes are multiplied by
        this, the window's width over the width of the app's view."""
        frame = self.find("frame", "Tallowen")
        view = self.nodes("panel", root=frame)[0]
        frame_width = frame.queryComponent().getExtents(0).width
        view_width = view.queryComponent().getExtents(0).width
        return frame_width / view_width if view_width else 1.0

    def screen_rect(self, node):
        """(x, y, width, height) of the node on the screen, as drawn."""
        extents = node.queryComponent().getExtents(0)
        scale = 1.0 if node.getRoleName() in ("frame", "application") else self.view_scale()
        return (extents.x, extents.y, extents.width * scale, extents.height * scale)

    def settled_rect(self, node, quiet=0.25, timeout=10.0):
        """The node's screen rectangle once it has stopped moving (its opening motion is over)."""
        last = [None, time.monotonic()]

        def settled():
            rect = tuple(round(value, 1) for value in self.screen_rect(node))
            now = time.monotonic()
            if rect != last[0]:
                last[0], last[1] = rect, now
                return None
            return rect if now - last[1] >= quiet else None
        return wait_until(settled, timeout=timeout, interval=0.05, what=f"the {node.name!r} to stand still")

    def centre_of(self, node):
        x, y, width, height = self.screen_rect(node)
        return x + width / 2, y + height / 2

    # --- the pointer ---------------------------------------------------------------------------------------

    def hover(self, node, dx=0, dy=0):
        x, y = self.centre_of(node)
        self.journey.desktop.move_pointer(x + dx, y + dy)

    def click(self, node, button=1):
        x, y = self.centre_of(node)
        self.journey.desktop.click(x, y, button)

    def scroll_to(self, role=None, name=None, timeout=20.0, down=True):
        """Turns the mouse wheel over the middle of the window, a notch at a time, until a node of
        that role and name shows whole in the window's open middle (clear of the top bar and the
        player bar); gives the node."""
        x, y, width, height = self.screen_rect(self.find("frame", "Tallowen"))
        button = 5 if down else 4

        def shown():
            for node in self.nodes(role, name):
                _, top, _, tall = self.screen_rect(node)
                if top >= y + height * 0.15 and top + tall <= y + height * 0.87:
                    return node
            self.journey.desktop.click(x + width * 0.6, y + height * 0.5, button)
            time.sleep(0.1)
            return None
        return wait_until(shown, timeout=timeout, interval=0.1, what=f"a {role} named {name!r} scrolled into view")

    def replace_text(self, node, text):
        """Selects everything in a field and types `text` over it, as its user would."""
        self.type_into(node, "")
        self.key("a", ("Control_L",))
        self.journey.desktop.type_text(text)

    def park_pointer(self):
        """Moves the pointer to a quiet place of the window, over nothing that reacts to it."""
        x, y, width, height = self.screen_rect(self.find("frame", "Tallowen"))
        self.journey.desktop.move_pointer(x + width * 0.6, y + height * 0.45)

    # --- the keyboard ----------------------------------------------------------------------------------------

    def x_window(self):
        """The app's own top-level window on the display."""
        def window():
            for window_id, name, pid in self.journey.desktop.top_windows():
                if pid == self.process.pid and name == "Tallowen":
                    return window_id
            return None
        return wait_until(window, what="Tallowen's window on the display")

    def focus(self):
        """Gives the app's window the keyboard focus, as a click on it would."""
        self.journey.desktop.focus_window(self.x_window())
        wait_until(lambda: self.has_state(self.find("frame", "Tallowen"), "active"), what="the window to be active")

    def focused(self):
        """The node that has the keyboard focus, or None."""
        found = [node for node in self.nodes() if self.has_state(node, "focused")]
        return found[-1] if found else None

    def tab_through(self, count):
        """Presses Tab `count` times and gives the name of each node the focus lands on."""
        names = []
        for _ in range(count):
            before = self.focused()
            self.key("Tab")
            landed = wait_until(lambda: (lambda now: now if now is not None and (before is None or now != before)
                                         else None)(self.focused()), what="the focus to move on Tab")
            names.append(landed.name)
        return names

    # --- the desktop's media keys -------------------------------------------------------------------------

    MPRIS = ("org.mpris.MediaPlayer2.tallowen", "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player")

    def media_key(self, method):
        """Calls the app's media controls on the session bus as the desktop does for a media key
        (PlayPause, Play, Pause, Next, Previous, Stop)."""
        service, path, interface = self.MPRIS
        result = subprocess.run(["dbus-send", "--session", "--print-reply", f"--dest={service}", path,
                                 f"{interface}.{method}"], env=self.journey.desktop.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise JourneyError(f"{method} on the media controls failed: {result.stderr.strip()}")

    def media_property(self, name):
        service, path, interface = self.MPRIS
        result = subprocess.run(["dbus-send", "--session", "--print-reply", f"--dest={service}", path,
                                 "org.freedesktop.DBus.Properties.Get", f"string:{interface}", f"string:{name}"],
                                env=self.journey.desktop.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise JourneyError(f"reading {name} of the media controls failed: {result.stderr.strip()}")
        return result.stdout

    def now_playing(self):
        """The title the media controls show for the current song (xesam:title), or None."""
        found = re.search(r'string "xesam:title"\s+variant\s+string "([^"]*)"', self.media_property("Metadata"))
        return found.group(1) if found else None

    # --- the whole tree ---------------------------------------------------------------------------------------

    def tree_problems(self):
        """Every showing node a person could operate but a screen reader could not name: one with
        an action but no name or a blank role, and every control without a name."""
        from gi.repository import GLib
        problems = []
        for node in self.nodes():
            try:
                role = node.getRoleName()
                name = (node.name or "").strip()
                operable = [action for action in self.actions(node) if action != "SetFocus"]
            except GLib.GError:
                # Gone while it was read (a list that rebuilt its rows): nothing left to check.
                continue
            if operable and (not name or role in self.BLANK_ROLES):
                problems.append(f"{role} {name!r} with {operable}")
            elif role in self.CONTROL_ROLES and not name:
                problems.append(f"{role} without a name")
        return problems

    def check_tree(self, what="the screen"):
        problems = self.tree_problems()
        if problems:
            raise JourneyError(f"on {what}, controls without a role or a name: " + "; ".join(problems))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()


class Journey:
    """One journey's world: its desktop, the fake services, a profile and the app."""

    def __init__(self, name=None, screen="1920x1080"):
        self.name = name or os.path.splitext(os.path.basename(sys.argv[0]))[0]
        self.root = tempfile.mkdtemp(prefix=f"tallowen-{self.name}-")
        self.desktop = Desktop(self.root, screen)
        self.fakes = None
        self.profile = None
        self.apps = []
        self.atspi = None
        self.file_chooser = None

    def __enter__(self):
        self.desktop.start()
        # The accessibility library finds its bus through the session bus it starts on.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = self.desktop.env["DISPLAY"]
        import pyatspi
        self.atspi = pyatspi
        self.fakes = FakeWorld(self.desktop, self.root)
        self.profile = Profile(self.root)
        self._start_browser_stand_in()
        return self

    # --- the user's browser ---------------------------------------------------------------------

    def _start_browser_stand_in(self):
        """The desktop's launcher (xdg-open) as the app finds it: it only notes each address."""
        self.browser_bin = os.path.join(self.root, "browser-bin")
        os.makedirs(self.browser_bin)
        self.opened_log = os.path.join(self.root, "opened.txt")
        launcher = os.path.join(self.browser_bin, "xdg-open")
        with open(launcher, "w") as script:
            script.write('#!/bin/sh\nprintf \'%s\\n\' "$1" >> "$TALLOWEN_JOURNEY_OPENED"\n')
        os.chmod(launcher, 0o755)

    def opened_addresses(self):
        """Every address the app handed to the user's browser, oldest first."""
        try:
            with open(self.opened_log) as log:
                return [line.strip() for line in log if line.strip()]
        except FileNotFoundError:
            return []

    def wait_opened(self, pattern, timeout=15.0):
        """The newest address the app opened in the browser that matches `pattern` (a regex)."""
        wanted = re.compile(pattern)

        def newest():
            found = [address for address in self.opened_addresses() if wanted.search(address)]
            return found[-1] if found else None
        return wait_until(newest, timeout=timeout, what=f"the browser to be sent to {pattern}")

    def visit(self, address, timeout=15.0):
        """What the user's browser does with an address: GET it, following redirects; the body."""
        import urllib.request
        with urllib.request.urlopen(address, timeout=timeout) as answer:
            return answer.read().decode("utf-8", "replace")

    def __exit__(self, kind, error, trace):
        if error is not None:
            shot = os.path.join(tempfile.gettempdir(), f"tallowen-journey-{self.name}.png")
            try:
                self.desktop.screenshot(shot)
                print(f"journey {self.name} failed; the screen is in {shot}, its files in {self.root}", file=sys.stderr)
            except Exception as failure:
                print(f"journey {self.name} failed; no screenshot ({failure})", file=sys.stderr)
        for app in self.apps:
            app.stop()
        if self.file_chooser:
            self.file_chooser.stop()
        if self.fakes:
            self.fakes.stop()
        self.desktop.stop()
        if error is None:
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    def start_file_chooser(self):
        """Puts the desktop portal's file chooser on the journey's bus, answered by the journey."""
        self.file_chooser = FileChooser(self.desktop)
        return self.file_chooser

    def new_profile(self):
        """A fresh, empty home for the next seed and start, as another user's."""
        self.profile = Profile(self.root, f"home-{len(self.apps)}")
        return self.profile

    # Journeys run in the balanced performance mode: the page background stands still, so the
    # software renderer leaves the app free to answer the bus at once. The offer of the lite look,
    # which a machine busy with the whole suite makes the app put up at any moment, counts as
    # answered. Seeded settings win.
    JOURNEY_SETTINGS = {"quality": "balanced", "quality_prompt_answered": True}

    def seed(self, kind="past-gates", *arguments):
        """Seeds the profile with `tallowen-seed` in the app's environment, so it finds the fakes."""
        arguments = list(arguments)
        if kind in ("past-gates", "first-start"):
            settings = dict(self.JOURNEY_SETTINGS)
            if "--settings" in arguments:
                at = arguments.index("--settings")
                settings.update(json.loads(arguments[at + 1]))
                del arguments[at:at + 2]
            arguments += ["--settings", json.dumps(settings)]
        self.profile.seed(self.desktop, kind, *arguments, env=self.fakes.env)

    def app_env(self, extra_env=None):
        """The environment Tallowen runs in: the journey's desktop, profile and fake services."""
        env = dict(self.desktop.env, **self.profile.env, **self.fakes.env)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            # The software renderer starts a thread per processor; several journeys share the machine.
            "LP_NUM_THREADS": "2",
            # Addresses for the user's browser land in the journey's stand-in.
            "PATH": self.browser_bin + ":" + self.desktop.env["PATH"],
            "TALLOWEN_JOURNEY_OPENED": self.opened_log,
        })
        env.update(self.sign_in_ports())
        env.update(extra_env or {})
        return env

    def sign_in_ports(self):
        """Sign-in ports of this journey's own for the app. The app's usual ones lie among the
        ports the kernel hands out to any connection, so beside hundreds of tests one of them may
        be taken just when a sign-in listens on it. These lie below that range, two for each display
        number: journeys side by side each have a display of their own."""
        try:
            slot = int(self.desktop.env["DISPLAY"].lstrip(":").split(".")[0]) % 6000
        except ValueError:
            slot = os.getpid() % 6000
        return {"TALLOWEN_SPOTIFY_CALLBACK_PORT": str(20000 + 2 * slot),
                "TALLOWEN_ACCOUNT_CALLBACK_PORT": str(20001 + 2 * slot)}

    def start_app(self, *arguments, windowed=True, extra_env=None, program=PROGRAM):
        env = self.app_env(extra_env)
        args = list(arguments)
        if windowed and "--windowed" not in args:
            args.append("--windowed")
        app = App(self, env, args, program)
        self.apps.append(app)
        return app

    def install_app(self):
        """Installs the build as a user would (cmake --install) in a folder of the journey's own,
        one that an update may replace; gives the installed program."""
        prefix = os.path.join(self.root, "opt", "tallowen")
        result = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], capture_output=True, text=True)
        if result.returncode != 0:
            raise JourneyError(f"installing the build failed: {result.stderr.strip()}")
        return os.path.join(prefix, "tallowen")


def run(journey_function, screen="1920x1080"):
    """Runs one journey and turns its outcome into the exit code ctest reads."""
    started = time.monotonic()
    try:
        with Journey(screen=screen) as journey:
            journey_function(journey)
    except JourneyError as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    print(f"PASS in {time.monotonic() - started:.1f} s")
