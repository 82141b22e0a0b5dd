"""What Sprintova costs a terminal: the bytes it writes for one typed
character and for the whole results screen, and the CPU it uses while it
waits. tmux copies everything the program writes to a file, so the counts
are of the bytes that really reach the terminal."""

import time

import tmux_driver as driver
from tmux_driver import SprintovaTest

TYPED_CHARACTER_BUDGET = 16
RESULTS_SCREEN_BUDGET = 3000
IDLE_SECONDS = 5.0
IDLE_CPU_BUDGET = 0.05
IDLE_COUNT_SECONDS = 2.0


class Costs(SprintovaTest):
    def test_bytes_for_a_typed_character_and_for_the_results_screen(self):
        for term in ("xterm-256color", "xterm", "vt100"):
            with self.subTest(term=term):
                self.measure_traffic(term)

    def measure_traffic(self, term):
        terminal = self.start_program("traffic-%s" % term[:5], term=term)
        driver.answer_title(terminal)
        terminal.type("3")
        terminal.wait_for_row(19, "? 3")
        recording = terminal.start_recording("traffic.bytes")
        quiet = terminal.settled_size(recording)

        terminal.type("1")
        terminal.wait_for_row(19, "? 31")
        after_character = terminal.settled_size(recording)
        character = after_character - quiet
        print("\n%s: bytes written for one typed character: %d" % (term, character))
        self.assertGreater(character, 0)
        self.assertLessEqual(character, TYPED_CHARACTER_BUDGET)

        terminal.keys("BSpace")
        terminal.wait_for_row(19, "? 3")
        driver.type_the_times(terminal)
        terminal.wait_for_row(12, "Enter 1/4 mile time ? 10.00")
        before_results = terminal.settled_size(recording)
        terminal.keys("Enter")
        terminal.wait_for_row(24, "Again (Y/N)?")
        results = terminal.settled_size(recording) - before_results
        terminal.stop_recording()
        print("%s: bytes written for the results screen: %d" % (term, results))
        self.assertGreater(results, 0)
        self.assertLessEqual(results, RESULTS_SCREEN_BUDGET)

        self.assertAnswerEnds(terminal, "n")

    def test_the_cursor_shape_follows_the_insert_mode_and_the_bell_rings(self):
        terminal = self.terminal("shape")
        recording = terminal.start_recording("shape.bytes")
        terminal.start(self.program)
        driver.answer_title(terminal)
        terminal.keys("IC")
        terminal.type("7")
        terminal.wait_for_row(19, "? 7")
        terminal.keys("Up")  # not a key of the line editor: the bell
        terminal.wait_until(lambda: b"\x07" in open(recording, "rb").read(), "the bell")
        self.assertBreakEnds(terminal)
        terminal.wait_for_prompt()
        with open(recording, "rb") as handle:
            written = handle.read()
        # An underline in overwrite mode, a block in insert mode, and the
        # terminal's own shape back at the end.
        overwrite = written.find(b"\x1b[3 q")
        insert = written.find(b"\x1b[1 q")
        reset = written.rfind(b"\x1b[2 q")
        self.assertTrue(0 <= overwrite < insert < reset, (overwrite, insert, reset))

    def test_waiting_at_the_title_uses_no_measurable_cpu(self):
        terminal = self.start_program("idle")
        pid = terminal.program_pid()
        driver.wait_for_title(terminal)
        before = terminal.cpu_seconds(pid)
        time.sleep(IDLE_SECONDS)  # the measured interval, not a synchronisation
        used = terminal.cpu_seconds(pid) - before
        print("\nCPU seconds used in %.0f s at the title: %.3f" % (IDLE_SECONDS, used))
        self.assertLess(used, IDLE_CPU_BUDGET)
        driver.answer_title(terminal, "x")
        self.assertAnswerEnds(terminal, "0")


    def test_an_idle_program_wakes_up_not_once(self):
        """A wait for a key used to wake five times a second to look for a
        break; now only a key, a break or a signal ends it."""
        terminal = self.start_program("quiet")
        pid = terminal.program_pid()
        driver.wait_for_title(terminal)
        for place in ("the title", "the line editor"):
            if place == "the line editor":
                driver.answer_title(terminal, "x")
                terminal.type("3")
                terminal.wait_for_row(19, "? 3")
                terminal.wait_until(lambda: terminal.cursor() == (True, 19, 4), "the cursor after 3")
            before = terminal.context_switches(pid)
            time.sleep(IDLE_COUNT_SECONDS)  # the counted interval, not a synchronisation
            woken = terminal.context_switches(pid) - before
            print("\nwake-ups in %.0f s at %s: %d" % (IDLE_COUNT_SECONDS, place, woken))
            self.assertEqual(woken, 0, place)
        self.assertBreakEnds(terminal)


if __name__ == "__main__":
    driver.run_tests()
