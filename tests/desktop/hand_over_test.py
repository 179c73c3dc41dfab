"""A second start of the real program while the first runs, on a virtual X display under
openbox: a table file named by the second start opens in the first window, which comes to the
front; without a file the first window comes to the front and says over itself that the program
runs.
Usage: hand_over_test.py PROGRAM [unittest arguments]"""

import os
import signal
import subprocess
import sys
import unittest

from desktop_session import poll
from desktop_test import AccessibleDesktopTest, DesktopTest, table_file


class HandOverTest(AccessibleDesktopTest):
    def setUp(self):
        super().setUp()
        # The first key sent through XTEST switches the X server to its keyboard, and openbox
        # takes in the new key map: a binding pressed meanwhile (the alt+F4 of close()) was lost
        # now and then under load. One harmless key first, before any program runs.
        self.session.key("shift")
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        # The file a file manager would hand to the program: not in the program's folder.
        folder = os.path.join(self.session.root, "files")
        os.makedirs(folder)
        self.other = os.path.join(folder, "other.csv")
        with open(self.other, "wb") as file:
            file.write(table_file(("Hanako", "hanako", "1985/12/1"), ("Jiro", "jiro", "1990/5/22")))

    def windows_of(self, program):
        """The visible windows of one run of the program. (The session's windows_of lists those
        of every run: xdotool's search joins its conditions by "or" unless told --all.)"""
        output = self.session.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                   str(program.process.pid), "--class", "lumivo"], check=False)
        return [int(line) for line in output.split()]

    def minimised_first(self):
        """The first start, its window minimised (so that coming to the front shows)."""
        program = self.session.start()
        main = program.window()
        self.session.run(["xdotool", "windowminimize", "--sync", str(main)])
        poll("the window minimised", lambda: not self.windows_of(program))
        return program, main

    def assertInFront(self, program, main):
        poll("the first window in front", lambda: self.windows_of(program) == [main] and
             self.session.run(["xdotool", "getactivewindow"], check=False).strip() == str(main))

    def running_programs(self):
        """The processes running the program under test."""
        running = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.readlink(f"/proc/{pid}/exe") == self.session.program:
                    running.append(int(pid))
            except OSError:
                pass
        return running

    def assertEndsWithoutAWindow(self, program):
        """The second start ends by itself, having shown nothing (a message box would stay)."""
        def ended():
            self.assertEqual(self.windows_of(program), [], "the second start showed a window")
            return program.process.poll() is not None
        poll("the second start to end", ended)
        self.assertEqual(program.process.returncode, 0)

    def test_a_file_named_by_a_second_start_opens_in_the_first_window(self):
        first, main = self.minimised_first()
        second = self.session.start(self.other)
        self.assertEndsWithoutAWindow(second)

        self.assertInFront(first, main)
        poll("the caption of the file", lambda: self.caption(main) == "other.csv - ルミボ")
        self.control("push button", "Hanako")
        self.control("push button", "Jiro")
        self.assertEqual(self.running_programs(), [first.process.pid])
        self.assertEqual(self.windows_of(first), [main])
        self.close(first, main)

    def test_unsaved_edits_are_asked_about_in_the_first_window(self):
        first = self.session.start()
        main = first.window()
        self.edit_the_table(first, main)

        second = self.session.start(self.other)
        self.assertEndsWithoutAWindow(second)
        question = self.other_window(first, main)
        self.control("label", "変更したデータを保存しますか？")
        self.session.key("Escape")  # いいえ
        poll("the question to close", lambda: question not in self.windows_of(first))
        poll("the caption of the file", lambda: self.caption(main) == "other.csv - ルミボ")
        self.control("push button", "Hanako")
        self.close(first, main)

    def test_a_second_start_without_a_file_says_that_the_program_runs(self):
        first, main = self.minimised_first()
        second = self.session.start()
        self.assertEndsWithoutAWindow(second)
        # The first window comes back, and the message is its own, shown over it (its
        # transient), in front and with the keyboard.
        message = poll("the message", lambda: next(
            (w for w in self.windows_of(first) if w != main and main in self.windows_of(first)),
            None))
        self.control("label", "既に起動されています。")
        transient = self.session.run(["xprop", "-id", str(message), "WM_TRANSIENT_FOR"])
        self.assertEqual(int(transient.split("#")[-1], 16), main, transient)
        poll("the message in front", lambda: self.session.run(
            ["xdotool", "getactivewindow"], check=False).strip() == str(message))
        self.session.key("Return")
        poll("the message closed", lambda: self.windows_of(first) == [main])
        self.assertEqual(self.running_programs(), [first.process.pid])
        self.close(first, main)

    def instance_names(self, program):
        """The abstract socket names the program holds, from the kernel's table of local
        sockets (each socket of the process by its inode)."""
        inodes = set()
        folder = f"/proc/{program.process.pid}/fd"
        for fd in os.listdir(folder):
            try:
                target = os.readlink(os.path.join(folder, fd))
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[len("socket:["):-1])
        with open("/proc/net/unix") as table:
            rows = [line.split() for line in table.readlines()[1:]]
        return [row[7][1:] for row in rows if len(row) >= 8 and row[6] in inodes and
                row[7].startswith("@") and ".instance." in row[7]]

    def hold_as_another_user(self, bound_only, listening):
        """Another user's process binds these abstract names first, listening on some, and
        holds them until the test ends."""
        script = ("import socket, sys, time\n"
                  "held = []\n"
                  "for arg in sys.argv[1:]:\n"
                  "    s = socket.socket(socket.AF_UNIX)\n"
                  "    s.bind('\\0' + arg[1:])\n"
                  "    if arg[0] == 'L': s.listen()\n"
                  "    held.append(s)\n"
                  "print('ready', flush=True)\n"
                  "time.sleep(3600)\n")
        names = ["B" + name for name in bound_only] + ["L" + name for name in listening]
        holder = subprocess.Popen([sys.executable, "-c", script, *names], user=65534,
                                  group=65534, cwd="/", stdout=subprocess.PIPE, text=True)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.kill)
        self.assertEqual(holder.stdout.readline().strip(), "ready")

    @unittest.skipUnless(os.geteuid() == 0, "needs a second user: runs as root")
    def test_names_another_user_holds_neither_stop_a_start_nor_take_its_files(self):
        # The name the program takes when nobody holds any.
        probe = self.session.start()
        main = probe.window()
        names = poll("the program's instance name", lambda: self.instance_names(probe))
        self.assertEqual(len(names), 1, names)
        self.close(probe, main)
        first = names[0]
        self.assertTrue(first.endswith(".0"), first)
        # Another user takes it and the next one before the user starts: one bound only, one
        # listening (it would take a file handed to it).
        self.hold_as_another_user([first], [first[:-1] + "1"])

        started = self.session.start(self.other)
        main = started.window()
        poll("the caption of the file", lambda: self.caption(main) == "other.csv - ルミボ")
        self.control("push button", "Hanako")
        # A later start of the user hands its file to the user's window.
        later = self.session.start(os.path.join(self.session.program_folder, "lumivo.csv"))
        self.assertEndsWithoutAWindow(later)
        poll("the caption of the handed file", lambda: self.caption(main) == "lumivo.csv - ルミボ")
        self.control("push button", "Taro")
        self.assertEqual(self.running_programs(), [started.process.pid])
        self.close(started, main)


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    DesktopTest.program = os.path.abspath(sys.argv.pop(1))
    unittest.main()
