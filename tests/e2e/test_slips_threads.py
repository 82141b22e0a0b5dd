"""sprintova-slips over many threads: a few thousand rows drawn on several
threads give the answer that one thread gives, and a limit on threads,
memory or stack leaves the program with fewer threads, never an abort or a
file behind. The test command also runs this file on the program built
with ThreadSanitizer, whose report of a race ends the run with a status of
its own."""

import os
import resource
import subprocess
import sys
import tempfile
import unittest

import slips_world

PROGRAM = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova-slips")


def run(args, log, program=PROGRAM, **kwargs):
    done = subprocess.run([program] + args, input=log.encode(), capture_output=True, timeout=600,
                          **kwargs)
    return done.returncode, done.stdout, done.stderr.decode()


class ManyThreads(unittest.TestCase):
    def test_pictures_of_thousands_of_rows_drawn_on_several_threads(self):
        log = slips_world.passes(2000)
        with tempfile.TemporaryDirectory() as folder:
            status, answer, err = run(["-j", "8", "--plot", folder], log)
            self.assertEqual(status, 0, err[-3000:])
            names = os.listdir(folder)
            self.assertEqual(len([name for name in names if name.startswith("row-")]), 2000)
            self.assertIn("summary.svg", names)
            self.assertEqual(slips_world.temporary_files(folder), [])
        self.assertEqual((status, answer), run(["-j", "8"], log)[:2])  # as without pictures


def as_nobody_with_threads(threads):
    """Where the test is root: the program as a user with no other process,
    allowed `threads` in all (itself included), since root's own are not
    limited. Elsewhere: the user's limit lowered below what it runs
    already, so that no thread at all can be started."""
    def limit():
        if slips_world.is_root():
            os.setgroups([])
            os.setgid(slips_world.NOBODY)
            resource.setrlimit(resource.RLIMIT_NPROC, (threads, threads))
            os.setuid(slips_world.NOBODY)
        else:
            resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))
    return limit


def limited(kind, amount):
    def limit():
        resource.setrlimit(kind, (amount, amount))
    return limit


def waits(args, log):
    """The answer of a run, and how often its threads gave up the
    processor to wait: for the lock they share, for room, for work."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    status, answer, err = run(args, log)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (status, answer, err), after.ru_nvcsw - before.ru_nvcsw


@unittest.skipIf(slips_world.sanitized(PROGRAM), "the sanitizers wait on threads of their own")
class CheapRows(unittest.TestCase):
    def test_rows_that_need_no_calculation_cost_no_more_waits_on_many_threads(self):
        # 100,000 rows of no times: a microsecond of work each, which the
        # workers once took 8 at a time, waiting on each other for every
        # 8, so that all processors took 7 times as long as one.
        log = slips_world.HEADER + "2024-05-01,York,,,,,,,,none\n" * 100000
        alone, alone_waits = waits(["-q", "-j", "1"], log)
        self.assertEqual(alone[0], 0, alone[2])
        for jobs in ("4", "15"):
            with self.subTest(jobs=jobs):
                many, many_waits = waits(["-q", "-j", jobs], log)
                self.assertEqual(many, alone)
                self.assertLess(many_waits, 2 * alone_waits + 1000)


@unittest.skipIf(slips_world.sanitized(PROGRAM), "the sanitizers need threads and memory of their own")
class Limits(unittest.TestCase):
    def test_threads_that_cannot_be_made_leave_the_work_to_those_that_can(self):
        log = slips_world.passes(400)
        _, whole, _ = run(["-j", "1"], log)
        cases = [
            ("one thread in all", as_nobody_with_threads(1)),
            ("four threads in all", as_nobody_with_threads(4)),
            ("200 MB of address space", limited(resource.RLIMIT_AS, 200 << 20)),
            ("stacks of 1 GB", limited(resource.RLIMIT_STACK, 1 << 30)),
            ("stacks as large as they like", limited(resource.RLIMIT_STACK,
                                                     resource.RLIM_INFINITY)),
        ]
        with slips_world.program_for_anyone(PROGRAM) as program:
            for what, limit in cases:
                for jobs in ("8", "1024"):
                    with self.subTest(limit=what, jobs=jobs):
                        status, answer, err = run(["-j", jobs], log, program, preexec_fn=limit)
                        self.assertEqual(status, 0, err)
                        self.assertEqual(answer, whole)


if __name__ == "__main__":
    unittest.main()
