"""A private X desktop for one test: Xvfb with openbox, a session bus for the accessibility
bus, private HOME and XDG folders, and the real program copied into a folder of its own (it runs
portable and writes its settings beside itself). Everything started here is stopped by stop()."""

import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024
# Generous: CI is a loaded machine with two cores.
TIMEOUT = 60.0
HERE = os.path.dirname(os.path.abspath(__file__))
_LIBC = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _end_with_the_test():
    """Run in each helper before it starts: the kernel ends it when the test process ends, even
    when the test is killed (a ctest time-out) before it can stop its helpers."""
    _LIBC.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def poll(what, check, timeout=TIMEOUT, interval=0.1):
    """Calls check() until it returns something true; fails the test after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


class Program:
    """One run of the program."""

    def __init__(self, session, process):
        self.session = session
        self.process = process

    def window(self, timeout=TIMEOUT):
        """The id of the main window once it is on the screen."""
        return poll("the main window", lambda: self.session.visible_window(self.process.pid),
                    timeout)

    def wait_for_exit(self, timeout=TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class PrivateSession:
    """What the X and the Wayland sessions share: private folders, helpers that end with the
    test, the session bus, the program as the accessibility bus shows it, the tear-down. A
    session sets self.env and self.root, and defines run(argv, check)."""

    def _make_folders(self, program, folder_name="program"):
        """The private HOME and XDG folders, named in self.env, and the program copied into a
        folder of its own."""
        folders = {"HOME": "home", "XDG_CONFIG_HOME": "home/.config",
                   "XDG_DATA_HOME": "home/.local/share", "XDG_CACHE_HOME": "home/.cache",
                   "XDG_RUNTIME_DIR": "runtime"}
        for name, folder in folders.items():
            path = os.path.join(self.root, folder)
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.env[name] = path
        self.program_folder = os.path.join(self.root, folder_name)
        os.makedirs(self.program_folder)
        self.program = os.path.join(self.program_folder, "lumivo")
        shutil.copy2(program, self.program)

    def _prepare_helper(self):
        """Runs in each helper before it starts."""
        _end_with_the_test()

    def _spawn(self, argv, env=None, **kwargs):
        # Each helper leads a process group of its own, so stop() ends it with its children.
        process = subprocess.Popen(argv, env=env or self.env, start_new_session=True,
                                   preexec_fn=self._prepare_helper, **kwargs)
        self.processes.append(process)
        return process

    def _start_session_bus(self):
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise AssertionError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def accessible_tree(self):
        """Every accessible object of the program, as the screen reader sees it."""
        output = self.run([sys.executable, os.path.join(HERE, "accessible_tree.py")], check=False)
        try:
            return json.loads(output)
        except json.JSONDecodeError:
            return []

    def accessible(self, what, match):
        """The first accessible object for which match(object) is true, polled for."""
        return poll(what, lambda: next((o for o in self.accessible_tree() if match(o)), None),
                    interval=0.5)

    def stop(self):
        for program in self.programs:
            program.stop()
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


class DesktopSession(PrivateSession):
    def __init__(self, program, accessibility=False, folder_name="program"):
        """folder_name: the name of the program's folder (a str; bytes that are not UTF-8 as
        os.fsdecode gives them)."""
        self.root = tempfile.mkdtemp(prefix="lumivo-desktop-")
        self.processes = []
        self.programs = []
        try:
            self._prepare_folders(program, folder_name)
            self._start_display()
            if accessibility:
                self._start_accessibility()
            self._prime_the_test_keyboard()
            self._start_window_manager()
        except BaseException:
            self.stop()
            raise

    # --- set-up -------------------------------------------------------------------------------

    def _prepare_folders(self, program, folder_name):
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "ja_JP.UTF-8",
                    "QT_QPA_PLATFORM": "xcb", "LUMIVO_TODAY": "2004-10-18"}
        self._make_folders(program, folder_name)

    def _start_display(self):
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()  # written once the server accepts clients
        if not number:
            raise AssertionError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def _start_accessibility(self):
        self._start_session_bus()
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["QT_ACCESSIBILITY"] = "1"

    def _prime_the_test_keyboard(self):
        """Sends one harmless key through XTEST before the window manager starts. The first key
        from the XTEST keyboard makes the server switch the core keyboard over to it, which tells
        every client that the keyboard map changed; openbox then drops and grabs its key bindings
        again, and a key sent in that moment (the F4 of Alt+F4 right behind the Alt) goes to the
        focused window instead. Switched before openbox starts, its bindings hold throughout."""
        self.run(["xdotool", "key", "shift"])

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        poll("openbox", lambda: "window id" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False))

    # --- tools --------------------------------------------------------------------------------

    def run(self, argv, check=True):
        # The tools read window names as UTF-8 only in a UTF-8 locale.
        result = subprocess.run(argv, env=dict(self.env, LC_ALL="C.UTF-8"), capture_output=True,
                                text=True, timeout=TIMEOUT)
        if check and result.returncode != 0:
            raise AssertionError(f"{argv[0]} failed: {result.stderr}")
        return result.stdout

    def start(self, *arguments):
        process = self._spawn([self.program, *arguments], cwd=self.program_folder,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        program = Program(self, process)
        self.programs.append(program)
        return program

    def start_helper(self, argv):
        """Another program on the display, stopped with the session; its standard output is a
        pipe of text lines."""
        return self._spawn(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def windows_of(self, pid):
        # The window class is the application id, as the program's desktop entries name it.
        output = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--class",
                           r"^io\.github\.lumivo\.Lumivo$"], check=False)
        return [int(line) for line in output.split()]

    def visible_window(self, pid):
        windows = self.windows_of(pid)
        return windows[0] if len(windows) == 1 else None

    def inner_geometry(self, window):
        """x, y, width, height of the window's inside, on the screen."""
        info = self.run(["xwininfo", "-id", str(window)])
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def frame_extents(self, window):
        """left, right, top, bottom of the frame the window manager draws, once it has."""
        output = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check=False)
        if "=" not in output:
            return None
        return tuple(int(v) for v in output.split("=", 1)[1].split(","))

    def outer_geometry(self, window):
        """x, y, width, height of the window with its frame."""
        extents = poll("the frame", lambda: self.frame_extents(window))
        x, y, width, height = self.inner_geometry(window)
        left, right, top, bottom = extents
        return (x - left, y - top, width + left + right, height + top + bottom)

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "50", *keys])

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "50", text])

    def activate(self, window):
        self.run(["xdotool", "windowactivate", "--sync", str(window)])

    def click(self, x, y):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])

    def screenshot_ppm(self, x, y, width, height):
        """The screen's pixels in the rectangle, as a binary PPM (P6, 8 bits)."""
        return subprocess.run(["import", "-window", "root", "-crop",
                               f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, timeout=TIMEOUT,
                              check=True).stdout

    def screenshot(self, x, y, width, height):
        """The screen's pixels in the rectangle, as rows of (r, g, b)."""
        return parse_ppm(self.screenshot_ppm(x, y, width, height))

    def save_screenshot(self, name):
        path = os.path.join(os.environ.get("LUMIVO_DESKTOP_SHOTS", self.root), name + ".png")
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=TIMEOUT)
        return path


def parse_ppm(data):
    """Rows of (r, g, b) from a binary PPM (P6, 8 bits)."""
    width, height, pixels = read_ppm(data)
    return [[tuple(pixels[(row * width + column) * 3:(row * width + column) * 3 + 3])
             for column in range(width)] for row in range(height)]


def read_ppm(data):
    """(width, height, pixels) from a binary PPM (P6, 8 bits): the RGB bytes, row by row."""
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    position += 1  # the single blank after the maximum value
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise AssertionError("unexpected screenshot format")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position:position + width * height * 3]
