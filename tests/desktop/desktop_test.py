"""The real program on a virtual X display under a window manager (openbox), as a user sees it.
Each test starts its own display, window manager and program and stops them again.
Usage: desktop_test.py PROGRAM [unittest arguments]"""

import os
import re
import signal
import sys
import unittest
import urllib.parse

from desktop_session import SCREEN_HEIGHT, SCREEN_WIDTH, DesktopSession, poll

# Controls a screen reader must be able to name (labels only show texts named elsewhere).
NAMED_ROLES = {"push button", "text", "radio button", "check box", "panel", "spin button"}


def table_file(*persons):
    """A table file: the header row and (name, reading, birthday) rows, code page 932, CR LF."""
    rows = [("名前", "ヒント表示", "誕生日", "星座")] + [(*person, "") for person in persons]
    return "".join(",".join(row) + "\r\n" for row in rows).encode("cp932")


def settings_file(top, left, width):
    return f"[POSITION]\r\nTop={top}\r\nLeft={left}\r\nWidth={width}\r\n".encode("cp932")


def ink_columns(pixels, threshold=96):
    """For each column, whether any pixel differs clearly from the most common colour."""
    counts = {}
    for row in pixels:
        for pixel in row:
            counts[pixel] = counts.get(pixel, 0) + 1
    background = max(counts, key=counts.get)
    return [any(max(abs(a - b) for a, b in zip(pixel, background)) > threshold
                for pixel in column) for column in zip(*pixels)]


def runs(columns):
    """The number of separate stretches of inked columns: the glyphs drawn."""
    return sum(1 for i, inked in enumerate(columns) if inked and (i == 0 or not columns[i - 1]))


