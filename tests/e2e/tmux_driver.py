"""Runs Sprintova in a real terminal emulator (a private tmux server) and reads
its screen back, for end-to-end tests.

Each Terminal starts its own tmux server on a socket of its own, with one
80 x 25 pane running an interactive bash (job control included, for the
suspend test). The program is started from that shell through a small
wrapper that records the terminal's settings (stty -g) before and after the
run, the exit status and the program's process id; for job control it is
started as the shell's own job instead (start_from_shell), since a wrapper
would be a second process of the job, stopped before the program is.

Every wait polls the screen (or a file) until a condition holds or a
deadline passes; nothing relies on a fixed sleep to synchronise.
"""

import itertools
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import process_counts

ROWS = 25
COLUMNS = 80
DEFAULT_TIMEOUT = 15.0
POLL_INTERVAL = 0.05
PROMPT = "$ "

WRAPPER = """\
trap '' INT
ulimit -c 0
cd {directory}
stty -g > stty.before
{environment} sh -c 'echo $$ > program.pid; exec "$0"' {program}
echo $? > status.tmp
stty -g > stty.after
mv status.tmp status
"""


_servers = itertools.count(1)


class Terminal:
    """One tmux server with one pane, running bash."""

    def __init__(self, name, columns=COLUMNS, rows=ROWS):
        self.socket = "sprintova-%s-%d-%d" % (name, os.getpid(), next(_servers))
        self.socket_path = ""
        self.directory = tempfile.mkdtemp(prefix="sprintova-%s-" % name)
        self.columns = columns
        self.rows = rows
        config = os.path.join(self.directory, "tmux.conf")
        with open(config, "w") as handle:
            handle.write("set -g status off\n")
            handle.write("set -g history-limit 2000\n")
            handle.write("set -g escape-time 0\n")
        self.environment = dict(os.environ)
        self.environment.pop("TMUX", None)
        shell = ("env -i PATH=%s HOME=%s TERM=xterm-256color LANG=C.UTF-8 PS1=%s HISTFILE=/dev/null "
                 "bash --norc --noprofile -i" % (
                     shlex.quote(os.environ.get("PATH", "/usr/bin:/bin")),
                     shlex.quote(self.directory), shlex.quote(PROMPT)))
        self.tmux("-f", config, "new-session", "-d", "-s", "e2e",
                  "-x", str(columns), "-y", str(rows), shell)
        self.socket_path = self.tmux("display", "-p", "#{socket_path}").strip()
        try:
            self.wait_for_prompt()
        except BaseException:
            self.close()
            raise

    # -- tmux -----------------------------------------------------------

    def tmux(self, *arguments, check=True):
        result = subprocess.run(["tmux", "-u", "-L", self.socket] + list(arguments),
                                env=self.environment, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, check=False)
        if check and result.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (" ".join(arguments),
                                                       result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8", errors="replace")

    def close(self):
        self.tmux("kill-server", check=False)
        if self.socket_path.endswith(self.socket) and os.path.exists(self.socket_path):
            os.unlink(self.socket_path)
        shutil.rmtree(self.directory, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    # -- reading the screen ------------------------------------------------

    def screen(self):
        """The visible rows, trailing blanks removed, always `rows` of them."""
        text = self.tmux("capture-pane", "-p", "-t", "e2e")
        lines = [line.rstrip() for line in text.split("\n")[: self.rows]]
        return lines + [""] * (self.rows - len(lines))

    def screen_with_colours(self):
        """The visible rows with the SGR sequences tmux sees in them."""
        return self.tmux("capture-pane", "-p", "-e", "-t", "e2e").split("\n")[: self.rows]

    def row(self, number):
        return self.screen()[number - 1]

    def cursor(self):
        """(visible, row, column), counted from 1."""
        flag, x, y = self.tmux("display", "-p", "-t", "e2e",
                               "#{cursor_flag} #{cursor_x} #{cursor_y}").split()
        return flag == "1", int(y) + 1, int(x) + 1

    def alternate_screen(self):
        return self.tmux("display", "-p", "-t", "e2e", "#{alternate_on}").strip() == "1"

    def dump(self):
        return "\n".join("%2d|%s" % (number + 1, line) for number, line in enumerate(self.screen()))

    # -- waiting -------------------------------------------------------------

    def wait_until(self, condition, what, timeout=DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; screen:\n%s" % (what, self.dump()))
            time.sleep(POLL_INTERVAL)

    def wait_for_screen(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        def check():
            rows = self.screen()
            return rows if predicate(rows) else None
        return self.wait_until(check, what, timeout)

    def wait_for_row(self, number, text, timeout=DEFAULT_TIMEOUT):
        return self.wait_for_screen(lambda rows: rows[number - 1] == text,
                                    "row %d to read %r" % (number, text), timeout)

    def wait_for_text(self, text, timeout=DEFAULT_TIMEOUT):
        return self.wait_for_screen(lambda rows: any(text in row for row in rows),
                                    "%r on the screen" % text, timeout)

    def wait_for_prompt(self, timeout=DEFAULT_TIMEOUT):
        """The shell's prompt as the last non-empty row, with the cursor behind
        it; returns the screen."""
        def ready():
            screen = self.screen()
            rows = [row for row in screen if row]
            visible, row, column = self.cursor()
            if rows and rows[-1] == PROMPT.rstrip() and column == len(PROMPT) + 1:
                return screen
            return None
        return self.wait_until(ready, "the shell's prompt", timeout)

    # -- typing ----------------------------------------------------------------

    def type(self, text):
        """Types `text` literally."""
        self.tmux("send-keys", "-t", "e2e", "-l", text)

    def keys(self, *names):
        """Presses keys by their tmux names (Enter, C-c, Home, F1...)."""
        self.tmux("send-keys", "-t", "e2e", *names)

    def answer(self, text):
        """Types `text` and presses Enter."""
        self.type(text)
        self.keys("Enter")

    def shell(self, command):
        self.answer(command)

    def resize(self, columns, rows):
        self.tmux("resize-window", "-t", "e2e", "-x", str(columns), "-y", str(rows))
        self.columns, self.rows = columns, rows

    # -- the program -------------------------------------------------------------

    def path(self, name):
        return os.path.join(self.directory, name)

    def start(self, program, term="xterm-256color", clear=True, **environment):
        """Starts the program from the shell with TERM=`term` (and any other
        variables given) and waits until it has a process id."""
        settings = dict(environment)
        settings["TERM"] = term
        assignments = " ".join("%s=%s" % (key, shlex.quote(value)) for key, value in settings.items())
        with open(self.path("run.sh"), "w") as handle:
            handle.write(WRAPPER.format(directory=shlex.quote(self.directory),
                                        environment=assignments,
                                        program=shlex.quote(os.path.abspath(program))))
        for name in ("status", "program.pid", "stty.before", "stty.after"):
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        self.shell(("clear; " if clear else "") + "sh " + shlex.quote(self.path("run.sh")))
        return self.program_pid()

    def start_from_shell(self, program, term="xterm-256color"):
        """Starts the program as the shell's own job, without the wrapper:
        for job control, where the wrapper would be a second process of the
        job. The settings before are recorded now; record_end() records the
        status and the settings after, once the prompt is back."""
        for name in ("status", "program.pid", "stty.before", "stty.after"):
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        self.shell("clear; stty -g > %s" % shlex.quote(self.path("stty.before")))
        self.wait_for_file("stty.before")
        self.wait_for_prompt()
        self.shell("TERM=%s sh -c 'echo $$ > %s; exec \"$0\"' %s" % (
            shlex.quote(term), shlex.quote(self.path("program.pid")),
            shlex.quote(os.path.abspath(program))))
        return self.program_pid()

    def record_end(self):
        self.wait_for_prompt()
        self.shell("echo $? > {0}.tmp; stty -g > {1}; mv {0}.tmp {0}".format(
            shlex.quote(self.path("status")), shlex.quote(self.path("stty.after"))))
        return self.wait_for_exit()

    def file_text(self, name):
        """The stripped text of a file in the terminal's directory, or None
        while it is missing or empty."""
        try:
            with open(self.path(name)) as handle:
                return handle.read().strip() or None
        except FileNotFoundError:
            return None

    def wait_for_file(self, name, timeout=DEFAULT_TIMEOUT):
        return self.wait_until(lambda: self.file_text(name), "the file %s" % name, timeout)

    def program_pid(self):
        return int(self.wait_for_file("program.pid"))

    def wait_for_exit(self, timeout=DEFAULT_TIMEOUT):
        """The program's exit status, once the wrapper has recorded it."""
        return int(self.wait_for_file("status", timeout))

    def press_until_exit(self, key="q", timeout=DEFAULT_TIMEOUT):
        """The exit status after the final "Hit any key" wait. Keys typed
        during its short pause are thrown away, so a key is pressed again and
        again until the program has ended."""
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.path("status")):
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end after a key; screen:\n" + self.dump())
            self.type(key)
            time.sleep(0.2)
        return self.wait_for_exit()

    def terminal_settings(self):
        return self.file_text("stty.before"), self.file_text("stty.after")

    def cpu_seconds(self, pid):
        """User plus system CPU time the process has used so far."""
        with open("/proc/%d/stat" % pid) as handle:
            fields = handle.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf(os.sysconf_names["SC_CLK_TCK"])
        return (int(fields[11]) + int(fields[12])) / ticks

    def context_switches(self, pid):
        return process_counts.context_switches(pid)

    # -- what the pane's program writes ---------------------------------------

    def start_recording(self, name):
        """Copies every byte the pane's program writes from now on to a file."""
        target = self.path(name)
        open(target, "wb").close()
        self.tmux("pipe-pane", "-t", "e2e", "cat >> %s" % shlex.quote(target))
        return target

    def stop_recording(self):
        self.tmux("pipe-pane", "-t", "e2e")

    def settled_size(self, target, settle=0.3, timeout=DEFAULT_TIMEOUT):
        """The size of a recording once it has stopped growing for `settle` s."""
        deadline = time.monotonic() + timeout
        size, since = -1, time.monotonic()
        while True:
            current = os.path.getsize(target)
            now = time.monotonic()
            if current != size:
                size, since = current, now
            elif now - since >= settle:
                return size
            if now > deadline:
                raise AssertionError("recording %s kept growing" % target)
            time.sleep(POLL_INTERVAL)


TITLE_ROWS = {
    3: "          Sprintova - Version 1.6",
    5: "  This program is intended to ESTIMATE certain performance numbers",
    6: "  based on entering either 60ft and 330 ft, 60ft and 1/8 mile,",
    7: "  60ft and 1/4 mile, or OR 1/8 and 1/4 mile times.",
    9: "  The numbers I chose to output are the estimated TIMES at the standard",
    10: "  Drag Strip distances of 60 ft, 330 ft, 1/8 mile, 1000 ft, and 1/4 mile,",
    11: "  along with the MPH at each of those distances. I also output am estimate for",
    12: "  0-15, 0-30, 0-45, 0-60, 0-75, 0-90, 0-100, 0-110, 0-125, and 0-140 MPH times.",
    14: "  You should know that the program will NOT accept input that is not",
    15: "  reasonable for actual performance at a drag strip.  For instance,",
    16: "  you cannot input a 10 second 1/8 mile, and 12 second 1/4 mile, that",
    17: "  just cannot happen.",
    19: "  If you have suggestions for improvements, I MAY entertain them as time",
    22: "  Hope you enjoy.......Press Any Key To Begin",
}
# Row 20 ends with the contact address, a build setting.
TITLE_ROW_20_START = "  permits.  Try e-mailing me at "

MENU_BLOCK = [
    "Please choose which inputs you would like to give",
    "",
    "1) 60 ft & 330 ft",
    "2) 60 ft & 1/8 mile",
    "3) 60 ft & 1/4 mile",
    "4) 1/8 & 1/4 mile",
    "",
    "0) Quit",
    "",
]


END_PROMPT = "Hit any key to return to system"


def menu_below_answer(answer, marker="?"):
    """The whole screen once an answer that is no choice has been sent at a
    fresh menu: ten rows past row 19 scroll the screen up by five, and the
    menu stands again below the answer, with `marker` on row 24."""
    return [""] * 4 + MENU_BLOCK + ["? " + answer] + MENU_BLOCK + [marker, ""]


def sgr_codes(rows):
    """The SGR parameters that occur in `rows`."""
    codes = set()
    for row in rows:
        for group in re.findall(r"\x1b\[([0-9;]*)m", row):
            codes.update(code for code in group.split(";") if code)
    return codes


def title_is_shown(rows):
    return rows[2] == TITLE_ROWS[3] and rows[21] == TITLE_ROWS[22]


def wait_for_title(terminal):
    return terminal.wait_for_screen(title_is_shown, "the title screen")


def wait_for_menu(terminal):
    """The menu of a fresh menu entry: rows 10..18 and the marker on row 19."""
    return terminal.wait_for_screen(
        lambda rows: rows[9:18] == MENU_BLOCK and rows[18] == "?", "the menu at row 10")


def answer_title(terminal, key=" "):
    """Waits for the title screen, presses `key` and waits for the menu."""
    wait_for_title(terminal)
    terminal.type(key)
    return wait_for_menu(terminal)


def type_the_times(terminal):
    """With choice 3 typed at the menu: sends it, answers 1.50 for the 60 ft
    time and types 10.00 for the 1/4 mile time, not yet sent."""
    terminal.keys("Enter")
    terminal.wait_for_row(10, "Enter 60 ft time ?")
    terminal.answer("1.50")
    terminal.wait_for_row(12, "Enter 1/4 mile time ?")
    terminal.type("10.00")


def run_to_results(terminal):
    """From the menu, a whole calculation (choice 3, 1.50 and 10.00) up to
    the results screen's question; returns that screen."""
    terminal.type("3")
    type_the_times(terminal)
    terminal.keys("Enter")
    return terminal.wait_for_row(24, "Again (Y/N)?")


PROGRAM = None


class SprintovaTest(unittest.TestCase):
    """A test case that drives the program under test in its own terminals."""

    @property
    def program(self):
        return PROGRAM

    def terminal(self, name, columns=COLUMNS, rows=ROWS):
        terminal = Terminal(name, columns, rows)
        self.addCleanup(terminal.close)
        return terminal

    def start_program(self, name, term="xterm-256color", **environment):
        """A new terminal with the program started in it (see Terminal.start)."""
        terminal = self.terminal(name)
        terminal.start(self.program, term=term, **environment)
        return terminal

    def assertTerminalRestored(self, terminal):
        before, after = terminal.terminal_settings()
        self.assertEqual(after, before, "stty -g differs after the program ended")

    def assertAnswerEnds(self, terminal, text):
        """Answering `text` ends the program with status 0."""
        terminal.answer(text)
        self.assertEqual(terminal.wait_for_exit(), 0)

    def assertBreakEnds(self, terminal):
        """Ctrl+C breaks off to the final wait, and a key then ends the
        program with status 0; returns the screen of the final wait."""
        terminal.keys("C-c")
        rows = terminal.wait_for_text(END_PROMPT)
        self.assertEqual(terminal.press_until_exit(), 0)
        return rows


def run_tests():
    """unittest's main, with the program's path taken off the command line."""
    global PROGRAM
    if len(sys.argv) < 2:
        raise SystemExit("usage: %s path/to/sprintova" % sys.argv[0])
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    if shutil.which("tmux") is None:
        raise SystemExit("tmux is needed for the terminal tests")
    unittest.main(module="__main__", verbosity=2)
