"""The program through pipes, as a script drives it: how it waits and how it
ends when the other side stops."""

import signal
import subprocess
import sys
import time
import unittest

import process_counts

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova"
TIMEOUT = 15.0
IDLE_COUNT_SECONDS = 1.0


def wait_until(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


class HeadlessEnds(unittest.TestCase):
    def test_waiting_on_an_open_pipe_wakes_up_not_once_and_a_break_ends_it(self):
        program = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        self.addCleanup(program.kill)
        wait_until(lambda: process_counts.state(program.pid) == "S", "the wait at the title")
        before = process_counts.context_switches(program.pid)
        time.sleep(IDLE_COUNT_SECONDS)  # the counted interval, not a synchronisation
        self.assertEqual(process_counts.context_switches(program.pid) - before, 0)

        program.send_signal(signal.SIGINT)
        output, errors = program.communicate(timeout=TIMEOUT)  # closes the keys: the final wait ends
        self.assertEqual(program.returncode, 0)
        self.assertEqual(errors, b"")
        rows = output.decode("latin-1").split("\n")
        self.assertIn("Hit any key to return to system", rows)
        self.assertTrue(any(row.endswith("*Break*") for row in rows), rows)


if __name__ == "__main__":
    unittest.main()
