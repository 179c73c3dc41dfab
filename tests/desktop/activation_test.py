"""A second start of the real program on Wayland (headless sway) while the first runs under
another program's window: with the activation token a launcher gives it, the first window takes
the front; without one, it is marked urgent and says over itself that the program runs.
Usage: activation_test.py PROGRAM [unittest arguments]"""

import os
import shutil
import signal
import sys
import unittest

from desktop_session import poll
from desktop_test import table_file
from wayland_session import WaylandSession

HERE = os.path.dirname(os.path.abspath(__file__))


class ActivationTest(unittest.TestCase):
    program = None
    # sway's default only marks a window urgent when it is activated with a valid token; a
    # desktop that trusts its launchers gives it the focus.
    config = ""

    def setUp(self):
        self.session = WaylandSession(self.program, self.config)
        self.addCleanup(self.session.stop)
        self.table = os.path.join(self.session.root, "files", "other.csv")
        os.makedirs(os.path.dirname(self.table))
        with open(self.table, "wb") as file:
            file.write(table_file(("Hanako", "hanako", "1985/12/1")))
        self.session.give_to_user(os.path.dirname(self.table))

    def node(self, node_id):
        return next((n for n in self.session.tree_nodes() if n.get("id") == node_id), {})

    def focused(self):
        return next((n for n in self.session.tree_nodes()
                     if n.get("focused") and n.get("pid")), {})

    def first_under_another_window(self):
        """The first start, then another program's window over it, which has the focus."""
        first = self.session.start()
        main = first.window()["id"]
        folder = os.path.join(self.session.root, "other")
        os.makedirs(folder)
        shutil.copy2(self.session.program, os.path.join(folder, "other"))
        self.session.give_to_user(folder)
        other = self.session.start(program=os.path.join(folder, "other"))
        cover = other.window()["id"]
        poll("the other window in front", lambda: self.focused().get("id") == cover)
        return first, main, cover

    def token(self):
        """A token from the compositor, as a launcher asks for one before it starts a program."""
        token = self.session.run([sys.executable, os.path.join(HERE, "activation_token.py")])
        self.assertRegex(token.strip(), r"^[!-~]+$")
        return token.strip()


class ActivationWithTokenTest(ActivationTest):
    config = "focus_on_window_activation focus\n"

    def launcher_only(self):
        """From now on only new clients reach the compositor, under another name: the running
        program, which asks the compositor for a token of its own when it is given none, gets
        none, so only the launcher's token can bring its window forward."""
        runtime = self.session.env["XDG_RUNTIME_DIR"]
        os.rename(os.path.join(runtime, "wayland-1"), os.path.join(runtime, "wayland-launcher"))
        self.session.env["WAYLAND_DISPLAY"] = "wayland-launcher"

    def test_a_launchers_token_brings_the_first_window_to_the_front(self):
        first, main, cover = self.first_under_another_window()
        self.launcher_only()
        for variable in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"):
            with self.subTest(variable):
                self.session.run(["swaymsg", f"[con_id={cover}] focus"])
                poll("the other window in front", lambda: self.focused().get("id") == cover)
                second = self.session.start(self.table, env={variable: self.token()})
                self.assertEqual(second.wait_for_exit(), 0)
                self.assertEqual(second.windows(), [])
                poll("the first window in front with the file", lambda:
                     self.focused().get("id") == main and
                     self.node(main).get("name") == "other.csv - ルミボ")
                self.assertEqual(first.process.poll(), None)


class ActivationWithoutTokenTest(ActivationTest):
    def test_without_a_token_the_window_is_marked_and_the_message_is_over_it(self):
        first, main, cover = self.first_under_another_window()
        second = self.session.start()
        self.assertEqual(second.wait_for_exit(), 0)
        self.assertEqual(second.windows(), [])
        # The message is the running program's, over its window, and has the keyboard.
        message = poll("the message in front", lambda: next(
            (n for n in first.windows() if n["id"] != main and n.get("focused")), None))
        self.assertEqual(message["name"], "lumivo")
        self.session.accessible("the message's text", lambda o: o["role"] == "label" and
                                o["name"] == "既に起動されています。" and o["showing"])
        # The window it speaks of is not left behind the other one unmarked.
        poll("the first window marked urgent", lambda: self.node(main).get("urgent") or
             self.node(main).get("focused"))


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    ActivationTest.program = os.path.abspath(sys.argv.pop(1))
    unittest.main()
