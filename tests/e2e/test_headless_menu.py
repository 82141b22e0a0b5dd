"""The program through a pipe: title screen, menu, quit."""

import sys
import unittest

import headless

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova"

TITLE_ROWS = {
    3: "          Sprintova - Version 1.6",
    5: "  This program is intended to ESTIMATE certain performance numbers",
    7: "  60ft and 1/4 mile, or OR 1/8 and 1/4 mile times.",
    12: "  0-15, 0-30, 0-45, 0-60, 0-75, 0-90, 0-100, 0-110, 0-125, and 0-140 MPH times.",
    17: "  just cannot happen.",
    22: "  Hope you enjoy.......Press Any Key To Begin",
}

MENU = ["Please choose which inputs you would like to give", "", "1) 60 ft & 330 ft",
        "2) 60 ft & 1/8 mile", "3) 60 ft & 1/4 mile", "4) 1/8 & 1/4 mile", "", "0) Quit", ""]


class HeadlessMenu(unittest.TestCase):
    def test_title_then_menu_then_quit(self):
        status, screens = headless.run(PROGRAM, " 0\n")
        self.assertEqual(status, 0)
        self.assertEqual(len(screens), 2)
        title, menu = screens
        for row, text in TITLE_ROWS.items():
            self.assertEqual(title[row - 1], text, f"title row {row}")
        self.assertTrue(title[19].startswith("  permits.  Try e-mailing me at "))
        self.assertEqual(title[:2], ["", ""])
        self.assertEqual(menu[9:18], MENU)
        self.assertEqual(menu[18], "? 0")

    def test_number_outside_the_menu_draws_it_again_below_the_answer(self):
        status, screens = headless.run(PROGRAM, " 5\n0\n")
        self.assertEqual(status, 0)
        menu = screens[-1]
        # The block drawn again from row 20 passes row 24, and the line end
        # after the second answer scrolls once more: six rows up in all.
        self.assertEqual(menu[12], "? 5")
        self.assertEqual(menu[13:22], MENU)
        self.assertEqual(menu[22], "? 0")

    def test_input_that_ends_early_ends_the_program_normally(self):
        status, screens = headless.run(PROGRAM, " 1\n")
        self.assertEqual(status, 0)
        self.assertEqual(screens[-1][9], "Enter 60 ft time ?")

    def test_empty_input_writes_the_title_screen_and_ends(self):
        status, screens = headless.run(PROGRAM, "")
        self.assertEqual(status, 0)
        self.assertEqual(len(screens), 1)
        self.assertEqual(screens[0][2], TITLE_ROWS[3])


if __name__ == "__main__":
    unittest.main()
