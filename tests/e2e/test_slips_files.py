"""sprintova-slips and the files it writes, on the built program: where -o
puts the answer (a device, a FIFO, /dev/stdout, links, a folder it may not
write in, a long name), what a file it replaces keeps, a full disk under
the answer or the pictures, links planted among the pictures, and what a
failed run leaves on standard output. Devices are the test's own: never
the machine's."""

import contextlib
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import unittest
import xml.etree.ElementTree as ElementTree

import slips_world

PROGRAM = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova-slips")

LOG = slips_world.passes(40)


def run(args, stdin=LOG, program=PROGRAM, **kwargs):
    done = subprocess.run([program] + args, input=stdin.encode(), capture_output=True, timeout=120,
                          **kwargs)
    return done.returncode, done.stdout, done.stderr.decode()


ANSWER = run([])[1]


def read(path):
    with open(path, "rb") as handle:
        return handle.read()


def write(path, text):
    with open(path, "w") as handle:
        handle.write(text)


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="sprintova-files-")
        os.chmod(self.folder, 0o755)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        self.assertTrue(slips_world.device_null_intact(), "/dev/null is no longer the device")

    def path(self, *names):
        return os.path.join(self.folder, *names)


class AnswerPlaces(Folder):
    def test_a_device_a_fifo_and_standard_output_are_written_in_place(self):
        null = slips_world.scratch_null(self.folder)
        if null is not None:
            status, out, err = run(["-o", null])
            self.assertEqual((status, out), (0, b""), err)
            self.assertTrue(stat.S_ISCHR(os.lstat(null).st_mode), "the device was replaced")

        fifo = self.path("fifo")
        os.mkfifo(fifo)
        got = []
        # A daemon: should the program never open the FIFO, the test fails
        # at its join instead of waiting on the reader for ever.
        reader = threading.Thread(target=lambda: got.append(read(fifo)), daemon=True)
        reader.start()
        status, _, err = run(["-o", fifo])
        reader.join(60)
        self.assertEqual(status, 0, err)
        self.assertEqual(got, [ANSWER])
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))

        # /dev/stdout, a pipe or a file: the program's own standard output.
        self.assertEqual(run(["-o", "/dev/stdout"])[:2], (0, ANSWER))
        target = self.path("answer.csv")
        write(target, "before\n")
        with open(target, "ab") as out:
            before = os.fstat(out.fileno()).st_ino
            status = subprocess.run([PROGRAM, "-o", "/dev/stdout"], input=LOG.encode(), stdout=out,
                                    stderr=subprocess.DEVNULL).returncode
        self.assertEqual(status, 0)
        self.assertEqual(read(target), b"before\n" + ANSWER)
        self.assertEqual(os.stat(target).st_ino, before)
        self.assertEqual(slips_world.temporary_files(self.folder), [])

    @unittest.skipUnless(shutil.which("strace"), "needs strace")
    @unittest.skipIf(slips_world.sanitized(PROGRAM), "LeakSanitizer does not run under a tracer")
    def test_the_answer_is_made_new_and_on_disk_before_it_takes_the_name(self):
        """Nothing in a normal run shows a missing O_EXCL or fsync: the
        system calls do. A link planted at the temporary name is never
        written through, and a crash just after the rename finds the answer
        whole."""
        target = self.path("answer.csv")
        trace = self.path("trace")
        for answer in (None, "the old answer\n"):  # a new file, and one replaced
            with self.subTest(replacing=answer is not None):
                if answer is not None:
                    write(target, answer)
                subprocess.run(["strace", "-f", "-o", trace, "-e",
                                "trace=openat,fsync,fdatasync,rename,renameat,renameat2",
                                PROGRAM, "-o", target], input=LOG.encode(), check=True,
                               capture_output=True, timeout=120,
                               # LeakSanitizer cannot run under a tracer, and ends the
                               # process when asked to.
                               env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
                self.assertEqual(read(target), ANSWER)
                calls = read(trace).decode(errors="replace")
                made = re.search(r'openat\(\w+, "([^"]*\.part)", ([^,]*),.*\) = (\d+)', calls)
                self.assertIsNotNone(made, calls)
                flags = made.group(2).split("|")
                self.assertTrue({"O_CREAT", "O_EXCL", "O_NOFOLLOW"} <= set(flags), flags)
                synced = calls.find("fsync(%s)" % made.group(3), made.end())
                renamed = calls.find(made.group(1), made.end())
                self.assertGreater(synced, 0, calls)
                self.assertIn("rename", calls[renamed - 40:renamed])
                self.assertLess(synced, renamed, calls)

    def test_links_are_followed_and_stay(self):
        os.mkdir(self.path("real"))
        write(self.path("real", "answer.csv"), "old\n")
        os.symlink("real/answer.csv", self.path("link.csv"))
        os.symlink("real/made.csv", self.path("dangling.csv"))
        write(self.path("one.csv"), "old\n")
        os.link(self.path("one.csv"), self.path("two.csv"))
        for name, holder in (("link.csv", "real/answer.csv"), ("dangling.csv", "real/made.csv"),
                             ("one.csv", "two.csv")):
            with self.subTest(name=name):
                status, _, err = run(["-o", self.path(name)])
                self.assertEqual(status, 0, err)
                self.assertEqual(read(self.path(holder)), ANSWER)
        self.assertEqual(os.readlink(self.path("link.csv")), "real/answer.csv")
        self.assertEqual(os.readlink(self.path("dangling.csv")), "real/made.csv")
        self.assertEqual(os.stat(self.path("one.csv")).st_nlink, 2)  # the hard link kept
        self.assertEqual(slips_world.temporary_files(self.folder), [])

    def test_a_replaced_file_keeps_its_permissions_and_owner(self):
        target = self.path("private.csv")
        write(target, "old\n")
        os.chmod(target, 0o600)
        owner = slips_world.NOBODY if slips_world.is_root() else os.geteuid()
        if slips_world.is_root():
            os.chown(target, owner, owner)
        status, _, err = run(["-o", target])
        self.assertEqual(status, 0, err)
        info = os.stat(target)
        self.assertEqual(stat.S_IMODE(info.st_mode), 0o600)
        self.assertEqual((info.st_uid, info.st_gid), (owner, owner if slips_world.is_root()
                                                      else info.st_gid))
        self.assertEqual(read(target), ANSWER)

    def test_a_writable_file_in_a_folder_that_takes_no_new_file_is_written_in_place(self):
        folder = self.path("locked")
        os.mkdir(folder)
        target = os.path.join(folder, "answer.csv")
        write(target, "old\n")
        if slips_world.is_root():
            # Root may write in any folder: the program runs as a user who
            # owns the file and not the folder.
            os.chown(target, slips_world.NOBODY, slips_world.NOBODY)
            as_user = slips_world.become_nobody
        else:
            os.chmod(folder, 0o555)
            as_user = None
        try:
            with slips_world.program_for_anyone(PROGRAM) as program:
                status, _, err = run(["-o", target], preexec_fn=as_user, program=program)
                self.assertEqual(status, 0, err)
                self.assertEqual(read(target), ANSWER)
                # A new file is still refused there, with the system's reason.
                status, _, err = run(["-o", os.path.join(folder, "new.csv")], preexec_fn=as_user,
                                     program=program)
                self.assertEqual(status, 2)
                self.assertIn("new.csv: Permission denied", err)
        finally:
            os.chmod(folder, 0o755)

    def test_a_name_near_the_longest_a_folder_allows(self):
        target = self.path("n" * 246 + ".csv")
        status, _, err = run(["-o", target])
        self.assertEqual(status, 0, err)
        self.assertEqual(read(target), ANSWER)


class TargetsThatMustSurvive(Folder):
    """A file that -o must neither replace nor lose: one the user may not
    write, and the log itself. Where the test is root, the program runs as
    nobody, with root's files about it; elsewhere as the user, with the
    cases that need another user left out."""

    def answer_as_user(self, args, stdin=LOG, stdout=subprocess.PIPE):
        as_user = slips_world.become_nobody if slips_world.is_root() else None
        with slips_world.program_for_anyone(PROGRAM) as program:
            done = subprocess.run([program] + args, input=stdin.encode(), stdout=stdout,
                                  stderr=subprocess.PIPE, timeout=120, preexec_fn=as_user)
        return done.returncode, done.stdout, done.stderr.decode()

    def give_user(self, path):
        if slips_world.is_root():
            os.chown(path, slips_world.NOBODY, slips_world.NOBODY)

    def user_folder(self, name, mode=0o755):
        folder = self.path(name)
        os.mkdir(folder)
        if slips_world.is_root():
            os.chown(folder, slips_world.NOBODY, slips_world.NOBODY)
        os.chmod(folder, mode)
        return folder

    def test_a_file_the_user_may_not_write_is_refused_and_kept(self):
        # (mode, owned by root): root's file in the user's own folder, or
        # the user's own read-only file.
        cases = [(0o644, True), (0o444, True), (0o444, False)]
        for mode, roots in cases:
            if roots and not slips_world.is_root():
                continue
            with self.subTest(mode=oct(mode), roots=roots):
                folder = self.user_folder("mine-%o-%d" % (mode, roots))
                target = os.path.join(folder, "answer.csv")
                write(target, "not yours\n")
                owner = 0 if roots else (slips_world.NOBODY if slips_world.is_root()
                                         else os.geteuid())
                os.chown(target, owner, owner if roots else -1)
                os.chmod(target, mode)
                before = os.stat(target)
                status, out, err = self.answer_as_user(["-o", target])
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(err, "sprintova-slips: %s: Permission denied\n" % target)
                self.assertEqual(read(target), b"not yours\n")
                after = os.stat(target)
                self.assertEqual((after.st_ino, after.st_uid), (before.st_ino, before.st_uid))
                self.assertEqual(slips_world.temporary_files(folder), [])

    def test_another_users_writable_file_in_a_sticky_folder_is_written_in_place(self):
        if not slips_world.is_root():
            self.skipTest("needs a file of another user in a sticky folder")
        folder = self.path("sticky")
        os.mkdir(folder)
        os.chmod(folder, 0o1777)
        target = os.path.join(folder, "shared.csv")
        write(target, "old\n")
        os.chmod(target, 0o666)
        before = os.stat(target)
        status, _, err = self.answer_as_user(["-o", target])
        self.assertEqual(status, 0, err)
        self.assertEqual(read(target), ANSWER)
        after = os.stat(target)
        self.assertEqual((after.st_ino, after.st_uid), (before.st_ino, 0))
        self.assertEqual(slips_world.temporary_files(folder), [])

    def test_the_log_is_never_written_over_in_place(self):
        said = "sprintova-slips: %s: is the log being read, which an answer written over it " \
            "in place would lose\n"
        # A hard link of the log, as the answer's name.
        folder = self.user_folder("linked")
        log, link = os.path.join(folder, "log.csv"), os.path.join(folder, "link.csv")
        write(log, LOG)
        self.give_user(log)
        os.link(log, link)
        status, out, err = self.answer_as_user(["-q", "-o", link, log])
        self.assertEqual((status, out, err), (2, b"", said % link))
        self.assertEqual((read(log), os.stat(log).st_nlink), (LOG.encode(), 2))
        # The log, as its own answer, in a folder that takes no new file.
        folder = self.path("closed")
        os.mkdir(folder)
        log = os.path.join(folder, "log.csv")
        write(log, LOG)
        self.give_user(log)
        if not slips_world.is_root():
            os.chmod(folder, 0o555)
        try:
            status, out, err = self.answer_as_user(["-q", "-o", log, log])
            self.assertEqual((status, out, err), (2, b"", said % log))
            self.assertEqual(read(log), LOG.encode())
        finally:
            os.chmod(folder, 0o755)
        # Standard output opened on the log to read and write it: refused;
        # to append to it, the answer follows the log.
        log = self.path("rw.csv")
        write(log, LOG)
        self.give_user(log)
        with open(log, "r+b") as out:
            status, _, err = self.answer_as_user(["-q", log], stdout=out)
        self.assertEqual((status, err), (2, said % "(standard output)"))
        self.assertEqual(read(log), LOG.encode())
        with open(log, "ab") as out:
            status, _, err = self.answer_as_user(["-q", log], stdout=out)
        self.assertEqual(status, 0, err)
        self.assertEqual(read(log), LOG.encode() + ANSWER)
        # Alone in a folder that takes new files, the log is replaced once
        # the answer is complete.
        log = self.path("alone.csv")
        write(log, LOG)
        self.assertEqual(run(["-q", "-o", log, log])[0], 0)
        self.assertEqual(read(log), ANSWER)

    def test_a_linked_log_on_a_full_disk_keeps_both_names(self):
        with slips_world.small_disk(64) as disk:
            log, link = os.path.join(disk, "log.csv"), os.path.join(disk, "link.csv")
            write(log, LOG)
            os.link(log, link)
            filler = os.open(os.path.join(disk, "filler"), os.O_WRONLY | os.O_CREAT)
            with contextlib.suppress(OSError):
                while True:
                    os.write(filler, b"x" * 4096)
            os.close(filler)
            status, out, err = run(["-q", "-o", link, log])
            self.assertEqual((status, out), (2, b""))
            self.assertIn("is the log being read", err)
            self.assertEqual((read(log), read(link)), (LOG.encode(), LOG.encode()))


class FullDisk(Folder):
    def test_an_answer_that_does_not_fit_leaves_the_old_one(self):
        with slips_world.small_disk(64) as disk:
            target = os.path.join(disk, "answer.csv")
            write(target, "the old answer\n")
            status, out, err = run(["-o", target], slips_world.passes(2000))
            self.assertEqual((status, out), (2, b""))
            self.assertEqual(err, "sprintova-slips: %s: No space left on device\n" % target)
            self.assertEqual(read(target), b"the old answer\n")
            self.assertEqual(slips_world.temporary_files(disk), [])

    def test_pictures_that_do_not_fit_leave_only_complete_ones(self):
        # Rows without a picture first, so that some of the answer is
        # written before the disk fills with pictures; standard output a
        # file that held something before the answer, then a pipe.
        log = slips_world.HEADER + "2024-05-01,York,1.5,,,,,,,no pair\n" * 2000 + LOG.split("\n", 1)[1]
        whole = run([], log)[1]
        with slips_world.small_disk(400) as disk:
            out_path = self.path("out.csv")
            write(out_path, "before\n")
            with open(out_path, "ab") as out:
                done = subprocess.run([PROGRAM, "-j", "3", "--plot", disk], input=log.encode(),
                                      stdout=out, stderr=subprocess.PIPE, timeout=120)
            err = slips_world.own_messages(done.stderr.decode())
            self.assertEqual(done.returncode, 2, err)
            self.assertRegex(err, r"^sprintova-slips: %s/row-\d+\.svg: No space left on device\n$"
                             % disk)
            # The file is as it was: none of a cut short answer in it.
            self.assertEqual(read(out_path), b"before\n")
            pictures = os.listdir(disk)
            self.assertEqual(slips_world.temporary_files(disk), [])
            for name in pictures:
                ElementTree.parse(os.path.join(disk, name))  # each whole
            for name in pictures:
                os.unlink(os.path.join(disk, name))

            # On a pipe, what was written before the failure stays: whole
            # rows.
            status, out, err = run(["-j", "3", "--plot", disk], log)
            self.assertEqual(status, 2, err)
            self.assertIn("No space left on device", err)
            self.assertGreater(len(out), 65536)
            self.assertTrue(whole.startswith(out))
            self.assertTrue(out.endswith(b"\n"))


class Pictures(Folder):
    def test_a_link_planted_at_a_pictures_name_is_replaced_not_written_through(self):
        victim = self.path("victim.txt")
        write(victim, "precious\n")
        pictures = self.path("pictures")
        os.mkdir(pictures)
        os.symlink(victim, os.path.join(pictures, "row-1.svg"))
        os.symlink(os.path.join(pictures, "nowhere"), os.path.join(pictures, "row-2.svg"))
        status, _, err = run(["--plot", pictures])
        self.assertEqual(status, 0, err)
        self.assertEqual(read(victim), b"precious\n")
        for name in ("row-1.svg", "row-2.svg"):
            self.assertFalse(os.path.islink(os.path.join(pictures, name)))
            ElementTree.parse(os.path.join(pictures, name))
        self.assertFalse(os.path.exists(os.path.join(pictures, "nowhere")))

    def test_a_picture_folder_that_is_a_link_to_nothing_is_named_so(self):
        os.symlink("gone", self.path("pictures"))
        for folder in (self.path("pictures"), self.path("pictures", "below")):
            with self.subTest(folder=folder):
                status, out, err = run(["--plot", folder])
                self.assertEqual((status, out), (2, b""))
                self.assertIn("symbolic link to gone, which is not there", err)
                self.assertNotIn("File exists", err)
        self.assertFalse(os.path.exists(self.path("gone")))


if __name__ == "__main__":
    unittest.main()
