"""A table file dragged from another program onto the real program's window, on a virtual X
display under openbox: the drop is finished first, so the drag source learns at once that it
went through; the question about unsaved edits comes after it.
Usage: drop_test.py PROGRAM DRAG_SOURCE [unittest arguments]"""

import os
import signal
import sys
import threading
import unittest

from desktop_session import poll
from desktop_test import AccessibleDesktopTest, DesktopTest, settings_file, table_file

DRAG_SOURCE = None


class DragSource:
    """The test's drag source (drag_source.cpp): a window that drags one file when pressed, and
    the lines it prints about the target's answers."""

    def __init__(self, session, path):
        self.session = session
        self.process = session.start_helper([DRAG_SOURCE, path])
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.strip())

    def window(self):
        return poll("the drag source", lambda: next(iter(self.session.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
             "--name", "^drag source$"], check=False).split()), None))

    def said(self, prefix):
        """The first line that starts with prefix, once the source has printed one."""
        return poll(f"the drag source to say {prefix}",
                    lambda: next((line for line in self.lines if line.startswith(prefix)), None))


class DropTest(AccessibleDesktopTest):
    def setUp(self):
        super().setUp()
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        # The main window to the right of the drag source, which stands at 40,100 (240 x 240).
        self.write("lumivo.ini", settings_file(top=100, left=600, width=400))
        folder = os.path.join(self.session.root, "files")
        os.makedirs(folder)
        self.other = os.path.join(folder, "other.csv")
        self.other_bytes = table_file(("Hanako", "hanako", "1985/12/1"),
                                      ("Jiro", "jiro", "1990/5/22"))
        with open(self.other, "wb") as file:
            file.write(self.other_bytes)

    def centre(self, window):
        x, y, width, height = self.session.inner_geometry(window)
        return x + width // 2, y + height // 2

    def drag(self, source, main):
        """Presses on the source, moves the pointer onto the main window until the program takes
        the drag, and lets go there."""
        x, y = self.centre(source.window())
        self.session.run(["xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1"])
        x, y = self.centre(main)
        moves = iter(range(10**6))

        def taken():
            # Each move is a motion the source passes on: the first ones may come before the
            # drag has started.
            self.session.run(["xdotool", "mousemove", "--sync", str(x + next(moves) % 2 * 3),
                              str(y)])
            return "status copy" in source.lines
        poll("the program to take the drag", taken, interval=0.2)
        self.session.run(["xdotool", "mouseup", "1"])

    def test_a_drop_on_a_modified_window_is_finished_before_the_save_question(self):
        program = self.session.start()
        main = program.window()
        self.edit_the_table(program, main)
        source = DragSource(self.session, self.other)
        self.drag(source, main)

        # The program finishes the drop before it asks anything: while the question is still
        # unanswered the source hears that the file was taken as a copy.
        self.assertEqual(source.said("finished"), "finished copy")
        self.assertEqual(source.said("exec"), "exec copy")
        question = self.other_window(program, main)
        self.control("label", "変更したデータを保存しますか？")
        self.session.activate(question)
        self.session.key("Escape")  # いいえ
        poll("the question to close",
             lambda: question not in self.session.windows_of(program.process.pid))
        poll("the caption of the file", lambda: self.caption(main) == "other.csv - ルミボ")
        self.control("push button", "Hanako")
        self.control("push button", "Jiro")
        with open(self.other, "rb") as file:
            self.assertEqual(file.read(), self.other_bytes)  # copied, never moved
        self.close(program, main)


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    DesktopTest.program = os.path.abspath(sys.argv.pop(1))
    DRAG_SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
