"""The journeys' harness: the real Tallowen (the installed layout of the build, out/tallowen with
out/data/app.so) with the fake web services, used the way a person or a screen reader uses it:
through the accessibility bus (AT-SPI).

Every journey gets a desktop of its own: an X display (Xvfb, or the display named by
TALLOWEN_JOURNEY_DISPLAY to watch it), a session bus with the accessibility bus on it, and a
PulseAudio daemon whose null sinks are named like real outputs. So journeys can run side by side and
each hears only its own sound.

    with Journey() as journey:
        app = journey.start_app(profile="past-gates")
        app.press(app.find("push button", "Settings"))
        app.wait_for("label", "Settings")
"""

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
    """A display, a session bus with the accessibility bus, and a sound server, for one journey."""

    def __init__(self, root):
        self.root = root
        self.runtime = os.path.join(root, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self._processes = []
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "XDG_RUNTIME_DIR": self.runtime,
        }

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
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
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
        self.process = subprocess.Popen([FAKES], env=desktop.env, stdout=subprocess.PIPE, stderr=self._log,
                                        start_new_session=True)
        self.env = {}
        for raw in self.process.stdout:
            line = raw.decode().strip()
            if line == "ready":
                break
            name, _, value = line.partition("=")
            if name.startswith("TALLOWEN_"):
                self.env[name] = value
        if not self.env:
            raise JourneyError("the fake services did not start")

    def mail_log(self):
        self._log.flush()
        with open(self._log_path) as log:
            return log.read()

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


class Profile:
    """A user's home: the app data, config and cache folders, seeded through the app's own code."""

    def __init__(self, root):
        self.home = os.path.join(root, "home")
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

    def seed(self, desktop, kind, *arguments):
        env = dict(desktop.env, **self.env)
        result = subprocess.run([SEED, kind, *arguments], env=env, capture_output=True, text=True)
        if result.returncode != 0:
            raise JourneyError(f"seeding the {kind} profile failed: {result.stderr.strip()}")

    @property
    def data_folder(self):
        return os.path.join(self.env["XDG_DATA_HOME"], "Tallowen")


class App:
    """The running program, seen through the accessibility bus."""

    ROLE_ALIASES = {"button": "push button", "field": "text", "tab": "page tab"}

    def __init__(self, journey, env, arguments):
        self.journey = journey
        self._log = open(os.path.join(journey.root, f"app-{len(journey.apps)}.log"), "w")
        self.process = subprocess.Popen([PROGRAM, *arguments], env=env, stdout=self._log, stderr=subprocess.STDOUT,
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

    def nodes(self, role=None, name=None, root=None, showing=True):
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
            if showing and not node.getState().contains(atspi.STATE_SHOWING):
                return False
            return True

        queue = [root or self.node]
        while queue:
            node = queue.pop(0)
            if node is None:
                continue
            if matches(node):
                found.append(node)
            try:
                queue.extend(node.getChildAtIndex(i) for i in range(node.childCount))
            except Exception:
                continue
        return found

    def find(self, role=None, name=None, timeout=10.0, root=None):
        """The one showing node with that role and name, waited for."""
        def one():
            nodes = self.nodes(role, name, root)
            if len(nodes) > 1:
                raise JourneyError(f"{len(nodes)} nodes are a {role} named {name!r}")
            return nodes[0] if nodes else None
        return wait_until(one, timeout=timeout, what=f"a {role or 'node'} named {name!r}")

    def wait_for(self, role=None, name=None, timeout=10.0):
        return self.find(role, name, timeout)

    def wait_gone(self, role=None, name=None, timeout=10.0):
        return wait_until(lambda: not self.nodes(role, name), timeout=timeout, what=f"the {role} {name!r} to go")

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
        """Puts `text` into an editable field, as a screen reader's user would type it."""
        node.queryComponent().grabFocus()
        editable = node.queryEditableText()
        editable.setTextContents(text)

    def text_of(self, node):
        try:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        except NotImplementedError:
            return node.name

    def key(self, keysym_name):
        """Presses and releases one key on the app's window (an X key name: 'Return', 'space', 'F11')."""
        from Xlib import XK
        atspi = self.journey.atspi
        code = XK.string_to_keysym(keysym_name)
        atspi.Registry.generateKeyboardEvent(code, None, atspi.KEY_SYM)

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

    def __init__(self, name=None):
        self.name = name or os.path.splitext(os.path.basename(sys.argv[0]))[0]
        self.root = tempfile.mkdtemp(prefix=f"tallowen-{self.name}-")
        self.desktop = Desktop(self.root)
        self.fakes = None
        self.profile = None
        self.apps = []
        self.atspi = None

    def __enter__(self):
        self.desktop.start()
        # The accessibility library finds its bus through the session bus it starts on.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = self.desktop.env["DISPLAY"]
        import pyatspi
        self.atspi = pyatspi
        self.fakes = FakeWorld(self.desktop, self.root)
        self.profile = Profile(self.root)
        return self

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
        if self.fakes:
            self.fakes.stop()
        self.desktop.stop()
        if error is None:
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    def seed(self, kind="past-gates", *arguments):
        self.profile.seed(self.desktop, kind, *arguments)

    def app_env(self, extra_env=None):
        """The environment Tallowen runs in: the journey's desktop, profile and fake services."""
        env = dict(self.desktop.env, **self.profile.env, **self.fakes.env)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            # The software renderer starts a thread per processor; several journeys share the machine.
            "LP_NUM_THREADS": "2",
        })
        env.update(extra_env or {})
        return env

    def start_app(self, *arguments, windowed=True, extra_env=None):
        env = self.app_env(extra_env)
        args = list(arguments)
        if windowed and "--windowed" not in args:
            args.append("--windowed")
        app = App(self, env, args)
        self.apps.append(app)
        return app


def run(journey_function):
    """Runs one journey and turns its outcome into the exit code ctest reads."""
    started = time.monotonic()
    try:
        with Journey() as journey:
            journey_function(journey)
    except JourneyError as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    print(f"PASS in {time.monotonic() - started:.1f} s")
