"""Prints, as JSON, every accessible object of the running program (named by its application id) on the session's
accessibility bus: role, name, description, states and extents on the screen."""

import json

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def text_of(node):
    text = node.get_text_iface()
    return Atspi.Text.get_text(text, 0, -1) if text is not None else None


def describe(node, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        extents = node.get_extents(Atspi.CoordType.SCREEN)
        states = node.get_state_set().get_states()
        found.append({
            "role": node.get_role_name(),
            "name": node.get_name(),
            "x": extents.x, "y": extents.y, "width": extents.width, "height": extents.height,
            "description": node.get_description(),
            "showing": Atspi.StateType.SHOWING in states,
            "enabled": Atspi.StateType.ENABLED in states,
            "focusable": Atspi.StateType.FOCUSABLE in states,
            "text": text_of(node),
        })
        for index in range(node.get_child_count()):
            describe(node.get_child_at_index(index), found, depth + 1)
    except Exception:  # an object that went away while it was read
        return


def main():
    found = []
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_name() == "io.github.lumivo.Lumivo":
            for child in range(application.get_child_count()):
                describe(application.get_child_at_index(child), found)
    print(json.dumps(found, ensure_ascii=False))


main()
