"""How sprintova-slips ends, on the built program: a signal in the middle of
a run, a reader that goes away, standard descriptors closed at start, and
help or a version that cannot be written."""

import fcntl
import os
import pty
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest
import xml.etree.ElementTree as ElementTree

import slips_world

PROGRAM = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova-slips")

SHORT_LOG = slips_world.passes(30)


def run(args, stdin=SHORT_LOG, **kwargs):
    done = subprocess.run([PROGRAM] + args, input=stdin.encode(), capture_output=True, timeout=120,
                          **kwargs)
    return done.returncode, done.stdout, done.stderr.decode()


def wait_for(condition, what):
    """Polls for a state of the run, not for a time: the run is long enough
    to be caught in it on any machine."""
    deadline = time.monotonic() + 120
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("never saw " + what)
        time.sleep(0.01)


def unread_in_pipe(stream):
    """The bytes written to a pipe that its reader has not read yet."""
    unread = fcntl.ioctl(stream.fileno(), termios.FIONREAD, b"\0\0\0\0")
    return struct.unpack("i", unread)[0]


class Signals(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="sprintova-signals-")
        cls.log = os.path.join(cls.folder, "log.csv")
        with open(cls.log, "w") as handle:
            handle.write(slips_world.passes(60000))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.fresh()

    def fresh(self):
        """A folder of its own, with an old answer in it."""
        self.work = tempfile.mkdtemp(dir=self.folder)
        self.target = os.path.join(self.work, "answer.csv")
        self.pictures = os.path.join(self.work, "pictures")
        with open(self.target, "w") as handle:
            handle.write("the old answer\n")

    def started(self, extra=(), **kwargs):
        """The program on the long log, caught once its answer and some
        pictures are under way."""
        program = subprocess.Popen([PROGRAM, "-j", "2", "-o", self.target, "--plot", self.pictures,
                                    *extra, self.log], stdout=subprocess.DEVNULL, **kwargs)
        wait_for(lambda: os.path.isdir(self.pictures) and len(os.listdir(self.pictures)) > 4 and
                 slips_world.temporary_files(self.work), "the run under way")
        return program

    def assert_nothing_half_done(self):
        with open(self.target) as handle:
            self.assertEqual(handle.read(), "the old answer\n")
        self.assertEqual(slips_world.temporary_files(self.work), [])
        for name in os.listdir(self.pictures):
            ElementTree.parse(os.path.join(self.pictures, name))  # each whole

    def test_a_signal_removes_what_the_run_was_writing_and_ends_it_by_that_signal(self):
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                self.fresh()
                program = self.started(stderr=subprocess.DEVNULL)
                program.send_signal(number)
                self.assertEqual(program.wait(timeout=120), -number)
                self.assert_nothing_half_done()


    def test_a_signal_mid_run_leaves_a_log_that_is_its_own_answer_whole(self):
        # -o naming the log itself, in a folder that takes new files: the
        # answer is made beside it, and a signal leaves the log as it was.
        for number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=number.name):
                self.fresh()
                log = os.path.join(self.work, "log.csv")
                shutil.copyfile(self.log, log)
                program = subprocess.Popen([PROGRAM, "-j", "2", "-o", log, log],
                                           stderr=subprocess.DEVNULL)
                wait_for(lambda: any(os.path.getsize(path) > 100000
                                     for path in slips_world.temporary_files(self.work)),
                         "the answer under way")
                program.send_signal(number)
                self.assertEqual(program.wait(timeout=120), -number)
                with open(log, "rb") as mine, open(self.log, "rb") as original:
                    self.assertEqual(mine.read(), original.read())
                self.assertEqual(slips_world.temporary_files(self.work), [])

    def test_a_kill_leaves_the_old_answer_whole(self):
        program = self.started(stderr=subprocess.DEVNULL)
        program.kill()
        program.wait(timeout=120)
        with open(self.target) as handle:
            self.assertEqual(handle.read(), "the old answer\n")

    def test_an_answer_written_in_place_is_cut_back_to_what_the_file_held(self):
        """Python's "ab" moves to the end of the file; the shell's `>>` opens
        with O_APPEND alone and stands at 0, where a cut back to the
        descriptor's offset once wiped what the file held."""
        for way in ("ab", ">>"):
            with self.subTest(way=way):
                self.fresh()
                out = os.open(self.target, os.O_WRONLY | os.O_APPEND)
                if way == "ab":
                    os.lseek(out, 0, os.SEEK_END)
                program = subprocess.Popen([PROGRAM, "-j", "2", self.log], stdout=out,
                                           stderr=subprocess.DEVNULL)
                os.close(out)
                wait_for(lambda: os.path.getsize(self.target) > 100000, "the answer under way")
                program.send_signal(signal.SIGTERM)
                self.assertEqual(program.wait(timeout=120), -signal.SIGTERM)
                with open(self.target) as handle:
                    self.assertEqual(handle.read(), "the old answer\n")

    def test_a_signal_ignored_at_start_stays_ignored(self):
        """Under nohup, or as a script's background job with SIGINT ignored,
        the run once died on the signal with no answer. The signal comes once
        the program has read part of its log, so after it has set up its
        handlers."""
        log = slips_world.passes(200).encode()
        for number in (signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=number.name):
                self.fresh()
                program = subprocess.Popen(
                    [PROGRAM, "-o", self.target, "-"], stdin=subprocess.PIPE,
                    stderr=subprocess.DEVNULL, restore_signals=False,
                    preexec_fn=lambda: signal.signal(number, signal.SIG_IGN))
                program.stdin.write(log[:4096])
                program.stdin.flush()
                wait_for(lambda: unread_in_pipe(program.stdin) == 0, "the log's start read")
                program.send_signal(number)
                program.stdin.write(log[4096:])
                program.stdin.close()
                self.assertEqual(program.wait(timeout=120), 0)
                with open(self.target, "rb") as handle:
                    self.assertEqual(handle.read().count(b"\n"), 201)

    def test_a_failed_answer_on_standard_output_keeps_what_the_file_held_past_it(self):
        # Standard output a file opened to read and write, at its start and
        # after a first part, or to append to; the answer stopped by the
        # file size limit, or by SIGTERM. The file keeps its length and
        # whatever lay past what the answer reached.
        old = bytes(range(256)) * 1200  # 300 KiB
        limit = 200 * 1024

        def size_limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        for mode, offset in (("r+b", 0), ("r+b", 50000), ("ab", len(old))):
            for ending in ("limit", "signal"):
                with self.subTest(mode=mode, offset=offset, ending=ending):
                    self.fresh()
                    with open(self.target, "wb") as handle:
                        handle.write(old)
                    with open(self.target, mode) as out:
                        out.seek(offset)
                        if ending == "limit":
                            status = subprocess.run(
                                [PROGRAM, "-j", "2", self.log], stdout=out,
                                stderr=subprocess.DEVNULL, preexec_fn=size_limited,
                                timeout=120).returncode
                            self.assertEqual(status, 2)
                            reached = limit
                        else:
                            program = subprocess.Popen([PROGRAM, "-j", "2", self.log], stdout=out,
                                                       stderr=subprocess.DEVNULL)
                            wait_for(lambda: os.path.getsize(self.target) > len(old) + 100000,
                                     "the answer under way")
                            program.send_signal(signal.SIGTERM)
                            self.assertEqual(program.wait(timeout=120), -signal.SIGTERM)
                            reached = len(old)
                    with open(self.target, "rb") as handle:
                        now = handle.read()
                    self.assertEqual(len(now), len(old))
                    kept_from = offset if mode == "ab" else max(offset, reached)
                    self.assertEqual(now[:offset], old[:offset])
                    self.assertEqual(now[kept_from:], old[kept_from:])

    def test_the_meter_is_erased_on_a_terminal_in_its_own_way(self):
        # With escape codes, or with blanks where the terminal takes none.
        for term, erased in (("xterm", rb"\r\x1b\[K$"), ("dumb", rb"\r +\r$")):
            with self.subTest(term=term):
                self.fresh()
                controller, terminal = pty.openpty()
                program = self.started(stderr=terminal, env=dict(os.environ, TERM=term))
                os.close(terminal)
                seen = b""
                while b"rows/s" not in seen:
                    ready, _, _ = select.select([controller], [], [], 120)
                    self.assertTrue(ready, "the meter never showed")
                    seen += os.read(controller, 4096)
                program.send_signal(signal.SIGINT)
                self.assertEqual(program.wait(timeout=120), -signal.SIGINT)
                seen = slips_world.read_terminal(controller, seen)
                os.close(controller)
                self.assertRegex(seen, erased)
                if term == "dumb":
                    self.assertNotIn(b"\x1b", seen)
                self.assert_nothing_half_done()


