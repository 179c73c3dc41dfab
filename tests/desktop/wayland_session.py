"""A private Wayland desktop for one test: sway on its headless backend (no X server at all,
Xwayland off), a session bus for the accessibility bus, private HOME and XDG folders and the real
program copied into a folder of its own. sway refuses to run as root, so when the test runs as
root, the compositor, the bus, the program and every tool run as the unprivileged user "nobody",
who owns the session's folders. Everything started here is stopped by stop()."""

import json
import os
import pwd
import subprocess
import sys
import tempfile

from desktop_session import (HERE, TIMEOUT, PrivateSession, Program, _end_with_the_test, poll,
                             read_ppm)

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 800
APP_ID = "io.github.lumivo.Lumivo"

# Every window floats where it asks to be, as on a stacking desktop; no X server.
SWAY_CONFIG = f"""output HEADLESS-1 resolution {SCREEN_WIDTH}x{SCREEN_HEIGHT}
xwayland disable
for_window [app_id=".*"] floating enable
"""


class WaylandProgram(Program):
    """One run of the program."""

    def windows(self):
        return [node for node in self.session.tree_nodes() if node.get("pid") == self.process.pid]

    def window(self, timeout=TIMEOUT):
        """The main window's node in sway's tree once it is mapped."""
        return poll("the main window", lambda: next(iter(self.windows()), None), timeout)


class WaylandSession(PrivateSession):
    """On Wayland the positions the accessibility bus gives are relative to the window."""

    def __init__(self, program, config=""):
        """config: lines added to sway's configuration."""
        self.root = tempfile.mkdtemp(prefix="lumivo-wayland-")
        self.processes = []
        self.programs = []
        self.user = pwd.getpwnam("nobody") if os.geteuid() == 0 else None
        try:
            self._prepare_folders(program, config)
            self._start_compositor()
            self._start_session_bus()
        except BaseException:
            self.stop()
            raise

    # --- set-up -------------------------------------------------------------------------------

    def _prepare_folders(self, program, config):
        # No DISPLAY: the program must not need an X server, and there is none.
        self.env = {"PATH": "/usr/bin:/bin", "LANG": "ja_JP.UTF-8", "LUMIVO_TODAY": "2004-10-18",
                    "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                    "WLR_RENDERER": "pixman"}
        self._make_folders(program)
        with open(os.path.join(self.root, "sway.conf"), "w") as config_file:
            config_file.write(SWAY_CONFIG + config)
        os.chmod(self.root, 0o755)
        self.give_to_user(self.root)

    def give_to_user(self, path):
        """Hands a path (and all below it) to the session's user."""
        if self.user is None:
            return
        os.chown(path, self.user.pw_uid, self.user.pw_gid)
        for folder, _, names in os.walk(path):
            for item in [folder] + [os.path.join(folder, name) for name in names]:
                os.chown(item, self.user.pw_uid, self.user.pw_gid)

    def _prepare_helper(self):
        """Each helper and tool runs as the session's user."""
        _end_with_the_test()
        if self.user is not None:
            os.setgid(self.user.pw_gid)
            os.setgroups([])
            os.setuid(self.user.pw_uid)

    def _start_compositor(self):
        self.log = open(os.path.join(self.root, "sway.log"), "w")
        self._spawn(["sway", "-c", os.path.join(self.root, "sway.conf")], stdout=self.log,
                    stderr=subprocess.STDOUT)
        runtime = self.env["XDG_RUNTIME_DIR"]

        def ready():
            sockets = [name for name in os.listdir(runtime) if name.startswith("sway-ipc.")]
            return (sockets and os.path.exists(os.path.join(runtime, "wayland-1"))
                    and os.path.join(runtime, sockets[0]))
        self.env["SWAYSOCK"] = poll("sway", ready)
        self.env["WAYLAND_DISPLAY"] = "wayland-1"
        poll("sway's output", lambda: '"HEADLESS-1"' in self.run(["swaymsg", "-t", "get_outputs"],
                                                                  check=False))

    # --- tools --------------------------------------------------------------------------------

    def run(self, argv, check=True, binary=False):
        result = subprocess.run(argv, env=dict(self.env, LC_ALL="C.UTF-8"), capture_output=True,
                                text=not binary, timeout=TIMEOUT,
                                preexec_fn=self._prepare_helper)
        if check and result.returncode != 0:
            raise AssertionError(f"{argv[0]} failed: {result.stderr}")
        return result.stdout

    def start(self, *arguments, program=None, env=None):
        """Starts the program (or another copy of it), with env added to the session's."""
        program = program or self.program
        # As a Wayland session starts it: Qt picks its Wayland plugin from the session type.
        env = dict(self.env, XDG_SESSION_TYPE="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", **(env or {}))
        process = self._spawn([program, *arguments], env=env, cwd=os.path.dirname(program),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        program = WaylandProgram(self, process)
        self.programs.append(program)
        return program

    def tree_nodes(self):
        """Every node of sway's tree of outputs, workspaces and windows."""
        output = self.run(["swaymsg", "-t", "get_tree"], check=False)
        try:
            nodes = [json.loads(output)]
        except json.JSONDecodeError:
            return []
        found = []
        while nodes:
            node = nodes.pop()
            found.append(node)
            nodes.extend(node.get("nodes", []) + node.get("floating_nodes", []))
        return found

    def keys(self, *strokes):
        """Types with wtype, which brings a keyboard along for as long as it runs: the pause
        before the first key lets the compositor hand the new keyboard to the focused window, and
        those between the strokes (each a list of wtype arguments) let a menu open before the
        next key is meant for it."""
        argv = ["wtype", "-s", "400"]
        for stroke in strokes:
            argv += [*stroke, "-s", "250"]
        self.run(argv)

    def act(self, role, name):
        """Runs the first action (a button's press) of the showing object of that role and name."""
        self.run([sys.executable, os.path.join(HERE, "accessible_action.py"), role, name])

    def screenshot(self, x, y, width, height):
        """The output's pixels in the rectangle, as (width, height, RGB bytes row by row)."""
        data = self.run(["grim", "-t", "ppm", "-g", f"{x},{y} {width}x{height}", "-"],
                        binary=True)
        return read_ppm(data)
