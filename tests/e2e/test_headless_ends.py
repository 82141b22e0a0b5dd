"""The program through pipes, as a script drives it: how it waits and how it
ends when the other side stops."""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import process_counts
import slips_world

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova"
TIMEOUT = 15.0
IDLE_COUNT_SECONDS = 1.0


def wait_until(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


KEYS = b" 3\n1.50\n10.00\nn\n"


def closed_pipe():
    """The write end of a pipe whose read end is closed: nobody reads."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    return write_end


class HeadlessEnds(unittest.TestCase):
    def test_output_that_nobody_reads_ends_the_program_quietly(self):
        """A closed pipe once killed the program with SIGPIPE (status 141)."""
        output = closed_pipe()
        done = subprocess.run([PROGRAM], input=KEYS, stdout=output, stderr=subprocess.PIPE,
                              timeout=TIMEOUT)
        os.close(output)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stderr, b"")

    def test_output_that_nobody_reads_ends_the_program_at_once(self):
        """The end comes at the next wait, not when the keys run out: these
        never do."""
        output = closed_pipe()
        program = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=output,
                                   stderr=subprocess.PIPE)
        self.addCleanup(program.kill)
        os.close(output)
        program.stdin.write(b" ")  # leaves the title, whose screen cannot be written
        program.stdin.flush()
        self.assertEqual(program.wait(timeout=TIMEOUT), 0)
        self.assertEqual(program.stderr.read(), b"")
        program.stdin.close()

    def test_a_reader_that_stops_early(self):
        pipeline = """printf ' 3\\n1.50\\n10.00\\nn\\n' | "$0" | head -c 10; echo "${PIPESTATUS[1]}" >&2"""
        done = subprocess.run(["bash", "-c", pipeline, PROGRAM], capture_output=True,
                              timeout=TIMEOUT)
        self.assertEqual(done.stdout, b"\n\n" + b" " * 8)  # the title's empty rows, then its indent
        self.assertEqual(done.stderr, b"0\n")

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


def run_in_shell(redirections, keys=KEYS):
    """The program run by bash with `redirections` on its command line:
    (status, standard output, standard error)."""
    done = subprocess.run(["bash", "-c", '"$0" ' + redirections, PROGRAM], input=keys,
                          capture_output=True, timeout=TIMEOUT)
    return done.returncode, done.stdout, done.stderr


class ClosedAndFailingDescriptors(unittest.TestCase):
    """Descriptors a script may hand the program closed, or one whose writes
    fail: a closed one is /dev/null from the start, so that the wake pipe
    never takes the keyboard's number; screens that cannot be written are a
    failure, said on standard error, except for a reader gone away."""

    def test_a_closed_keyboard_is_the_end_of_the_keys(self):
        """Once, the wake pipe took descriptor 0 and the program waited on it
        for ever."""
        status, output, errors = run_in_shell("<&-")
        self.assertEqual(status, 0)
        self.assertEqual(errors, b"")
        screens = output.decode("latin-1").split("\f\n")
        self.assertEqual(len(screens), 2, screens)  # the title, left as it stood
        self.assertIn("Press Any Key To Begin", screens[0])

    def test_screens_that_cannot_be_written_are_a_failure_said_once(self):
        """Once, every screen was lost and the program ended with status 0
        and no word."""
        cases = [
            (">/dev/full", "sprintova: cannot write the screens: No space left on device\n"),
            (">&-", "sprintova: cannot write the screens: standard output is closed\n"),
            ("2>&- >&-", None),  # the message has nowhere to go; the status still tells
        ]
        for redirections, message in cases:
            with self.subTest(redirections=redirections):
                status, _, errors = run_in_shell(redirections)
                self.assertEqual(status, 1)
                if message is not None:
                    self.assertEqual(errors.decode(), message)

    def test_a_closed_standard_error_changes_nothing_else(self):
        expected = subprocess.run([PROGRAM], input=KEYS, capture_output=True, timeout=TIMEOUT)
        status, output, errors = run_in_shell("2>&-")
        self.assertEqual(status, 0)
        self.assertEqual(output, expected.stdout)
        self.assertEqual(errors, b"")


class StackLimits(unittest.TestCase):
    @unittest.skipIf(slips_world.sanitized(PROGRAM), "the sanitizers need stacks of their own")
    def test_a_stack_too_small_is_refused_and_a_small_soft_limit_raised(self):
        # (soft, hard) in KiB, and whether the program runs: where only
        # the soft limit is small it is raised; below 16 KiB the dynamic
        # loader itself, before the program, runs out of stack.
        expected = subprocess.run([PROGRAM], input=KEYS, capture_output=True, timeout=TIMEOUT)
        for soft, hard, runs in ((32, 32, False), (64, 64, False), (200, 200, False),
                                 (32, None, True), (256, 256, True)):
            with self.subTest(soft=soft, hard=hard):
                limit = (soft << 10, resource.RLIM_INFINITY if hard is None else hard << 10)
                done = subprocess.run(
                    [PROGRAM], input=KEYS, capture_output=True, timeout=TIMEOUT,
                    preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_STACK, limit))
                if runs:
                    self.assertEqual((done.returncode, done.stdout), (0, expected.stdout))
                else:
                    self.assertEqual((done.returncode, done.stdout), (1, b""))
                    self.assertEqual(done.stderr.decode(),
                                     "sprintova: the stack limit of %d KiB is below the 256 KiB "
                                     "the program needs\n" % soft)



class StatusesAndOutsideText(unittest.TestCase):
    """No failure ends as a success, and nothing from outside reaches the
    terminal with a control character in it."""

    def test_statuses_at_a_size_limit_a_reader_gone_and_an_unreadable_input(self):
        """Once, a size limit killed the program by SIGXFSZ (153) with no word,
        `--help | true` ended 141, and `< /tmp` ended 0 as if the keys had run
        out. The signals SIGPIPE and SIGXFSZ are left as a shell leaves them."""
        cases = [
            ('ulimit -f 1; "$0" >screens', 1,
             "sprintova: cannot write the screens: File too large\n"),
            ('ulimit -f 0; "$0" --help >help', 2,
             "sprintova: (standard output): File too large\n"),
            ('"$0" --help | true; exit ${PIPESTATUS[0]}', 0, ""),
            ('"$0" </', 1, "sprintova: cannot read the keys: Is a directory\n"),
        ]
        for command, status, message in cases:
            with self.subTest(command=command), tempfile.TemporaryDirectory() as folder:
                done = subprocess.run(["bash", "-c", command, PROGRAM], input=KEYS, cwd=folder,
                                      capture_output=True, timeout=TIMEOUT,
                                      restore_signals=True)
                self.assertEqual((done.returncode, done.stderr.decode()), (status, message))

    def test_headless_screens_are_utf8_with_the_glyphs_the_screen_shows(self):
        """Typed control bytes and bytes 0x80..0xff were once echoed raw, so
        the output was not UTF-8 and a terminal reading it took them as its
        own controls."""
        keys = b" 3\nAB\x9b\x0f\x7fCD\xff\n"
        done = subprocess.run([PROGRAM], input=keys, capture_output=True, timeout=TIMEOUT)
        self.assertEqual(done.returncode, 0)
        text = done.stdout.decode("utf-8")  # fails on any byte that is not UTF-8
        self.assertEqual(set(c for c in text if ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f),
                         {"\n", "\f"})
        self.assertIn("? AB\u00a2\u263c\u2302CD\u00a0\n", text)  # as code page 437 draws them

    def test_a_terminal_type_is_named_by_the_rule_for_outside_text(self):
        """TERM reached the terminal raw in the notice that names it."""
        controller, terminal = os.openpty()
        try:
            environment = dict(os.environ, TERM="x\x1b]2;T\x07\u202e")
            program = subprocess.Popen([PROGRAM], stdin=terminal, stdout=terminal,
                                       stderr=subprocess.PIPE, env=environment)
            os.write(controller, b" \n0\n")
            _, said = program.communicate(timeout=TIMEOUT)
        finally:
            os.close(terminal)
            os.close(controller)
        self.assertEqual(said.decode().split(",")[0],
                         "sprintova: TERM=x\\x1b]2;T\\x07\\u202e has no terminfo entry here")


if __name__ == "__main__":
    unittest.main()