class ClosedPipe(unittest.TestCase):
    def test_a_reader_that_goes_away_ends_the_run_quietly_and_soon(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "log.csv")
            with open(log, "w") as handle:
                handle.write(slips_world.passes(20000))
            pictures = os.path.join(folder, "pictures")
            program = subprocess.Popen([PROGRAM, "-j", "2", "--plot", pictures, log],
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            # The first line, and then no more, as `head -1` reads.
            self.assertTrue(program.stdout.readline().startswith(b"date,track,"))
            program.stdout.close()
            err = slips_world.own_messages(program.stderr.read())
            program.stderr.close()
            self.assertEqual(program.wait(timeout=120), 0)
            self.assertEqual(err, b"")
            # The workers stopped once the reader had gone: far from every
            # row got its picture.
            self.assertLess(len(os.listdir(pictures)), 10000)


class Descriptors(unittest.TestCase):
    def test_standard_output_closed_at_start_is_an_error_and_takes_no_file(self):
        # Long enough that the answer would be written while pictures are:
        # into one of them, had a picture's file taken descriptor 1.
        with tempfile.TemporaryDirectory() as folder:
            status, _, err = run(["-j", "2", "--plot", folder], slips_world.passes(1000),
                                 preexec_fn=lambda: os.close(1))
            self.assertEqual(status, 2)
            self.assertEqual(slips_world.own_messages(err),
                             "sprintova-slips: (standard output): Bad file descriptor\n")
            for name in os.listdir(folder):
                ElementTree.parse(os.path.join(folder, name))

    def test_standard_error_closed_at_start_loses_the_messages_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as folder:
            done = subprocess.run([PROGRAM, "--plot", folder], input=SHORT_LOG.encode(),
                                  stdout=subprocess.PIPE, preexec_fn=lambda: os.close(2))
            self.assertEqual(done.returncode, 0)
            self.assertEqual(done.stdout, run([])[1])
            for name in os.listdir(folder):
                ElementTree.parse(os.path.join(folder, name))

    def test_help_and_version_that_cannot_be_written_are_errors(self):
        for option in ("--help", "--version"):
            with self.subTest(option=option), open("/dev/full", "wb") as full:
                done = subprocess.run([PROGRAM, option], stdout=full, stderr=subprocess.PIPE)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr,
                                 b"sprintova-slips: (standard output): No space left on device\n")
            with self.subTest(option=option, closed=True):
                status, _, err = run([option], preexec_fn=lambda: os.close(1))
                self.assertEqual(status, 2)
                self.assertIn("Bad file descriptor", err)


if __name__ == "__main__":
    unittest.main()
