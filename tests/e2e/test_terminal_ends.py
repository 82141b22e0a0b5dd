"""Every way out of Sprintova hands the terminal back as it was found and
leaves the last screen on the normal screen, with the shell's prompt below."""

import os
import re
import signal

import tmux_driver as driver
from tmux_driver import MENU_BLOCK, SprintovaTest


def colour_codes(rows):
    """The SGR parameters that occur in `rows`, apart from resets and the
    light grey on black that tmux reports only where it begins."""
    return driver.sgr_codes(rows) - {"0", "39", "49", "37", "40"}


class Ends(SprintovaTest):
    def test_results_stay_on_the_normal_screen_after_no(self):
        terminal = self.start_program("stays")
        driver.answer_title(terminal)
        driver.run_to_results(terminal)
        terminal.type("n")
        shown = terminal.wait_for_row(24, "Again (Y/N)? n")
        shown_colours = colour_codes(terminal.screen_with_colours()[1:24])
        self.assertIn("96", shown_colours)
        terminal.keys("Enter")
        self.assertEqual(terminal.wait_for_exit(), 0)
        self.assertTerminalRestored(terminal)
        rows = terminal.wait_for_prompt()
        self.assertFalse(terminal.alternate_screen())
        # The program started on a cleared screen. The results stay, moved up
        # by one row as the answer's line end scrolled them, and the prompt
        # takes the row where the cursor stood.
        self.assertEqual(rows[0:23], shown[1:24])
        self.assertEqual(rows[23], driver.PROMPT.rstrip())
        self.assertEqual(colour_codes(terminal.screen_with_colours()[0:23]), shown_colours)

    def test_quit_at_the_menu_leaves_an_empty_screen(self):
        terminal = self.start_program("quit")
        driver.answer_title(terminal)
        self.assertAnswerEnds(terminal, "0")
        self.assertTerminalRestored(terminal)
        rows = terminal.wait_for_prompt()
        # The screen was cleared with the cursor on row 10: nine empty rows,
        # then the prompt where the cursor stood.
        self.assertEqual(rows[0:9], [""] * 9)
        self.assertEqual(rows[9], driver.PROMPT.rstrip())

    def test_signals_end_with_their_status_and_restore_the_terminal(self):
        cases = [
            (signal.SIGTERM, 128 + signal.SIGTERM),
            (signal.SIGHUP, 128 + signal.SIGHUP),
            (signal.SIGQUIT, 128 + signal.SIGQUIT),
            # Crashes die of their signal after the terminal is handed back
            # (or, in a sanitizer build, as the sanitizer reports a SIGSEGV).
            (signal.SIGABRT, 128 + signal.SIGABRT),
            (signal.SIGILL, 128 + signal.SIGILL),
            (signal.SIGSEGV, None),
        ]
        for number, status in cases:
            with self.subTest(signal=number.name):
                terminal = self.start_program("signal-%d" % number)
                driver.answer_title(terminal)
                terminal.type("42")
                terminal.wait_for_row(19, "? 42")
                os.kill(terminal.program_pid(), number)
                ended = terminal.wait_for_exit()
                self.assertTerminalRestored(terminal)
                rows = terminal.wait_for_prompt()
                self.assertFalse(terminal.alternate_screen())
                if status is None:  # a sanitizer's report may fill the screen
                    self.assertNotEqual(ended, 0)
                    continue
                self.assertEqual(ended, status)
                start = rows.index(MENU_BLOCK[0])
                self.assertEqual(rows[start:start + 9], MENU_BLOCK)
                self.assertEqual(rows[start + 9], "? 42")
                visible, _, _ = terminal.cursor()
                self.assertTrue(visible, "the cursor was left hidden")


    def test_the_cursor_takes_the_terminals_own_shape_again(self):
        """The end once left the cursor a steady block, the description's
        reset, rather than whatever the user's terminal shows by default."""
        ends = {
            "a break in insert mode": lambda terminal: self.assertBreakEnds(terminal),
            "quit in overwrite mode": lambda terminal: (
                terminal.keys("IC", "BSpace"), self.assertAnswerEnds(terminal, "0")),
            "SIGTERM in insert mode": lambda terminal: os.kill(terminal.program_pid(),
                                                               signal.SIGTERM),
        }
        for name, end in ends.items():
            with self.subTest(end=name):
                terminal = self.terminal("shape-end")
                recording = terminal.start_recording("shape.bytes")
                terminal.start(self.program)
                driver.answer_title(terminal)
                terminal.keys("IC")
                terminal.type("7")
                terminal.wait_for_row(19, "? 7")
                end(terminal)
                terminal.wait_for_exit()
                terminal.wait_for_prompt()
                with open(recording, "rb") as handle:
                    shapes = re.findall(rb"\x1b\[([0-9]*) q", handle.read())
                self.assertIn(b"1", shapes)  # the insert mode's block was shown
                self.assertEqual(shapes[-1], b"0", shapes)


if __name__ == "__main__":
    driver.run_tests()
