"""Sprintova in a real terminal: the title screen, the menu, a whole
calculation and the break, as a racer sees them in an 80 x 25 xterm."""

import tmux_driver as driver
from tmux_driver import SprintovaTest


class Dialogue(SprintovaTest):
    def test_title_screen_row_for_row_then_menu_redraw_and_quit(self):
        terminal = self.start_program("title")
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

        driver.answer_title(terminal, "x")
        self.assertEqual(terminal.cursor(), (True, 19, 3))

        terminal.type("5")
        terminal.wait_for_row(19, "? 5")
        self.assertEqual(terminal.cursor(), (True, 19, 4))
        terminal.keys("Enter")
        expected = driver.menu_below_answer("5")
        terminal.wait_for_screen(lambda rows: rows == expected, "the menu drawn again below the answer")

        self.assertAnswerEnds(terminal, "0")
        self.assertTerminalRestored(terminal)

    def test_a_calculation_in_colour_then_again(self):
        terminal = self.start_program("calc")
        driver.answer_title(terminal)
        rows = driver.run_to_results(terminal)
        self.assertEqual(terminal.cursor(), (True, 24, 14))
        self.assertIn("10.00", rows[12])
        # The results' numbers in light green, light red, light cyan and
        # yellow: a terminal of 256 colours shows them as bright colours.
        codes = driver.sgr_codes(terminal.screen_with_colours())
        self.assertTrue({"92", "91", "96", "93"} <= codes, sorted(codes))

        terminal.answer("y")
        driver.wait_for_menu(terminal)
        self.assertAnswerEnds(terminal, "0")
        self.assertTerminalRestored(terminal)

    def test_ctrl_c_at_the_title_is_a_break(self):
        terminal = self.start_program("break-title")
        driver.wait_for_title(terminal)
        rows = self.assertBreakEnds(terminal)
        self.assertIn("*Break*", "\n".join(rows))
        self.assertTerminalRestored(terminal)

    def test_ctrl_c_in_the_line_editor_is_a_break(self):
        terminal = self.start_program("break-editor")
        driver.answer_title(terminal, "x")
        terminal.type("12")
        terminal.wait_for_row(19, "? 12")
        terminal.keys("C-c")
        terminal.wait_for_row(19, "? 12*Break*")
        terminal.wait_for_row(20, driver.END_PROMPT)
        self.assertFalse(terminal.cursor()[0])
        self.assertEqual(terminal.press_until_exit(), 0)
        self.assertTerminalRestored(terminal)


    def test_a_break_near_the_row_end_wraps_like_output(self):
        terminal = self.start_program("break-wrap")
        driver.answer_title(terminal, "x")
        typed = "3" * 72
        terminal.type(typed)
        terminal.wait_for_row(19, "? " + typed)
        terminal.keys("C-c")
        terminal.wait_for_row(21, driver.END_PROMPT)
        rows = terminal.screen()
        self.assertEqual(rows[18], "? " + typed + "*Break")
        self.assertEqual(rows[19], "*")
        self.assertEqual(terminal.press_until_exit(), 0)
        self.assertTerminalRestored(terminal)


if __name__ == "__main__":
    driver.run_tests()
