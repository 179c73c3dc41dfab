"""The real program ended from outside with unsaved edits, on a virtual X display under openbox:
the edits are kept in the user's state folder and offered at the next start.
Usage: recovery_test.py PROGRAM [unittest arguments]"""

import os
import shutil
import signal
import stat
import subprocess
import sys
import unittest

from desktop_session import DesktopSession, Program, poll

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
        self.state = os.path.join(self.session.env["HOME"], ".local", "state", "lumivo")

    def kept_tables(self):
        """The paths of the table recoveries in the state folder, of every run and copy."""
        if not os.path.isdir(self.state):
            return []
        return sorted(os.path.join(self.state, name) for name in os.listdir(self.state)
                      if name.startswith("unsaved-") and name.endswith("-table.csv"))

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
        self.assertEqual(len(self.kept_tables()), 1, "no recovery file")
        path = self.kept_tables()[0]
        kept = self.read(path)
        self.assertIn("Taro,taro,1950/1/1,山羊(やぎ)座\r\n", kept.decode("cp932"))
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600)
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
        self.assertEqual(self.kept_tables(), [])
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

    # --- several runs and copies -------------------------------------------------------------

    def start_run(self, program, runtime, *arguments):
        """A run of a copy of the program with a runtime folder of its own, so that it is an
        instance of its own beside the others (as a second log-in makes)."""
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        process = self.session._spawn([program, *arguments], cwd=os.path.dirname(program),
                                      env=dict(self.session.env, XDG_RUNTIME_DIR=runtime),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        run = Program(self.session, process)
        self.session.programs.append(run)
        return run

    def windows_of_run(self, run):
        """The visible windows of this run alone (--all: the pid and the class both match)."""
        output = self.session.run(["xdotool", "search", "--all", "--onlyvisible",
                                   "--pid", str(run.process.pid),
                                   "--class", r"^io\.github\.lumivo\.Lumivo$"], check=False)
        return [int(line) for line in output.split()]

    def main_window_of(self, run):
        return poll("the main window", lambda: (w := self.windows_of_run(run)) and
                    len(w) == 1 and w[0])

    def edit_in(self, run):
        """Leaves the run's table with unsaved edits: 誕生日設定, 星座を自動設定, 設定する."""
        main = self.main_window_of(run)
        self.session.activate(main)
        self.session.key("alt+o", "s")
        dialog = poll("the settings dialog", lambda: next(
            (w for w in self.windows_of_run(run) if w != main), None))
        self.session.activate(dialog)
        self.session.key("alt+s", "alt+o")
        poll("the dialog to close", lambda: dialog not in self.windows_of_run(run))

    def answer_offer(self, run, key):
        """Answers the run's question 復元しますか？ with a key."""
        question = poll("the question", lambda: next(
            (w for w in self.windows_of_run(run) if self.is_dialog(w)), None))
        self.assertIn("復元しますか？", self.shown_text("復元しますか"))
        self.session.activate(question)
        self.session.key(key)
        poll("the question to close", lambda: question not in self.windows_of_run(run))

    def kept_names(self):
        """Who each kept table is of: the names of its persons, each with the sign set."""
        kept = []
        for path in self.kept_tables():
            lines = self.read(path).decode("cp932").split("\r\n")[1:]
            kept.append(tuple(line.split(",")[0] for line in lines if line.endswith("座")))
        return sorted(kept)

    def person_shown(self, *names):
        """Which of the names shows as a person button."""
        return poll("a person button", lambda: next(
            (o["name"] for o in self.session.accessible_tree()
             if o["role"] == "push button" and o["showing"] and o["name"] in names), None),
            interval=0.5)

    def test_runs_ended_by_bursts_of_signals_keep_every_edit_for_their_own_copy(self):
        folder = os.path.join(self.session.root, "files")
        os.makedirs(folder)
        tables = {}
        for name, person in (("a", ("Aki", "aki", "1960/2/3")),
                             ("b", ("Ben", "ben", "1970/3/4")),
                             ("c", ("Cho", "cho", "1980/4/5"))):
            tables[name] = os.path.join(folder, name + ".csv")
            with open(tables[name], "wb") as file:
                file.write(table_file(person))
        # Another copy of the program, in a folder of its own.
        other = os.path.join(self.session.root, "other", "lumivo")
        os.makedirs(os.path.dirname(other))
        shutil.copy2(self.session.program, other)
        runtime = [os.path.join(self.session.root, f"runtime-{n}") for n in range(3)]

        # Two runs of this copy and one of the other, each with an edit.
        first = self.start_run(self.session.program, runtime[0], tables["a"])
        self.edit_in(first)
        second = self.start_run(self.session.program, runtime[1], tables["b"])
        self.edit_in(second)
        third = self.start_run(other, runtime[2], tables["c"])
        self.edit_in(third)

        # Signals back to back: a hundred TERM, a hundred HUP, TERM twice.
        for run, number, times in ((first, signal.SIGTERM, 100), (second, signal.SIGHUP, 100),
                                   (third, signal.SIGTERM, 2)):
            for _ in range(times):
                os.kill(run.process.pid, number)
        for run, number in ((first, signal.SIGTERM), (second, signal.SIGHUP),
                            (third, signal.SIGTERM)):
            # A signal that came after the edits were kept ends the program at once.
            self.assertIn(run.wait_for_exit(), (0, -number))
        self.assertEqual(self.kept_names(), [("Aki",), ("Ben",), ("Cho",)])
        self.assertEqual([n for n in os.listdir(self.state) if n.startswith(".")], [],
                         "a temporary was left")

        # The other copy is offered its own run's table; its no leaves this copy's two.
        run = self.start_run(other, runtime[0])
        self.answer_offer(run, "Escape")  # いいえ
        self.assertEqual(self.kept_names(), [("Aki",), ("Ben",)])
        run.stop()

        # This copy: one table per start, each offered.
        run = self.start_run(self.session.program, runtime[0])
        self.answer_offer(run, "Return")  # はい
        taken = self.person_shown("Aki", "Ben")
        left = "Ben" if taken == "Aki" else "Aki"
        self.assertEqual(self.kept_names(), [(left,)])
        run.stop()
        run = self.start_run(self.session.program, runtime[0])
        self.answer_offer(run, "Return")
        self.assertEqual(self.person_shown(left), left)
        self.assertEqual(self.kept_names(), [])
        run.stop()


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    RecoveryTest.program = os.path.abspath(sys.argv.pop(1))
    unittest.main()
