"""The habits of a command: --help and --version answer and end, any other
argument is refused with status 2, and no argument runs the program as
before."""

import os
import subprocess
import sys
import unittest

import headless

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova"
VERSION = sys.argv.pop(1) if len(sys.argv) > 1 else None  # the build's project version
TIMEOUT = 15.0


def run(*arguments, redirections=""):
    """(status, standard output, standard error) of the program with
    `arguments`, run by bash with `redirections`."""
    command = '"$0" "$@" ' + redirections
    done = subprocess.run(["bash", "-c", command, PROGRAM] + list(arguments), input=b"",
                          capture_output=True, timeout=TIMEOUT)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


class CommandLine(unittest.TestCase):
    def test_help_says_what_the_program_is_its_keys_its_pipe_and_its_manual(self):
        for option in ("--help", "-h"):
            with self.subTest(option=option):
                status, output, errors = run(option)
                self.assertEqual((status, errors), (0, ""))
                self.assertTrue(output.startswith("Usage: sprintova [--help | --version]\n"))
                for said in ("drag-strip run", "Ctrl+Left", "Esc (erase the line)", "Ctrl+C",
                             "Headless", "| sprintova", "NO_COLOR", "Exit status",
                             "man sprintova"):
                    self.assertIn(said, output)
                self.assertTrue(all(len(line) <= 80 for line in output.split("\n")))

    def test_version_is_the_builds_own(self):
        self.assertIsNotNone(VERSION, "the test needs the project's version")
        self.assertEqual(run("--version"), (0, "sprintova %s\n" % VERSION, ""))

    def test_the_first_of_help_and_version_says_what_to_answer(self):
        help_text = run("--help")[1]
        for arguments, answer in ((["--help", "--version"], help_text),
                                  (["--version", "-h"], "sprintova %s\n" % VERSION)):
            with self.subTest(arguments=arguments):
                self.assertEqual(run(*arguments), (0, answer, ""))

    def test_any_other_argument_is_refused_by_name(self):
        """Once, every argument just started the full screen, with status 0."""
        cases = [
            (["--bogus"], "unknown option '--bogus'"),
            (["-x"], "unknown option '-x'"),
            (["menu"], "unexpected argument 'menu'"),
            ([""], "unexpected argument ''"),
            (["-"], "unexpected argument '-'"),
            (["--"], "unknown option '--'"),
            (["--help", "extra"], "unexpected argument 'extra'"),
            (["--version", "--bogus"], "unknown option '--bogus'"),
            (["--help=yes"], "unknown option '--help=yes'"),
            (["a\x1b[2Jb"], "unexpected argument 'a\\x1b[2Jb'"),  # no escape reaches the terminal
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(run(*arguments), (
                    2, "", "sprintova: %s\nsprintova: try --help for the usage\n" % message))

    def test_an_answer_that_cannot_be_written_is_a_failure(self):
        for option in ("--help", "--version"):
            for redirections, reason in ((">/dev/full", "No space left on device"),
                                         (">&-", "Bad file descriptor")):
                with self.subTest(option=option, redirections=redirections):
                    self.assertEqual(run(option, redirections=redirections), (
                        2, "", "sprintova: (standard output): %s\n" % reason))

    def test_a_reader_that_has_gone_ends_the_answer_quietly(self):
        """With the broken pipe's signal ignored, the write fails with EPIPE;
        that is no failure, as at the end of the screens' pipe."""
        for option in ("--help", "--version"):
            with self.subTest(option=option):
                reader, writer = os.pipe()
                os.close(reader)
                try:
                    done = subprocess.run([PROGRAM, option], stdout=writer, stderr=subprocess.PIPE,
                                          timeout=TIMEOUT, restore_signals=False)
                finally:
                    os.close(writer)
                self.assertEqual((done.returncode, done.stderr), (0, b""))

    def test_no_argument_runs_the_program(self):
        status, screens = headless.run(PROGRAM, " 0\n")
        self.assertEqual(status, 0)
        self.assertEqual(len(screens), 2)  # the title and the menu; the end leaves a blank screen
        self.assertEqual(screens[0][21], "  Hope you enjoy.......Press Any Key To Begin")


if __name__ == "__main__":
    unittest.main()
