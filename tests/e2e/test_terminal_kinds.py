"""Sprintova on terminals of every kind: 8 colours show bright as bold, a
terminal without colours still shows everything, and one that cannot place
the cursor gets the plain, scriptable output of a pipe."""

import tmux_driver as driver
from tmux_driver import MENU_BLOCK, SprintovaTest

BRIGHT = {str(code) for code in range(90, 98)} | {str(code) for code in range(100, 108)}
COLOURS = {str(code) for code in range(30, 38)} | {str(code) for code in range(40, 48)}


class Kinds(SprintovaTest):
    def test_eight_colours_show_bright_as_bold(self):
        terminal = self.start_program("xterm", term="xterm")
        driver.answer_title(terminal)
        driver.run_to_results(terminal)
        self.assertTrue(terminal.alternate_screen())
        codes = driver.sgr_codes(terminal.screen_with_colours())
        self.assertTrue({"1", "32", "31", "36", "33", "37", "40"} <= codes, sorted(codes))
        self.assertFalse(codes & BRIGHT, sorted(codes))
        self.assertAnswerEnds(terminal, "n")
        self.assertTerminalRestored(terminal)

    def test_a_terminal_without_colours_in_a_plain_locale(self):
        # LC_ALL=C: the code page's glyphs still show, through C.UTF-8.
        terminal = self.start_program("vt100", term="vt100", LC_ALL="C")
        rows = driver.wait_for_title(terminal)
        for number, text in driver.TITLE_ROWS.items():
            self.assertEqual(rows[number - 1], text)
        driver.answer_title(terminal)
        terminal.keys("C-v")  # byte 22, whose glyph is a bar
        terminal.wait_for_row(19, "? \u25ac")
        terminal.keys("Escape")
        terminal.wait_for_row(19, "?")
        terminal.answer("9")
        terminal.wait_for_screen(lambda rows: rows[13] == "? 9" and rows[23] == "?",
                                 "the menu again below the answer")
        shown = driver.run_to_results(terminal)
        self.assertIn("138.9", shown[12])
        codes = driver.sgr_codes(terminal.screen_with_colours())
        self.assertIn("1", codes)  # the numbers stand out in bold
        self.assertFalse(codes & (COLOURS | BRIGHT), sorted(codes))

        self.assertAnswerEnds(terminal, "n")
        self.assertTerminalRestored(terminal)
        rows = terminal.wait_for_prompt()
        # Without an alternate screen the last screen simply stays, and the
        # prompt follows right below it.
        self.assertEqual(rows[0:22], shown[1:23])
        self.assertEqual(rows[22], "Again (Y/N)? n")
        self.assertEqual(rows[23], driver.PROMPT.rstrip())

    def test_terminals_that_cannot_place_the_cursor_run_as_a_pipe(self):
        for term in ("dumb", "sprintova-unknown-terminal"):
            with self.subTest(term=term):
                terminal = self.start_program("headless-%s" % term[:4], term=term)
                # The terminal keeps its line discipline: each answer goes in
                # as a line, the title's key with its Enter, and each
                # finished screen comes out as text.
                terminal.wait_for_text(driver.TITLE_ROWS[22].strip())
                terminal.answer(" ")
                terminal.wait_for_screen(lambda rows: MENU_BLOCK[0] in rows and "?" in rows,
                                         "the menu and its marker")
                self.assertAnswerEnds(terminal, "0")
                self.assertTerminalRestored(terminal)
                rows = terminal.wait_for_prompt()
                self.assertFalse(terminal.alternate_screen())
                self.assertIn(MENU_BLOCK[0], rows)
                self.assertIn("? 0", rows)
                history = terminal.tmux("capture-pane", "-p", "-S", "-60", "-t", "e2e")
                self.assertIn(driver.TITLE_ROWS[3] + "\n", history)

    def test_in_line_mode_a_key_and_its_enter_answer_one_wait_for_any_key(self):
        """Once, the Enter after the title's key answered the menu as an empty
        answer, 0, and the program ended before the menu was seen; the same
        happened at "Press Any Key To Try Again"."""
        terminal = self.start_program("dumb-lines", term="dumb")
        terminal.wait_for_text(driver.TITLE_ROWS[22].strip())
        for answer, shown in (("x", MENU_BLOCK[0]), ("3", "Enter 60 ft time ?"),
                              ("1.50", "Enter 1/4 mile time ?"), ("10.00", "Again (Y/N)?")):
            terminal.answer(answer)
            rows = terminal.wait_for_text(shown)
        self.assertTrue(any(":  1/4 mi  :    10.00   :     138.9      :   138.2  :" in row
                            for row in rows), "\n".join(rows))
        for answer, shown in (("y", MENU_BLOCK[0]), ("3", "Enter 60 ft time ?"),
                              ("0.50", "Enter 1/4 mile time ?"),
                              ("10.00", "Press Any Key To Try Again"), ("x", MENU_BLOCK[0]),
                              ("4", "Enter 1/8 mile time ?"), ("6.42", "Enter 1/4 mile time ?"),
                              ("10.00", "Again (Y/N)?")):
            terminal.answer(answer)
            terminal.wait_for_text(shown)
        self.assertAnswerEnds(terminal, "n")
        self.assertTerminalRestored(terminal)

    def test_no_color_draws_as_a_terminal_without_colours_does(self):
        for value in ("1", ""):
            with self.subTest(NO_COLOR=value):
                terminal = self.start_program("no-color", NO_COLOR=value)
                driver.answer_title(terminal)
                shown = driver.run_to_results(terminal)
                self.assertIn("138.9", shown[12])
                codes = driver.sgr_codes(terminal.screen_with_colours())
                if value:
                    self.assertIn("1", codes)  # the numbers stand out in bold
                    self.assertFalse(codes & (COLOURS | BRIGHT), sorted(codes))
                else:  # set but empty is not set
                    self.assertTrue(codes & BRIGHT, sorted(codes))
                self.assertAnswerEnds(terminal, "n")
                self.assertTerminalRestored(terminal)
                # The screen left behind on the normal screen has no colours either.
                terminal.wait_for_prompt()
                codes = driver.sgr_codes(terminal.screen_with_colours())
                self.assertEqual(bool(codes & (COLOURS | BRIGHT)), not value, sorted(codes))

    def test_a_terminal_that_cannot_place_the_cursor_shows_each_screen_before_its_wait(self):
        """Once, such a terminal stayed blank until a key was typed."""
        for term in ("dumb", "sprintova-unknown-terminal"):
            with self.subTest(term=term):
                terminal = self.start_program("plain-%s" % term[:4], term=term)
                terminal.wait_for_text(driver.TITLE_ROWS[22].strip())
                terminal.keys("Enter")
                terminal.wait_for_screen(lambda rows: MENU_BLOCK[0] in rows and "?" in rows,
                                         "the menu and its marker")
                self.assertAnswerEnds(terminal, "0")
                terminal.wait_for_prompt()
                history = terminal.tmux("capture-pane", "-p", "-J", "-S", "-200", "-t", "e2e")
                self.assertEqual(history.count(driver.TITLE_ROWS[3] + "\n"), 1, history)
                said = [line for line in history.split("\n") if line.startswith("sprintova:")]
                if term == "dumb":
                    self.assertEqual(said, [])
                else:
                    self.assertEqual(said, ["sprintova: TERM=%s has no terminfo entry here, so the "
                                            "screens come as plain text. Set TERM to the type of "
                                            "your terminal, such as xterm-256color." % term])


if __name__ == "__main__":
    driver.run_tests()
