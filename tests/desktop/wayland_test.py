"""The real program on a Wayland desktop (sway, headless, without any X server), as a user sees
it: driven by keys from wtype and by the accessibility bus, read through the accessibility bus,
sway's window tree and screenshots (grim).
Usage: wayland_test.py PROGRAM [unittest arguments]"""

import os
import signal
import sys
import unittest

from desktop_session import poll
from desktop_test import ink_columns, runs, table_file
from wayland_session import APP_ID, WaylandSession


class WaylandTest(unittest.TestCase):
    program = None

    def setUp(self):
        self.session = WaylandSession(self.program)
        self.addCleanup(self.session.stop)

    def write(self, name, data):
        path = os.path.join(self.session.program_folder, name)
        with open(path, "wb") as file:
            file.write(data)
        self.session.give_to_user(path)

    def read(self, name):
        with open(os.path.join(self.session.program_folder, name), "rb") as file:
            return file.read()

    def showing(self, role, match):
        return self.session.accessible(f"a {role}", lambda o: o["role"] == role and o["showing"]
                                       and match(o))

    def window_pixels(self, program):
        """A screenshot of the main window's inside, as rows of (r, g, b). Where the window is
        is read at that moment: sway's first report of a new window may put it higher by the
        height of its title bar than where it shows a moment later."""
        window = program.window()
        inside = window["window_rect"]
        width, height, pixels = self.session.screenshot(window["rect"]["x"] + inside["x"],
                                                        window["rect"]["y"] + inside["y"],
                                                        inside["width"], inside["height"])
        return [[tuple(pixels[(row * width + column) * 3:(row * width + column) * 3 + 3])
                 for column in range(width)] for row in range(height)]

    @staticmethod
    def inked_runs(pixels, area):
        """The separate stretches of ink in an area of the window (accessible coordinates, which
        are the window's own on Wayland)."""
        rows = [row[area["x"]:area["x"] + area["width"]]
                for row in pixels[area["y"]:area["y"] + area["height"]]]
        return runs(ink_columns(rows))

    def question_answered(self, program, keys, answer):
        """Opens a question through the menu keys (wtype strokes) and presses the answer whose
        name starts with `answer`; returns the question's buttons."""
        self.session.keys(*keys)
        buttons = poll("the question", lambda: len(program.windows()) == 2 and {
            o["name"] for o in self.session.accessible_tree()
            if o["role"] == "push button" and o["showing"]
            and o["name"].startswith(("はい", "いいえ"))})
        self.session.act("push button", next(b for b in buttons if b.startswith(answer)))
        return buttons

    def test_the_program_runs_natively_and_keeps_its_stored_position(self):
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        # A place and a width from an earlier run (on X11, say): the program asks for that
        # place, but a Wayland window never learns where it went.
        self.write("lumivo.ini", b"[POSITION]\r\nTop=-20\r\nLeft=1500\r\nWidth=520\r\n")
        program = self.session.start()
        # A native Wayland window (there is no X server, and no DISPLAY to find one).
        window = program.window()
        self.assertEqual(window["app_id"], APP_ID)
        self.assertEqual(window["shell"], "xdg_shell")
        self.assertEqual(window["name"], "ルミボ")
        self.assertEqual(window["window_rect"]["width"], 520)  # the stored width, no frame here
        self.showing("menu item", lambda o: o["name"] == "ファイル(F)")
        self.showing("push button", lambda o: o["name"].startswith("今日は 2004(平成16)年"))
        before = self.window_pixels(program)

        # A person's day count, on the accessibility bus and on the screen: the screenshot shows
        # the line where the window says it is, and nothing was drawn there before.
        self.session.act("push button", "Taro")
        day_count = self.showing("label",
                                 lambda o: o["name"] == "今日で 20,015日め （54才9ヵ月）です。")
        after = poll("the day count drawn", lambda: (
            pixels := self.window_pixels(program)) != before and pixels)
        self.assertEqual(self.inked_runs(before, day_count), 0)
        self.assertGreaterEqual(self.inked_runs(after, day_count), 15)

        # A dialog opens from the menu and closes with Escape.
        self.session.keys(["-M", "alt", "o", "-m", "alt"], ["w"])  # オプション → 日付ワープ
        dialog = poll("the dialog", lambda: next(
            (w for w in program.windows() if w["name"] == "今日の日付をワープ"), None))
        self.assertNotEqual(dialog["rect"], window["rect"])
        self.session.keys(["-k", "Escape"])
        poll("the dialog to close", lambda: len(program.windows()) == 1)

        # A question: いいえ writes nothing, はい writes the desktop entry and confirms.
        entry = os.path.join(self.session.env["HOME"], "Desktop", "ルミボ.desktop")
        # ファイル → ショートカット → デスクトップ登録
        register = (["-M", "alt", "f", "-m", "alt"], ["c"], ["d"])
        buttons = self.question_answered(program, register, "いいえ")
        self.assertFalse(buttons & {"Yes", "&Yes", "No", "&No"}, buttons)
        poll("the question to close", lambda: len(program.windows()) == 1)
        self.assertFalse(os.path.exists(entry))
        self.question_answered(program, register, "はい")
        poll("the entry", lambda: os.path.exists(entry))
        self.showing("label", lambda o: o["name"].endswith(" に登録しました。"))
        self.session.keys(["-k", "Return"])
        poll("the confirmation to close", lambda: len(program.windows()) == 1)

        # The close: the compositor's close request ends the program; the stored position stays
        # as it was, not replaced by the place the program asked for, and the width is written.
        self.session.run(["swaymsg", f"[pid={program.process.pid}] kill"])
        self.assertEqual(program.wait_for_exit(), 0)
        settings = self.read("lumivo.ini")
        self.assertIn(b"[POSITION]\r\nTop=-20\r\nLeft=1500\r\nWidth=520\r\n", settings)


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    WaylandTest.program = os.path.abspath(sys.argv.pop(1))
    unittest.main()
