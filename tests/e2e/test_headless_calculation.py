"""One calculation through a pipe: the results screen of 60 ft in 1.50 s and
1/4 mile in 10.00 s, and a refused pair."""

import sys
import unittest

import headless

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova"
M = " " * 12

# The results screen after "n": moved up one row by the line end of the answer.
REPORT_AFTER_NO = [
    "",
    "Here are my ESTIMATES:",
    "",
    "",
    M + "-" * 53,
    M + ": Distance :  Calc Time :   Instant MPH  : Trap MPH :",
    M + "-" * 53,
    M + ":   60 ft  :     1.50   :      45.7      :          :",
    M + ":  330 ft  :     4.16   :      87.0      :          :",
    M + ":  1/8 mi  :     6.42   :     110.4      :   109.3  :",
    M + ": 1000 ft  :     8.36   :     126.8      :          :",
    M + ":  1/4 mi  :    10.00   :     138.9      :   138.2  :",
    M + "-" * 54,
    "",
    "  " + "-" * 75,
    "  : 0-15 : 0-30 : 0-45 : 0-60 : 0-75 : 0-90 : 0-100 : 0-110 : 0-125 : 0-140 :",
    "  " + "-" * 75,
    "  : 0.37 : 0.85 : 1.47 : 2.25 :  3.2 :  4.4 :  5.3  :  6.4  :  8.1  :  0.0  :",
    "  " + "-" * 75,
    "",
    M + "G-Force at 60 MPH = 0.80     1/4 to 1/8 Ratio = 1.56",
    "",
    "Again (Y/N)? n",
    "",
    "",
]


class HeadlessCalculation(unittest.TestCase):
    def test_worked_example_leaves_the_report_moved_up_one_row(self):
        status, screens = headless.run(PROGRAM, " 3\n1.50\n10.00\nn\n")
        self.assertEqual(status, 0)
        self.assertEqual(screens[-1], REPORT_AFTER_NO)
        entry, calculating = screens[2], screens[3]
        self.assertEqual(entry[9:12], ["Enter 60 ft time ? 1.50", "", "Enter 1/4 mile time ? 10.00"])
        self.assertEqual(calculating[9], "Calculating...")

    def test_carriage_return_line_feed_is_one_enter(self):
        status, screens = headless.run(PROGRAM, " 3\r\n1.50\r\n10.00\r\nn\r\n")
        self.assertEqual(status, 0)
        self.assertEqual(screens[-1], REPORT_AFTER_NO)

    def test_implausible_pair_is_refused_and_leads_back_to_the_menu(self):
        status, screens = headless.run(PROGRAM, " 4\n10\n12\nk0\n")
        self.assertEqual(status, 0)
        refused = screens[3]
        self.assertEqual(refused[9:12], ["Values NOT within reasonable range for calculation...", "",
                                         "Press Any Key To Try Again"])
        self.assertEqual(screens[4][9], "Please choose which inputs you would like to give")

    def test_pair_the_fit_cannot_use_is_refused_too(self):
        status, screens = headless.run(PROGRAM, " 1\n1.5\n0\nk0\n")
        self.assertEqual(status, 0)
        self.assertEqual(screens[3][9], "Values NOT within reasonable range for calculation...")


if __name__ == "__main__":
    unittest.main()
