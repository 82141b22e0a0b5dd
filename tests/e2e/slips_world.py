"""What the end-to-end tests of sprintova-slips set up around the built
program: long logs, a small full disk, a device node of their own, another
user, and the checks that nothing of the machine's was touched."""

import contextlib
import os
import random
import re
import select
import shutil
import stat
import subprocess
import tempfile
import unittest

HEADER = "date,track,60ft,330ft,1/8,1/8 mph,1000ft,ET,mph,notes\n"

# A log of every kind of row: estimated, refused, missing, bad cells, quoted
# cells with the delimiter and a line break inside, CR LF line ends.
MIXED_LOG = (
    "date,track,60ft,330ft,1/8,1/8 mph,1000ft,ET,MPH,notes\r\n"
    "2024-04-06,Santa Pod,1.50,,,,,10.00,,worked example\r\n"
    '2024-04-06,Santa Pod,2.10,5.95,9.21,77.4,11.9,14.31,96.9,"all increments, lane 2"\r\n'
    '2024-04-07,York,0.98,,6.0,,,12,,"ratio 2,\r\n60 ft too quick"\r\n'
    "2024-04-07,York,,,,,10.875,12.8692,106.56,1000 ft and 1/4 only\r\n"
    "2024-04-08,Avon,1.8x,,,,,13,,typo\r\n"
    '2024-04-08,Avon,"1,85",,8.1,,,12.7,,decimal comma\r\n'
    '"2024-04-09","Lane ""B""",1.9,,,,,,,\r\n'
)

# A user that owns nothing here, to run the program as where the test is root.
NOBODY = 65534


def passes(rows, seed=16):
    """A log of `rows` plausible passes, a few of them missing a time."""
    dice = random.Random(seed)
    lines = [HEADER]
    for n in range(rows):
        sixty = dice.uniform(1.3, 2.5)
        quarter = sixty * dice.uniform(5.6, 6.4)
        eighth = quarter / dice.uniform(1.52, 1.6)
        cells = ["2024-05-%02d" % (n % 28 + 1), "Track %d" % (n % 7), "%.3f" % sixty,
                 "%.3f" % (sixty * 2.75), "%.3f" % eighth, "%.2f" % (700 / eighth),
                 "%.3f" % (quarter * 0.83), "%.3f" % quarter, "%.2f" % (1380 / quarter),
                 "pass %d" % n]
        if n % 11 == 0:
            cells[7] = ""
        lines.append(",".join(cells) + "\n")
    return "".join(lines)


def sanitized(program):
    """A sanitizer build maps terabytes of shadow memory and starts threads of
    its own: no limits on memory or threads for it."""
    linked = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return "libasan" in linked or "libtsan" in linked


def read_terminal(controller, seen=b""):
    """`seen` and what the program writes to the terminal at `controller`
    from now until it ends and closes the terminal."""
    while True:
        ready, _, _ = select.select([controller], [], [], 120)
        if not ready:
            return seen
        try:
            chunk = os.read(controller, 4096)
        except OSError:  # the program has ended and closed the terminal
            return seen
        if not chunk:
            return seen
        seen += chunk


def own_messages(err):
    """Standard error less what LeakSanitizer adds at the end of a sanitized
    run, from its line of dashes on: the suppressions it used."""
    if isinstance(err, bytes):
        return own_messages(err.decode()).encode()
    return re.sub(r"(?ms)^-{20,}$.*", "", err)


@contextlib.contextmanager
def program_for_anyone(program):
    """A copy of the program that another user may run too, for as long as
    the block runs: the build may sit in a folder only its owner may enter
    (root's home, in CI)."""
    folder = tempfile.mkdtemp(prefix="sprintova-program-")
    try:
        os.chmod(folder, 0o755)
        copy = os.path.join(folder, os.path.basename(program))
        shutil.copy2(program, copy)
        os.chmod(copy, 0o755)
        yield copy
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def is_root():
    return os.geteuid() == 0


def become_nobody():
    """For preexec_fn, where the test is root: the program as a user who
    owns nothing here and may not do what root may."""
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def device_null_intact():
    """The machine's /dev/null is still its character device: a program that
    replaced what -o names would have made it a regular file."""
    info = os.lstat("/dev/null")
    return stat.S_ISCHR(info.st_mode) and os.major(info.st_rdev) == 1 and \
        os.minor(info.st_rdev) == 3


def scratch_null(folder):
    """A null device of the test's own, or None where nodes cannot be made:
    never the machine's own /dev/null."""
    path = os.path.join(folder, "null")
    try:
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
    except OSError:
        return None
    return path


@contextlib.contextmanager
def small_disk(kilobytes):
    """A tmpfs of `kilobytes`, mounted for as long as the block runs; the test
    is skipped where it cannot be mounted (not root)."""
    folder = tempfile.mkdtemp(prefix="sprintova-full-")
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk" % kilobytes, "tmpfs",
                              folder], capture_output=True).returncode == 0
    try:
        if not mounted:
            raise unittest.SkipTest("a small tmpfs cannot be mounted here")
        yield folder
    finally:
        if mounted:
            subprocess.run(["umount", folder], check=True)
        shutil.rmtree(folder, ignore_errors=True)


def temporary_files(folder):
    """The program's temporary files left anywhere under `folder`."""
    found = []
    for top, _, names in os.walk(folder):
        found += [os.path.join(top, name) for name in names if name.startswith("sprintova-slips-")]
    return found
