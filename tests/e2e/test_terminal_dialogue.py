"""Sprintova in a real terminal: the title screen, the menu, a whole
calculation and the break, as a racer sees them in an 80 x 25 xterm."""

import re

import tmux_driver as driver
from tmux_driver import MENU_BLOCK, SprintovaTest


class Dialogue(SprintovaTest):
    def test_title_screen_row_for_row_then_menu_redraw_and_quit(self):
        terminal = self.terminal("title")
        terminal.start(self.program)
        rows = driver.wait_for_title(terminal)
        for number in range(1, 26):
            if number == 20:
                self.assertTrue(rows[19].startswith(driver.TITLE_ROW_20_START), rows[19])
                self.assertGreater(len(rows[19]), len(driver.TITLE_ROW_20_START), "no contact address")
            else:
                self.assertEqual(rows[number - 1], driver.TITLE_ROWS.get(number, ""), "row %d" % number)
        self.assertTrue(terminal.alternate_screen())
        visible, _, _ = terminal.cursor()
        self.assertFalse(visible, "the cursor shows outside the line editor")
        # Light grey on black, sent as those colours rather than the defaults.
        coloured = terminal.screen_with_colours()[2]
        self.assertIn("\x1b[37m", coloured)
        self.assertIn("\x1b[40m", coloured)

        terminal.type("x")
        driver.wait_for_menu(terminal)
        self.assertEqual(terminal.cursor(), (True, 19, 3))

        terminal.type("5")
        terminal.wait_for_row(19, "? 5")
        self.assertEqual(terminal.cursor(), (True, 19, 4))
        terminal.keys("Enter")
        # The block again below the answer: ten rows past row 19 scroll the
        # screen up by five.
        expected = [""] * 4 + MENU_BLOCK + ["? 5"] + MENU_BLOCK + ["?", ""]
        terminal.wait_for_screen(lambda rows: rows == expected, "the menu drawn again below the answer")

        terminal.type("0")
        terminal.keys("Enter")
        self.assertEqual(terminal.wait_for_exit(), 0)
        self.assertTerminalRestored(terminal)

    def test_a_calculation_in_colour_then_again(self):
        terminal = self.terminal("calc")
        terminal.start(self.program)
        driver.wait_for_title(terminal)
        terminal.type(" ")
        driver.wait_for_menu(terminal)
        terminal.type("3")
        terminal.keys("Enter")
        terminal.wait_for_row(10, "Enter 60 ft time ?")
        terminal.type("1.50")
        terminal.keys("Enter")
        terminal.wait_for_row(12, "Enter 1/4 mile time ?")
        terminal.type("10.00")
        terminal.keys("Enter")
        rows = terminal.wait_for_row(24, "Again (Y/N)?")
        self.assertEqual(terminal.cursor(), (True, 24, 14))
        self.assertIn("10.00", rows[12])
        # The results' numbers in light green, light red, light cyan and
        # yellow: a terminal of 256 colours shows them as bright colours.
        codes = set()
        for row in terminal.screen_with_colours():
            for group in re.findall(r"\x1b\[([0-9;]*)m", row):
                codes.update(group.split(";"))
        self.assertTrue({"92", "91", "96", "93"} <= codes, sorted(codes))

        terminal.type("y")
        terminal.keys("Enter")
        driver.wait_for_menu(terminal)
        terminal.type("0")
        terminal.keys("Enter")
        self.assertEqual(terminal.wait_for_exit(), 0)
        self.assertTerminalRestored(terminal)

    def test_ctrl_c_at_the_title_is_a_break(self):
        terminal = self.terminal("break-title")
        terminal.start(self.program)
        driver.wait_for_title(terminal)
        terminal.keys("C-c")
        rows = terminal.wait_for_text("Hit any key to return to system")
        self.assertIn("*Break*", "\n".join(rows))
        self.assertEqual(terminal.press_until_exit(), 0)
        self.assertTerminalRestored(terminal)

    def test_ctrl_c_in_the_line_editor_is_a_break(self):
        terminal = self.terminal("break-editor")
        terminal.start(self.program)
        driver.wait_for_title(terminal)
        terminal.type("x")
        driver.wait_for_menu(terminal)
        terminal.type("12")
        terminal.wait_for_row(19, "? 12")
        terminal.keys("C-c")
        terminal.wait_for_row(19, "? 12*Break*")
        terminal.wait_for_row(20, "Hit any key to return to system")
        self.assertFalse(terminal.cursor()[0])
        self.assertEqual(terminal.press_until_exit(), 0)
        self.assertTerminalRestored(terminal)


if __name__ == "__main__":
    driver.run_tests()
