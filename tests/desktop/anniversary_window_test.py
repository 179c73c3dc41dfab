"""The anniversary window (イベント作成) of the real program on a virtual X display under
openbox: however it is closed, the keyboard goes back to the main window.
Usage: anniversary_window_test.py PROGRAM [unittest arguments]"""

import os
import signal
import sys
import unittest

from desktop_session import poll
from desktop_test import DesktopTest, table_file


class AnniversaryWindowFocusTest(DesktopTest):
    # With the accessibility bus, as a screen reader's user runs it: the window manager then
    # lost the keyboard after some of these closes.
    accessibility = True

    def active_window(self):
        return self.session.run(["xdotool", "getactivewindow"], check=False).strip()

    def new_window(self, program, *known):
        return poll("another window", lambda: next(
            (w for w in self.session.windows_of(program.process.pid) if w not in known), None))

    def open_anniversaries(self, program, main):
        """イベント作成 by the keyboard: works only while the main window has it."""
        poll("the main window active", lambda: self.active_window() == str(main))
        self.session.key("alt+o", "e")
        window = self.new_window(program, main)
        poll("the anniversary window active", lambda: self.active_window() == str(window))
        return window

    def click_close_box(self, window):
        """The close box at the right end of the title bar openbox draws."""
        x, y, width, _ = self.session.outer_geometry(window)
        left, right, top, _ = self.session.frame_extents(window)
        self.session.click(x + width - right - top // 2, y + top // 2)

    def test_every_way_of_closing_gives_the_keyboard_back_to_the_main_window(self):
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        program = self.session.start()
        main = program.window()
        self.session.activate(main)
        keys = lambda *names: lambda window: self.session.key(*names)
        # (how the window is closed, how the save question is answered: None when unedited).
        # いいえ by its mnemonic or by Escape, which answers いいえ in a yes/no question.
        cases = [
            ("alt+F4", keys("alt+F4"), None),
            ("alt+F4", keys("alt+F4"), "alt+n"),
            ("alt+F4", keys("alt+F4"), "Escape"),
            ("the close box", self.click_close_box, "alt+n"),
            ("the close box", self.click_close_box, "Escape"),
            ("閉じる", keys("alt+f", "c"), "Escape"),
            ("Escape", keys("Escape"), "alt+n"),
        ]
        for way, close, answer in cases:
            with self.subTest(way=way, answer=answer):
                window = self.open_anniversaries(program, main)
                if answer is not None:
                    self.session.type_text("x")
                close(window)
                if answer is not None:
                    # イベント表が編集されています。…: いいえ closes without saving.
                    question = self.new_window(program, main, window)
                    poll("the question active", lambda: self.active_window() == str(question))
                    self.session.key(answer)
                poll("the window to close",
                     lambda: window not in self.session.windows_of(program.process.pid))
                poll("the main window active again",
                     lambda: self.active_window() == str(main), timeout=10)
        # The keyboard works there: the next window opens by the keyboard, as every round did.
        self.open_anniversaries(program, main)
        self.session.key("Escape")
        poll("the window to close",
             lambda: self.session.windows_of(program.process.pid) == [main])
        self.close(program, main)


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    DesktopTest.program = os.path.abspath(sys.argv.pop(1))
    unittest.main()
