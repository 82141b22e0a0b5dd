"""Suspending Sprintova with Ctrl+Z and resizing its terminal: the shell gets
the terminal back as it was, and the screen comes back from the model."""

import tmux_driver as driver
from tmux_driver import MENU_BLOCK, SprintovaTest


class SuspendAndResize(SprintovaTest):
    def test_suspend_and_resume_in_the_line_editor(self):
        terminal = self.terminal("suspend")
        terminal.start_from_shell(self.program)
        driver.wait_for_title(terminal)
        terminal.type(" ")
        driver.wait_for_menu(terminal)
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
        expected = [""] * 4 + MENU_BLOCK + ["? 13"] + MENU_BLOCK + ["?", ""]
        terminal.wait_for_screen(lambda rows: rows == expected, "the menu again below the answer")
        terminal.type("0")
        terminal.keys("Enter")
        self.assertEqual(terminal.record_end(), 0)
        self.assertTerminalRestored(terminal)

    def test_a_small_terminal_shows_a_notice_and_keys_still_work(self):
        terminal = self.terminal("resize")
        terminal.start(self.program)
        driver.wait_for_title(terminal)
        terminal.type(" ")
        driver.wait_for_menu(terminal)

        terminal.resize(60, 20)
        rows = terminal.wait_for_text("60 x 20")
        self.assertIn("80 x 25", "\n".join(rows))
        terminal.type("5")
        terminal.keys("Enter")
        terminal.type("4")  # typed ahead of the redrawn menu's marker
        terminal.resize(80, 25)
        expected = [""] * 4 + MENU_BLOCK + ["? 5"] + MENU_BLOCK + ["? 4", ""]
        terminal.wait_for_screen(lambda rows: rows == expected, "the whole screen back")
        self.assertEqual(terminal.cursor(), (True, 24, 4))

        terminal.resize(79, 25)
        terminal.wait_for_text("79 x 25")
        terminal.resize(80, 30)
        rows = terminal.wait_for_screen(lambda rows: rows[:25] == expected, "the screen at the top left")
        self.assertEqual(rows[25:], [""] * 5)

        terminal.keys("BSpace")
        terminal.type("0")
        terminal.keys("Enter")
        self.assertEqual(terminal.wait_for_exit(), 0)
        self.assertTerminalRestored(terminal)


if __name__ == "__main__":
    driver.run_tests()
