"""Suspending Sprintova with Ctrl+Z and resizing its terminal: the shell gets
the terminal back as it was, and the screen comes back from the model."""

import tmux_driver as driver
from tmux_driver import MENU_BLOCK, SprintovaTest


class SuspendAndResize(SprintovaTest):
    def test_suspend_and_resume_in_the_line_editor(self):
        terminal = self.terminal("suspend")
        terminal.start_from_shell(self.program)
        driver.answer_title(terminal)
        terminal.type("12")
        terminal.keys("Left")
        terminal.wait_until(lambda: terminal.cursor() == (True, 19, 4), "the edit cursor on the 2")

        terminal.keys("C-z")
        terminal.wait_for_text("Stopped")
        terminal.wait_for_prompt()
        self.assertFalse(terminal.alternate_screen())
        terminal.shell("stty -g > %s" % terminal.path("stty.stopped"))
        self.assertEqual(terminal.wait_for_file("stty.stopped"), terminal.file_text("stty.before"),
                         "the shell got a changed terminal")

        terminal.shell("fg")
        rows = terminal.wait_for_screen(lambda rows: rows[18] == "? 12" and terminal.alternate_screen(),
                                        "the screen drawn again")
        self.assertEqual(rows[9:18], MENU_BLOCK)
        self.assertEqual(terminal.cursor(), (True, 19, 4))
        # The line editor goes on where it stood: overwrite at the 2.
        terminal.type("3")
        terminal.wait_for_row(19, "? 13")
        terminal.keys("Enter")
        expected = driver.menu_below_answer("13")
        terminal.wait_for_screen(lambda rows: rows == expected, "the menu again below the answer")
        terminal.answer("0")
        self.assertEqual(terminal.record_end(), 0)
        self.assertTerminalRestored(terminal)

    def test_a_small_terminal_shows_a_notice_and_keys_still_work(self):
        terminal = self.start_program("resize")
        driver.answer_title(terminal)

        terminal.resize(60, 20)
        rows = terminal.wait_for_text("60 x 20")
        self.assertIn("80 x 25", "\n".join(rows))
        terminal.answer("5")
        terminal.type("4")  # typed ahead of the redrawn menu's marker
        terminal.resize(80, 25)
        expected = driver.menu_below_answer("5", marker="? 4")
        terminal.wait_for_screen(lambda rows: rows == expected, "the whole screen back")
        self.assertEqual(terminal.cursor(), (True, 24, 4))

        terminal.resize(79, 25)
        terminal.wait_for_text("79 x 25")
        terminal.resize(80, 30)
        rows = terminal.wait_for_screen(lambda rows: rows[:25] == expected, "the screen at the top left")
        self.assertEqual(rows[25:], [""] * 5)

        terminal.keys("BSpace")
        self.assertAnswerEnds(terminal, "0")
        self.assertTerminalRestored(terminal)


if __name__ == "__main__":
    driver.run_tests()