class DesktopTest(unittest.TestCase):
    """A test on a desktop of its own; program is the program under test, set from the command
    line."""
    program = None
    accessibility = False
    folder_name = "program"

    def setUp(self):
        self.session = DesktopSession(self.program, accessibility=self.accessibility,
                                      folder_name=self.folder_name)
        self.addCleanup(self.session.stop)

    def write(self, name, data):
        with open(os.path.join(self.session.program_folder, name), "wb") as file:
            file.write(data)

    def read(self, name):
        path = os.path.join(self.session.program_folder, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as file:
            return file.read()

    def other_window(self, program, main):
        """The id of a window of the program besides the main window, once it shows."""
        return poll("a second window", lambda: next(
            (w for w in self.session.windows_of(program.process.pid) if w != main), None))

    def assertCentredOnScreen(self, window):
        # Polled: a window shown before its frame was known is centred again once it is.
        def centred():
            x, y, width, height = self.session.outer_geometry(window)
            return (abs(x + width / 2 - SCREEN_WIDTH / 2) <= 1.5 and
                    abs(y + height / 2 - SCREEN_HEIGHT / 2) <= 1.5)
        try:
            poll("the window centred on the screen", centred, timeout=10)
        except AssertionError:
            self.fail(f"not centred: {self.session.outer_geometry(window)}")

    def caption(self, window):
        return self.session.run(["xdotool", "getwindowname", str(window)]).strip()

    def edit_the_table(self, program, main):
        """Leaves the table with unsaved edits, as the user would: 誕生日設定, 星座を自動設定,
        設定する."""
        self.session.activate(main)
        self.session.key("alt+o", "s")
        dialog = self.other_window(program, main)
        self.session.key("alt+s", "alt+o")
        poll("the dialog to close",
             lambda: dialog not in self.session.windows_of(program.process.pid))

    def close(self, program, window):
        """Closes the main window as the window manager's close does (Alt+F4 in openbox)."""
        self.session.activate(window)
        self.session.key("alt+F4")
        self.assertEqual(program.wait_for_exit(), 0)


class WindowSizeTest(DesktopTest):
    def test_three_starts_keep_the_outer_width_and_the_position(self):
        placements = []
        for start in range(3):
            program = self.session.start()
            window = program.window()
            placements.append(poll("a stable placement",
                                   lambda: self.session.outer_geometry(window)))
            self.close(program, window)
            x, y, width, _ = placements[-1]
            self.assertIn(f"Top={y}\r\nLeft={x}\r\nWidth={width}\r\n".encode(),
                          self.read("lumivo.ini"))
        self.assertEqual(placements[0], placements[1])
        self.assertEqual(placements[1], placements[2])
        # The first start, without a settings file, centres the window with its frame.
        x, y, width, height = placements[0]
        self.assertAlmostEqual(x + width / 2, SCREEN_WIDTH / 2, delta=1)
        self.assertAlmostEqual(y + height / 2, SCREEN_HEIGHT / 2, delta=1)

    def test_a_stored_width_is_the_width_with_the_frame(self):
        self.write("lumivo.ini", settings_file(top=40, left=30, width=520))
        program = self.session.start()
        window = program.window()
        geometry = poll("the stored width",
                        lambda: (g := self.session.outer_geometry(window))[2] == 520 and g)
        self.assertEqual(geometry[:3], (30, 40, 520))
        self.close(program, window)

    def test_the_window_manager_is_given_the_icon_in_every_size(self):
        program = self.session.start()
        window = program.window()
        icon = self.session.run(["xprop", "-id", str(window), "_NET_WM_ICON"])
        sizes = re.findall(r"Icon \((\d+) x (\d+)\)", icon)
        # The window manager picks a size for the title bar, the task list and Alt+Tab; the
        # 256-pixel image is left to the icon theme.
        self.assertEqual({16, 32, 48, 64, 128}, {int(w) for w, h in sizes if w == h},
                         icon[:200])
        self.close(program, window)


class EntryTest(DesktopTest):
    def test_the_start_menu_entry_validates_and_names_the_program_and_its_window_class(self):
        program = self.session.start()
        window = program.window()
        self.session.activate(window)
        self.session.key("alt+f", "c", "m")  # ショートカット → スタートメニュー登録: asks first
        question = self.other_window(program, window)
        self.session.key("Return")  # はい
        poll("the confirmation", lambda: next(
            (w for w in self.session.windows_of(program.process.pid)
             if w not in (window, question)), None))
        self.session.key("Return")
        entry = os.path.join(self.session.env["XDG_DATA_HOME"], "applications", "ルミボ.desktop")
        self.assertEqual(self.session.run(["desktop-file-validate", entry]), "")
        with open(entry, encoding="utf-8") as file:
            keys = dict(line.split("=", 1) for line in file.read().splitlines() if "=" in line)
        self.assertEqual(keys["TryExec"], self.session.program)
        # A dock ties the window to the entry by its class (WM_CLASS "instance", "class").
        window_class = self.session.run(["xprop", "-id", str(window), "WM_CLASS"])
        self.assertEqual(re.findall(r'"([^"]*)"', window_class)[1], keys["StartupWMClass"])
        self.close(program, window)



class ReminderTest(DesktopTest):
    def test_the_reminder_dialog_writes_a_daily_timer_and_the_log_in_entry(self):
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        program = self.session.start()
        window = program.window()
        self.session.activate(window)
        self.session.key("alt+f", "c", "n")  # ショートカット → 記念日の通知...
        dialog = self.other_window(program, window)
        poll("the dialog active", lambda: self.session.run(
            ["xdotool", "getactivewindow"], check=False).strip() == str(dialog))
        # Space on 記念日を通知する, which has the focus (its mnemonic would click it only after
        # an animation, later than the Return), then OK with the defaults.
        self.session.key("space", "Return")
        poll("the dialog to close", lambda: dialog not in self.session.windows_of(
            program.process.pid))
        config = self.session.env["XDG_CONFIG_HOME"]
        units = os.path.join(config, "systemd", "user")
        with open(os.path.join(units, "lumivo-reminders.timer"), encoding="utf-8") as file:
            timer = file.read()
        self.assertIn("OnCalendar=*-*-* 09:00:00\n", timer)
        self.assertIn("Persistent=true\n", timer)
        self.assertTrue(os.path.islink(
            os.path.join(units, "timers.target.wants", "lumivo-reminders.timer")))
        entry = os.path.join(config, "autostart", "ルミボ記念日通知.desktop")
        self.assertEqual(self.session.run(["desktop-file-validate", entry]), "")
        with open(os.path.join(units, "lumivo-reminders.service"), encoding="utf-8") as file:
            self.assertIn(os.path.join(self.session.program_folder, "lumivo.csv"), file.read())
        self.close(program, window)

class AccessibleDesktopTest(DesktopTest):
    accessibility = True

    def control(self, role, name):
        return self.session.accessible(f"{role} {name}", lambda o: o["role"] == role and
                                       o["name"] == name and o["showing"])

    def click_on(self, control):
        self.session.click(control["x"] + control["width"] // 2,
                           control["y"] + control["height"] // 2)


class DayFieldTest(AccessibleDesktopTest):
    def field_shows(self, text):
        return self.session.accessible(f"the field showing {text}", lambda o: o["role"] == "text"
                                       and o["text"] == text and o["name"] == "日数")

    def assertDrawnWhole(self, field, text):
        # The inside of the field, within its one-pixel frame.
        pixels = self.session.screenshot(field["x"] + 1, field["y"] + 1, field["width"] - 2,
                                         field["height"] - 2)
        inked = ink_columns(pixels)
        # A text too wide is scrolled and cut at the field's edge; one that fits keeps the
        # field's text margins free.
        self.assertFalse(any(inked[:2]), f"{text}: ink at the left edge")
        self.assertFalse(any(inked[-2:]), f"{text}: ink at the right edge")
        self.assertEqual(runs(inked), len(text), f"{text}: not every character is drawn")

    def test_every_digit_of_a_long_life_shows(self):
        # 1950/1/1 to 2004/10/18 (the fixed today): day 20,015.
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        program = self.session.start()
        program.window()
        self.click_on(self.control("push button", "Taro"))
        field = self.field_shows("20,015")
        self.session.key("Tab")  # no caret in the picture
        self.assertDrawnWhole(field, "20,015")

        self.click_on(field)
        self.session.key("ctrl+a")
        self.session.type_text("32767")
        self.session.key("Return", "Tab")
        self.field_shows("32,767")
        self.assertDrawnWhole(field, "32,767")

    def test_every_control_without_text_has_a_name(self):
        program = self.session.start()
        program.window()
        self.control("text", "日数")
        unnamed = [o for o in self.session.accessible_tree()
                   if o["role"] in NAMED_ROLES and o["showing"] and not o["name"].strip()]
        self.assertEqual(unnamed, [])
        self.control("push button", "日数を増やす")
        self.control("push button", "日数を減らす")
        self.control("radio button", "10")


# The items of a named table (cells, header cells) are read with the table's name and their
# column's title; they need no name of their own, and an empty cell has none.
TABLE_ITEMS = {"table cell", "table column header", "table row header"}

# Each window and the keys that open it from the main window, with the controls named and
# described for screen readers there (the first one is waited for).
WINDOWS = [
    ("誕生日設定", ("alt+o", "s"), ["誕生日のデータ"]),
    ("日付ワープ", ("alt+o", "w"), ["ワープ先の日付"]),
    ("イベント作成", ("alt+o", "e"), ["記念日の一覧"]),
    ("バージョン情報", ("alt+h", "a"), ["今月のカレンダー", "前の月", "次の月", "日付"]),
]


class AccessibleNamesTest(AccessibleDesktopTest):
    def unnamed(self):
        """Showing controls that take the focus but have no name."""
        return [o for o in self.session.accessible_tree()
                if o["showing"] and o["focusable"] and o["role"] not in TABLE_ITEMS
                and not (o["name"] or "").strip()]

    def test_every_window_names_its_controls_and_hides_what_does_not_show(self):
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        program = self.session.start()
        main = program.window()
        self.control("text", "日数")
        # No person shown yet: the birthday line and the exit button show nothing.
        self.assertEqual([o for o in self.session.accessible_tree() if o["showing"] and
                          o["name"] in ("誕生日設定", "終了")], [])
        self.assertEqual(self.unnamed(), [])
        for window, keys, described in WINDOWS:
            with self.subTest(window):
                self.session.activate(main)
                self.session.key(*keys)
                dialog = self.other_window(program, main)
                for name in described:
                    control = self.session.accessible(
                        f"{name} in {window}", lambda o, n=name: o["showing"] and o["name"] == n)
                    self.assertTrue(control["description"], f"{name} has no description")
                self.assertEqual(self.unnamed(), [])
                self.session.key("Escape")
                poll("the window to close",
                     lambda: dialog not in self.session.windows_of(program.process.pid))
        # A person shown: the birthday line shows and is named by its text.
        self.click_on(self.control("push button", "Taro"))
        self.session.accessible("the birthday line", lambda o: o["showing"] and
                                o["role"] == "push button" and "の誕生日は" in o["name"])
        self.close(program, main)


class WindowHintsTest(DesktopTest):
    """What each window asks the window manager to offer (_MOTIF_WM_HINTS: flags, functions,
    decorations), as its flags say: functions resize 2, move 4, minimise 8, maximise 16, close
    32; decorations border 2, resize handles 4, title 8, system menu 16, minimise 32, maximise
    64."""

    def hints(self, window):
        output = poll("the hints", lambda: "=" in (o := self.session.run(
            ["xprop", "-id", str(window), "_MOTIF_WM_HINTS"], check=False)) and o)
        return [int(v, 0) for v in output.split("=", 1)[1].split(",")]

    def test_dialogs_offer_neither_minimise_nor_maximise_and_the_main_window_no_maximise(self):
        program = self.session.start()
        main = program.window()
        # flags: functions 1 and decorations 2
        self.assertEqual(self.hints(main)[:3], [3, 2 | 4 | 8 | 32, 2 | 4 | 8 | 16 | 32])
        dialogs = [(("alt+o", "s"), [3, 4, 2 | 8]),  # 誕生日設定: fixed, no close box
                   (("alt+o", "w"), [3, 4, 2 | 8]),  # 日付ワープ
                   (("alt+o", "e"), [3, 2 | 4 | 32, 2 | 4 | 8 | 16]),  # イベント作成: resizable
                   (("alt+h", "a"), [3, 4, 2 | 8])]  # バージョン情報
        for keys, hints in dialogs:
            with self.subTest(keys):
                self.session.activate(main)
                self.session.key(*keys)
                dialog = self.other_window(program, main)
                self.assertEqual(self.hints(dialog)[:3], hints)
                self.session.key("Escape")
                poll("the dialog to close",
                     lambda: dialog not in self.session.windows_of(program.process.pid))
        self.close(program, main)


class MessagesTest(AccessibleDesktopTest):
    def test_a_question_speaks_japanese_and_messages_are_centred_on_the_screen(self):
        # The main window in the screen's top-left corner: the messages still go to the centre.
        self.write("lumivo.ini", settings_file(top=0, left=0, width=400))
        program = self.session.start()
        main = program.window()
        self.session.activate(main)
        self.session.key("alt+f", "s")  # 標準設定として保存: asks first
        question = self.other_window(program, main)

        def question_buttons():
            # Read afresh each time: the question is centred again once its frame is known.
            qx, qy, qwidth, qheight = self.session.inner_geometry(question)
            return {o["name"] for o in self.session.accessible_tree()
                    if o["role"] == "push button" and o["showing"]
                    and qx <= o["x"] < qx + qwidth and qy <= o["y"] < qy + qheight}

        buttons = poll("the question's buttons", lambda: len(question_buttons()) >= 2 and
                       question_buttons(), interval=0.5)
        self.assertTrue(any(name.startswith("はい") for name in buttons), buttons)
        self.assertTrue(any(name.startswith("いいえ") for name in buttons), buttons)
        self.assertFalse(buttons & {"Yes", "&Yes", "No", "&No"}, buttons)
        self.assertCentredOnScreen(question)

        self.session.key("Return")  # はい: saves and confirms with a plain message
        poll("the saved table", lambda: self.read("lumivo.csv"))
        message = poll("the confirmation", lambda: next(
            (w for w in self.session.windows_of(program.process.pid)
             if w not in (main, question)), None))
        self.assertCentredOnScreen(message)
        self.session.key("Return")
        self.close(program, main)


class PasteTest(AccessibleDesktopTest):
    def test_an_empty_clipboard_pasted_into_the_anniversary_text_changes_nothing(self):
        # A fresh display: neither the clipboard nor the selection has an owner.
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        program = self.session.start()
        main = program.window()
        self.session.activate(main)
        self.session.key("alt+o", "e")  # イベント作成
        memo = self.session.accessible("the anniversary text", lambda o: o["role"] == "text" and
                                       o["showing"] and "Taro" in (o["text"] or ""))
        self.click_on(memo)
        self.session.key("ctrl+v")
        self.session.run(["xdotool", "click", "2"])  # the middle button pastes the selection
        self.session.key("shift+Insert")

        def unchanged():
            if program.process.poll() is not None:
                raise AssertionError(f"the program ended ({program.process.returncode})")
            return any(o["role"] == "text" and o["showing"] and o["text"] == memo["text"]
                       for o in self.session.accessible_tree())
        poll("the same text afterwards", unchanged, interval=0.5)
        self.session.key("Escape")
        poll("the window to close", lambda: len(self.session.windows_of(program.process.pid)) == 1)
        self.close(program, main)


class ShiftJisFolderTest(AccessibleDesktopTest):
    # テーブル in Shift-JIS, as a Windows archive unpacked on Linux names it: not UTF-8.
    folder_name = os.fsdecode(b"\x83e\x81[\x83u\x83\x8b")

    def test_help_page_open_dialog_and_no_qt_state_file_in_a_folder_named_in_shift_jis(self):
        # A stand-in for xdg-open, which Qt asks to open documents: it records the address.
        tools = os.path.join(self.session.root, "tools")
        record = os.path.join(self.session.root, "opened")
        os.makedirs(tools)
        with open(os.path.join(tools, "xdg-open"), "w") as script:
            script.write(f"#!/bin/sh\nprintf '%s' \"$1\" > {record}\n")
        os.chmod(os.path.join(tools, "xdg-open"), 0o755)
        self.session.env["PATH"] = tools + ":" + self.session.env["PATH"]
        self.write("lumivo.csv", table_file(("Taro", "taro", "1950/1/1")))
        program = self.session.start()
        main = program.window()

        self.session.activate(main)
        self.session.key("alt+h", "h")  # ヘルプ
        opened = poll("the help page's address",
                      lambda: os.path.exists(record) and open(record, "rb").read())
        folder = urllib.parse.quote(os.fsencode(self.session.program_folder))
        self.assertEqual(opened.decode(), f"file://{folder}/lumivo.html")

        self.session.key("alt+f", "r")  # 読込み: the open dialog lists the program's folder
        self.control("list item", "lumivo.csv")
        self.session.key("Escape")
        poll("the dialog to close", lambda: len(self.session.windows_of(program.process.pid)) == 1)
        self.close(program, main)
        # Portable use: no Qt state file (QtProject.conf) in the user's configuration folder.
        config = self.session.env["XDG_CONFIG_HOME"]
        self.assertEqual([name for _, _, names in os.walk(config) for name in names], [])


class DialogPlacementTest(DesktopTest):
    def test_a_dialog_over_a_window_at_the_screen_edge_stays_on_the_screen(self):
        # The main window whole in the screen's bottom-right corner: the wider dialog, centred
        # over it, would reach past the screen's right edge.
        self.write("lumivo.ini",
                   settings_file(top=SCREEN_HEIGHT - 400, left=SCREEN_WIDTH - 400, width=400))
        program = self.session.start()
        main = program.window()
        self.assertEqual(self.session.outer_geometry(main)[0] + 400, SCREEN_WIDTH)
        self.session.activate(main)
        self.session.key("alt+o", "s")  # 誕生日設定
        dialog = self.other_window(program, main)
        x, y, width, height = self.session.outer_geometry(dialog)
        self.assertGreaterEqual(x, 0)
        self.assertGreaterEqual(y, 0)
        self.assertLessEqual(x + width, SCREEN_WIDTH)
        self.assertLessEqual(y + height, SCREEN_HEIGHT)
        self.session.key("Escape")
        poll("the dialog to close", lambda: dialog not in self.session.windows_of(
            program.process.pid))
        self.close(program, main)


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    DesktopTest.program = os.path.abspath(sys.argv.pop(1))
    unittest.main()
