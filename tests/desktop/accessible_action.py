"""Runs the first action (a button's press) of the first showing accessible object of the running
program with the given role and name, as a screen reader's user would.
Usage: accessible_action.py ROLE NAME; exits 1 when there is no such object."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

APP_ID = "io.github.lumivo.Lumivo"


def find(node, role, name, depth=0):
    if node is None or depth > 40:
        return None
    try:
        showing = Atspi.StateType.SHOWING in node.get_state_set().get_states()
        if showing and node.get_role_name() == role and node.get_name() == name:
            return node
        for index in range(node.get_child_count()):
            found = find(node.get_child_at_index(index), role, name, depth + 1)
            if found is not None:
                return found
    except Exception:  # an object that went away while it was read
        return None
    return None


def main():
    role, name = sys.argv[1], sys.argv[2]
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is None or application.get_name() != APP_ID:
            continue
        target = find(application, role, name)
        if target is not None and target.get_action_iface() is not None:
            Atspi.Action.do_action(target.get_action_iface(), 0)
            return 0
    return 1


sys.exit(main())
