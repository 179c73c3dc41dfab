"""The main window as the program draws it, with its design font unhinted, against the same window
drawn by a build of the same sources that keeps the font's default hinting: only glyph stems may
differ. Both run on one virtual display under openbox, one after the other, with the same table,
the same fixed today, the same placement and the same keys.
Usage: design_font_test.py PROGRAM PROGRAM_WITH_DEFAULT_HINTING [unittest arguments]"""

import os
import shutil
import signal
import sys
import unittest

from desktop_session import poll, read_ppm
from desktop_test import DesktopTest, settings_file, table_file
from text_placement import changed_lines, differing_pixels, moved_text, placement_faults

PROGRAM_WITH_DEFAULT_HINTING = None
# Screenshots in a row that must agree before the window counts as painted and settled.
STEADY_SHOTS = 3


class DesignFontTest(DesktopTest):
    def setUp(self):
        super().setUp()
        # Persons named in Japanese and in Latin letters: both kinds of glyphs on the buttons.
        self.write("lumivo.csv", table_file(("山田太郎", "やまだたろう", "1990/5/22"),
                                            ("Hanako", "hanako", "1985/12/1")))
        self.write("lumivo.ini", settings_file(top=40, left=60, width=400))
        # The pointer off the window: no hover highlight, no hint.
        self.session.run(["xdotool", "mousemove", "0", "0"])

    def steady_picture(self, window):
        """The window's inside once STEADY_SHOTS screenshots in a row agree."""
        shots = []

        def settled():
            geometry = self.session.inner_geometry(window)
            shots.append((geometry, self.session.screenshot_ppm(*geometry)))
            del shots[:-STEADY_SHOTS]
            return len(shots) == STEADY_SHOTS and all(s == shots[0] for s in shots)

        poll("a steady picture of the window", settled, interval=0.2)
        return read_ppm(shots[0][1])

    def window_drawn_by(self, program_file):
        shutil.copy2(program_file, self.session.program)
        program = self.session.start()
        window = program.window()
        self.session.activate(window)
        # The first person's button has the focus: show that person, then day 1,000 in the
        # field, then leave the field, so that no caret blinks in the picture.
        self.session.key("space", "Tab", "Tab", "Tab")
        self.session.type_text("1000")
        self.session.key("Return", "Tab")
        picture = self.steady_picture(window)
        program.stop()
        return picture

    def save(self, name, picture):
        folder = os.environ.get("LUMIVO_DESKTOP_SHOTS")
        if folder:
            width, height, pixels = picture
            with open(os.path.join(folder, name + ".ppm"), "wb") as file:
                file.write(b"P6\n%d %d\n255\n" % (width, height) + pixels)

    def test_unhinted_texts_stand_where_the_hinted_ones_stood(self):
        hinted = self.window_drawn_by(PROGRAM_WITH_DEFAULT_HINTING)
        unhinted = self.window_drawn_by(self.program)
        faults = placement_faults(hinted, unhinted)
        if faults:
            self.save("default-hinting", hinted)
            self.save("unhinted", unhinted)
        self.assertFalse(faults, "\n".join(["the window differs beyond glyph stems:", *faults]))
        # Otherwise the two builds would not be the two renderings this test is about.
        changed = differing_pixels(hinted, unhinted)
        self.assertTrue(changed, "both builds draw the window alike: is the font hinted in both?")
        # The comparison tells a glyph's stems from its place: the narrowest text that changed,
        # one pixel off either way, is found moved.
        narrowest = min(changed_lines(hinted, unhinted, changed), key=lambda a: a[2] - a[0])
        for dx, dy in ((1, 0), (0, 1)):
            self.assertTrue(placement_faults(hinted, moved_text(unhinted, narrowest, dx, dy)),
                            f"the text in {narrowest} moved by ({dx}, {dy}) unnoticed")


if __name__ == "__main__":
    # A termination request ends the test through its clean-ups, which stop what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    DesktopTest.program = os.path.abspath(sys.argv.pop(1))
    PROGRAM_WITH_DEFAULT_HINTING = os.path.abspath(sys.argv.pop(1))
    unittest.main()
