"""The desktop portal's file chooser on the journey's session bus, answered by the journey: each
request the app makes is printed as "open <title>", and the next line the journey writes ("pick
<path>" or "cancel") is the user's answer, sent back the way the portal sends it (a Response
signal on the request object whose path the caller chose with its handle_token).

    python3 file_chooser.py      (with DBUS_SESSION_BUS_ADDRESS set)"""

import sys
import urllib.parse

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
CHOOSER = "org.freedesktop.portal.FileChooser"
REQUEST = "org.freedesktop.portal.Request"


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, code, results):
        pass


class FileChooser(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.waiting = []

    @dbus.service.method(CHOOSER, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender")
    def OpenFile(self, parent_window, title, options, sender=None):
        token = str(options.get("handle_token", "t%d" % len(self.waiting)))
        caller = sender.lstrip(":").replace(".", "_")
        handle = f"{PATH}/request/{caller}/{token}"
        self.waiting.append(Request(self.bus, handle))
        print(f"open {title}", flush=True)
        return dbus.ObjectPath(handle)

    def answer(self, line):
        if not self.waiting:
            return
        request = self.waiting.pop(0)
        if line.startswith("pick "):
            uri = "file://" + urllib.parse.quote(line[5:])
            request.Response(dbus.UInt32(0), dbus.Dictionary({"uris": dbus.Array([uri], signature="s")}, signature="sv"))
        else:
            request.Response(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
        request.remove_from_connection()


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    chooser = FileChooser(bus)
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        chooser.answer(line.strip())
        return True

    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()
