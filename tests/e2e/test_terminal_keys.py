"""The keys of a real keyboard, as a terminal sends them, reach the line
editor as the PC keys they stand for; the bytes they leave in the line show
as the PC's glyphs."""

import tmux_driver as driver
from tmux_driver import SprintovaTest

KEY_HELP = "Ins insert  Del delete  Esc erase  Ctrl+Left/Right word  Tab tab  Ctrl+C break"

# (tmux keys, or text to type, then row 19 and the cursor's column after it)
EDITING = [
    ("ab cd", "? ab cd", 8),
    (["C-Left"], "? ab cd", 6),
    ("X", "? ab Xd", 7),
    (["Home"], "? ab Xd", 3),
    ("Y", "? Yb Xd", 4),
    (["End"], "? Yb Xd", 8),
    ("Z", "? Yb XdZ", 9),
    (["Left", "Left"], "? Yb XdZ", 7),
    (["IC"], "? Yb XdZ", 7),
    ("Q", "? Yb XQdZ", 8),
    (["DC"], "? Yb XQZ", 8),
    (["C-End"], "? Yb XQ", 8),
    (["Home", "C-Right"], "? Yb XQ", 6),
    ("R", "? Yb RQ", 7),  # Home left insert mode: R overwrites
    (["F1", "F12", "PPage", "Up", "C-Home", "M-x"], "? Yb RQ", 7),  # ignored, some with a bell
    (["End", "C-s", "C-q", "C-v"], "? Yb RQ\u203c\u25c4\u25ac", 11),
    ("\u00e9", "? Yb RQ\u203c\u25c4\u25ac\u00e9", 12),  # typed as UTF-8, kept as byte 130
    (["C-\\"], "? Yb RQ\u203c\u25c4\u25ac\u00e9", 13),  # Right at the end types a blank
    ("!", "? Yb RQ\u203c\u25c4\u25ac\u00e9 !", 14),
    (["BSpace", "BSpace"], "? Yb RQ\u203c\u25c4\u25ac\u00e9", 12),
    (["Escape"], "?", 3),
]


class Keys(SprintovaTest):
    def test_editing_keys_in_the_line_editor(self):
        for term in ("xterm-256color", "vt100"):
            with self.subTest(term=term):
                terminal = self.start_program("keys-%s" % term[:5], term=term)
                driver.answer_title(terminal)
                for keys, row, column in EDITING:
                    if isinstance(keys, str):
                        terminal.type(keys)
                    else:
                        terminal.keys(*keys)
                    terminal.wait_until(
                        lambda: terminal.row(19) == row and terminal.cursor() == (True, 19, column),
                        "%r after %r, cursor at column %d (now %r)" % (row, keys, column,
                                                                      terminal.cursor()))
                terminal.answer("4")
                terminal.wait_for_row(10, "Enter 1/8 mile time ?")
                self.assertBreakEnds(terminal)
                self.assertTerminalRestored(terminal)


    def test_ctrl_t_shows_the_key_help_on_row_25_until_the_screen_is_cleared(self):
        terminal = self.start_program("key-help")
        driver.answer_title(terminal)
        terminal.type("3")
        terminal.wait_until(lambda: terminal.cursor() == (True, 19, 4), "3 typed at the menu")
        terminal.keys("C-t")
        terminal.wait_for_row(25, KEY_HELP)
        self.assertEqual(terminal.row(19), "? 3")
        self.assertEqual(terminal.cursor(), (True, 19, 4))
        self.assertTrue({"30", "47"} <= driver.sgr_codes(terminal.screen_with_colours()[24:25]))
        terminal.keys("C-t")
        terminal.wait_for_row(25, "")
        terminal.keys("C-t")
        terminal.wait_for_row(25, KEY_HELP)
        terminal.keys("Enter")  # the next question comes on a cleared screen
        terminal.wait_for_row(10, "Enter 60 ft time ?")
        self.assertEqual(terminal.row(25), "")
        self.assertBreakEnds(terminal)


if __name__ == "__main__":
    driver.run_tests()
