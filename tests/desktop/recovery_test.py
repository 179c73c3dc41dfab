"""The real program ended from outside with unsaved edits, on a virtual X display under openbox:
the edits are kept in the user's state folder and offered at the next start.
Usage: recovery_test.py PROGRAM [unittest arguments]"""

import os
import signal
import stat
import sys
import unittest

from desktop_session import DesktopSession, poll

TITLE = "ルミボ"


def table_file(*persons):
    """A table file: the header row and (name, reading, birthday) rows, code page 932, CR LF."""
    rows = [("名前", "ヒント表示", "誕生日", "星座")] + [(*person, "") for person in persons]
    return "".join(",".join(row) + "\r\n" for row in rows).encode("cp932")


class RecoveryTest(unittest.TestCase):
    program = None

    def setUp(self):
        self.session = DesktopSession(self.program, accessibility=True)
        self.addCleanup(self.session.stop)
        self.kept = os.path.join(self.session.env["HOME"], ".local", "state", "lumivo",
                                 "unsaved-table.csv")

    def program_file(self, name):
        return os.path.join(self.session.program_folder, name)

    def read(self, path):
        if not os.path.exists(path):
            return None
        with open(path, "rb") as file:
            return file.read()

    def other_window(self, program, *known):
        return poll("another window", lambda: next(
            (w for w in self.session.windows_of(program.process.pid) if w not in known), None))

    def window_closed(self, program, window):
        poll("the window to close",
             lambda: window not in self.session.windows_of(program.process.pid))

    def shown_text(self, part):
        """The accessible text of the program that contains part, once it shows."""
        def find():
            for o in self.session.accessible_tree():
                for text in (o["name"], o["text"]):
                    if o["showing"] and text and part in text:
                        return text
            return None
        return poll(f"a text with {part}", find, interval=0.5)

    def is_dialog(self, window):
        kind = self.session.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE"], check=False)
        return "_NET_WM_WINDOW_TYPE_DIALOG" in kind

    def title_of(self, window):
        return self.session.run(["xdotool", "getwindowname", str(window)]).strip()

    def test_a_terminated_session_keeps_the_edit_and_the_next_start_offers_it(self):
        own = table_file(("Taro", "taro", "1950/1/1"))
        with open(self.program_file("lumivo.csv"), "wb") as file:
            file.write(own)

        # An edit: the settings dialog fills in the missing zodiac sign.
        program = self.session.start()
        main = program.window()
        self.session.activate(main)
        self.session.key("alt+o", "s")  # 誕生日設定
        dialog = self.other_window(program, main)
        self.session.activate(dialog)
        self.session.key("alt+s", "alt+o")  # 星座を自動設定, 設定する
        self.window_closed(program, dialog)

        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait_for_exit(), 0)
        kept = self.read(self.kept)
        self.assertIsNotNone(kept, "no recovery file")
        self.assertIn("Taro,taro,1950/1/1,山羊(やぎ)座\r\n", kept.decode("cp932"))
        self.assertEqual(stat.S_IMODE(os.stat(self.kept).st_mode), 0o600)
        self.assertEqual(self.read(self.program_file("lumivo.csv")), own)
        self.assertIsNotNone(self.read(self.program_file("lumivo.ini")), "no settings file")

        # The next start offers it; yes takes it as an edit not saved yet.
        program = self.session.start()
        question = poll("the question", lambda: next(
            (w for w in self.session.windows_of(program.process.pid) if self.is_dialog(w)), None))
        self.assertIn("復元しますか？", self.shown_text("復元しますか"))
        self.session.activate(question)
        self.session.key("Return")  # はい
        self.window_closed(program, question)
        main = program.window()
        self.assertEqual(self.title_of(main), TITLE)
        self.assertIsNone(self.read(self.kept))
        self.assertEqual(self.read(self.program_file("lumivo.csv")), own)

        # Unsaved: closing asks; cancelled, the program stays.
        self.session.activate(main)
        self.session.key("alt+F4")
        question = self.other_window(program, main)
        self.shown_text("変更したデータを保存しますか？")
        self.session.activate(question)
        self.session.key("Escape")
        self.window_closed(program, question)

        # The same table: saved as the default table, it is the kept file byte for byte.
        self.session.activate(main)
        self.session.key("alt+f", "s")  # 標準設定として保存
        question = self.other_window(program, main)
        self.session.activate(question)
        self.session.key("Return")
        poll("the saved table", lambda: self.read(self.program_file("lumivo.csv")) == kept)
        message = self.other_window(program, main, question)
        self.session.activate(message)
        self.session.key("Return")
        self.window_closed(program, message)
        self.session.activate(main)
        self.session.key("alt+F4")
        self.assertEqual(program.wait_for_exit(), 0)


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    RecoveryTest.program = os.path.abspath(sys.argv.pop(1))
    unittest.main()
