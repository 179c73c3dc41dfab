#!/usr/bin/python3
"""A stand-in desktop notification service for tests.

    notification_service.py RECORD [--markup] [--actions] [--invoke] -- COMMAND [ARG...]

Owns org.freedesktop.Notifications on the session bus, then runs COMMAND and exits with its
status once it ends. Every Notify call is appended to RECORD as one JSON object per line.
With --markup the service says it reads markup in the body; with --actions it says it shows
actions, and closes each notification shortly after it came (as expired), or with --invoke
first invokes its default action, as a click on it would.
"""
import json
import subprocess
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"
GIVE_UP_SECONDS = 120


class Notifications(dbus.service.Object):
    def __init__(self, bus, record, options):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.record = record
        self.options = options
        self.last_id = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        self.last_id += 1
        call = {"app_name": str(app_name), "replaces_id": int(replaces_id),
                "app_icon": str(app_icon), "summary": str(summary), "body": str(body),
                "actions": [str(a) for a in actions], "timeout": int(timeout)}
        if hints:
            call["hints"] = {str(k): str(v) for k, v in hints.items()}
        with open(self.record, "a", encoding="utf-8") as f:
            f.write(json.dumps(call, ensure_ascii=False) + "\n")
        if "--actions" in self.options:
            GLib.timeout_add(50, self.answer, self.last_id)
        return self.last_id

    def answer(self, notification_id):
        if "--invoke" in self.options:
            self.ActionInvoked(notification_id, "default")
            self.NotificationClosed(notification_id, 2)
        else:
            self.NotificationClosed(notification_id, 1)
        return False

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    @dbus.service.signal(INTERFACE, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        capabilities = ["body"]
        if "--markup" in self.options:
            capabilities.append("body-markup")
        if "--actions" in self.options:
            capabilities.append("actions")
        return capabilities

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("lumivo-test", "Lumivo", "1", "1.2")

    @dbus.service.method(INTERFACE, in_signature="u")
    def CloseNotification(self, notification_id):
        pass


def main():
    separator = sys.argv.index("--")
    options, command = sys.argv[1:separator], sys.argv[separator + 1:]
    record = options[0]

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)
    service = Notifications(bus, record, options[1:])
    loop = GLib.MainLoop()
    child = subprocess.Popen(command)
    status = [124]

    def poll_child():
        if child.poll() is None:
            return True
        status[0] = child.returncode
        loop.quit()
        return False

    def give_up():
        child.kill()
        loop.quit()
        return False

    GLib.timeout_add(10, poll_child)
    GLib.timeout_add_seconds(GIVE_UP_SECONDS, give_up)
    loop.run()
    del service, name
    sys.exit(status[0])


if __name__ == "__main__":
    main()
