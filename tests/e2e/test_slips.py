"""sprintova-slips end to end: a mixed log through the built program in both
formats, with one worker and many; the answer only once complete; the
exit statuses; messages on standard error; the progress meter only on a
terminal."""

import csv
import fcntl
import io
import json
import os
import pty
import resource
import string
import struct
import subprocess
import sys
import tempfile
import termios
import unicodedata
import unittest

import slips_world
import tmux_driver

PROGRAM = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova-slips")
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

MIXED_LOG = slips_world.MIXED_LOG

# status, pair and the start of the note, row by row
MIXED_ANSWERS = [
    ("estimated", "60-1320", ""),
    ("estimated", "660-1320", ""),
    ("refused", "660-1320", "660-1320: ratio window: ratio 2 of the 1/4 mile to the 1/8 mile"),
    ("estimated", "1320-1320mph", ""),
    ("bad input", "", 'column "60ft": "1.8x" is not a number'),
    ("bad input", "", 'column "60ft": "1,85" is not a number'),
    ("missing", "", "660-1320: no 1/8 mile and 1/4 mile times; 60-1320: no 1/4 mile time; "),
]

# The recognised columns of the mixed log, by their header there.
RECOGNISED = {"60ft": "60ft", "330ft": "330ft", "1/8": "660ft", "1/8 mph": "660mph",
              "1000ft": "1000ft", "ET": "1320ft", "MPH": "1320mph"}
COMPARED_WITH = {"60ft": "est_60ft", "330ft": "est_330ft", "660ft": "est_660ft",
                 "1000ft": "est_1000ft", "1320ft": "est_1320ft", "660mph": "est_660ft_trap",
                 "1320mph": "est_1320ft_trap"}


# What could turn a text's direction round on a terminal.
BIDI_CONTROLS = set("\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069")


def run(args, stdin=b"", **kwargs):
    done = subprocess.run([PROGRAM] + args, input=stdin, capture_output=True, timeout=120,
                          **kwargs)
    return done.returncode, done.stdout, done.stderr.decode()


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def read_csv(data):
    return list(csv.reader(io.StringIO(data.decode(), newline="")))


class MixedLog(unittest.TestCase):
    def test_csv_answer_keeps_each_row_and_adds_its_estimate(self):
        status, out, err = run(["-j", "1"], MIXED_LOG.encode())
        self.assertEqual(status, 1)  # two rows had a cell that is no number
        header, *rows = read_csv(out)
        given = read_csv(MIXED_LOG.encode())
        self.assertEqual(header[:10], given[0])
        self.assertEqual(header[10:13], ["pair", "status", "note"])
        self.assertEqual(header[13:37][:2], ["est_60ft", "est_60ft_mph"])
        self.assertEqual(header[36], "est_ratio")
        self.assertEqual(header[37:], ["fit_miss", "err_60ft", "err_330ft", "err_660ft",
                                       "err_1000ft", "err_1320ft", "err_660mph", "err_1320mph"])
        self.assertEqual(len(rows), len(MIXED_ANSWERS))
        for row, cells, (want_status, want_pair, want_note) in zip(rows, given[1:], MIXED_ANSWERS):
            with self.subTest(row=cells[0]):
                self.assertEqual(len(row), len(header))
                self.assertEqual(row[:10], cells)  # carried through untouched
                self.assertEqual(row[11], want_status)
                self.assertEqual(row[10], want_pair)
                self.assertTrue(row[12].startswith(want_note), row[12])
                if want_status != "estimated":
                    self.assertEqual(row[13:], [""] * (len(header) - 13))
        self.assertIn("sprintova-slips: 7 rows read: 3 estimated, 1 refused, 1 missing, "
                      "2 bad input\n", err)

    def test_errors_are_estimate_minus_measured_in_singles(self):
        _, out, _ = run([], MIXED_LOG.encode())
        header, *rows = read_csv(out)
        full = dict(zip(header, rows[1]))  # every increment measured, 1/8 & 1/4 used
        # The fitted model passes through the 1/4 mile time, and the 1/8 mile
        # time's miss is the fit's own.
        self.assertEqual(full["err_1320ft"], "")
        self.assertEqual(full["err_660ft"], "")
        self.assertEqual(single(float(full["fit_miss"])),
                         single(single(float(full["est_660ft"])) - single(float(full["1/8"]))))
        for given, key in RECOGNISED.items():
            if key in ("1320ft", "660ft"):
                continue
            with self.subTest(column=given):
                estimate = single(float(full[COMPARED_WITH[key]]))
                measured = single(float(full[given]))
                self.assertEqual(single(float(full["err_" + key])), single(estimate - measured))
        # The worked example reaches 140 mph only beyond the 1/4 mile.
        worked = dict(zip(header, rows[0]))
        self.assertEqual(worked["est_0_140"], "")
        self.assertEqual(worked["est_60ft"], "1.5007195")

    def test_json_answer_holds_the_same_rows_and_numbers(self):
        _, csv_out, _ = run([], MIXED_LOG.encode())
        status, out, err = run(["--format", "json"], MIXED_LOG.encode())
        self.assertEqual(status, 1)
        header, *csv_rows = read_csv(csv_out)
        rows = json.loads(out)
        self.assertEqual(len(rows), len(MIXED_ANSWERS))
        for number, (row, csv_row) in enumerate(zip(rows, csv_rows), start=1):
            with self.subTest(row=number):
                flat = dict(zip(header, csv_row))
                self.assertEqual(row["row"], number)
                self.assertEqual(row["status"], flat["status"])
                self.assertEqual(row["pair"], flat["pair"] or None)
                self.assertEqual(row["note"], flat["note"])
                self.assertEqual(row["input"]["track"], flat["track"])
                for name, value in row["estimates"].items():
                    self.assertEqual(value, float(flat[name]), name)
                est_columns = [name for name in header if name.startswith("est_")]
                self.assertEqual(sorted(row["estimates"]),
                                 sorted(name for name in est_columns if flat[name]))
                for name, value in row["errors"].items():
                    self.assertEqual(value, float(flat[name]), name)
        self.assertEqual(rows[0]["input"]["60ft"], 1.5)
        self.assertIsNone(rows[0]["input"]["330ft"])
        self.assertEqual(rows[4]["input"]["60ft"], "1.8x")

    def test_any_number_of_jobs_gives_the_same_answer(self):
        # Enough rows that every worker gets several batches.
        log = MIXED_LOG + "".join(
            "2024-05-%02d,Lane %d,%.2f,,%.2f,,,%.2f,,\r\n" % (i % 28 + 1, i, 1.4 + i % 9 * 0.1,
                                                             6.0 + i % 7 * 0.3, 9.5 + i % 11 * 0.4)
            for i in range(300))
        for form in ("csv", "json"):
            with self.subTest(format=form):
                answers = {jobs: run(["--format", form, "-j", str(jobs)], log.encode())
                           for jobs in (1, 3, 16)}
                self.assertEqual(answers[1], answers[3])
                self.assertEqual(answers[1], answers[16])

    def test_stdin_named_or_not_and_a_file_give_one_answer(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "log.csv")
            with open(path, "w", newline="") as log:
                log.write(MIXED_LOG)
            from_file = run([path])
            self.assertEqual(run(["-"], MIXED_LOG.encode()), from_file)
            self.assertEqual(run([], MIXED_LOG.encode()), from_file)


class RealSlips(unittest.TestCase):
    def test_real_passes_are_answered_without_error(self):
        status, out, err = run([os.path.join(DATA, "real-slips.csv")])
        self.assertEqual(status, 0)
        header, *rows = read_csv(out)
        flat = [dict(zip(header, row)) for row in rows]
        # The street car has only its 1/4 mile time and trap speed of a pair.
        self.assertEqual([row["pair"] for row in flat], ["660-1320"] * 3 + ["1320-1320mph"])
        self.assertEqual([row["status"] for row in flat], ["estimated"] * 4)
        lines = err.splitlines()
        self.assertEqual(lines[0], "sprintova-slips: 4 rows read: 4 estimated, 0 refused, "
                                   "0 missing, 0 bad input")
        self.assertTrue(any(line.startswith("sprintova-slips: err_1320mph: 3 values, mean ")
                            for line in lines), err)
        self.assertNotIn("\r", err)  # no progress meter in a pipe


    def test_every_real_log_reads_cleanly_in_every_format_and_with_either_checks(self):
        for name in ("real-slips.csv", "real-slips-more.csv"):
            path = os.path.join(DATA, name)
            with open(path, newline="") as log:
                rows = len(list(csv.reader(log))) - 1
            for form in ("csv", "json", "table"):
                for checks in ("dialogue", "model"):
                    with self.subTest(log=name, format=form, checks=checks):
                        status, out, err = run([path, "--format", form, "--checks", checks])
                        self.assertEqual(status, 0, err)
                        for line in err.splitlines():
                            self.assertRegex(line, r"^sprintova-slips: (\d+ rows read: |err_|\d+ "
                                                   r"estimated rows? fitted at the grid's edge)")
                        if form == "csv":
                            self.assertEqual(len(read_csv(out)), rows + 1)
                        elif form == "json":
                            self.assertEqual(len(json.loads(out)), rows)
                        else:
                            numbered = [line for line in out.decode().splitlines()[1:]
                                        if line[:3].strip().isdigit()]
                            self.assertEqual(len(numbered), rows)

    def test_the_model_checks_estimate_the_fast_cars_that_the_dialogues_refuse(self):
        path = os.path.join(DATA, "real-slips-more.csv")
        answers = {}
        for checks in ("dialogue", "model"):
            _, out, err = run([path, "--pair", "60-660", "--checks", checks])
            header, *rows = read_csv(out)
            answers[checks] = [dict(zip(header, row)) for row in rows]
        fast = [n for n, row in enumerate(answers["dialogue"]) if row["60ft"] and
                float(row["60ft"]) < 1.0]
        self.assertEqual(len(fast), 37)
        for n in fast:
            self.assertEqual(answers["dialogue"][n]["status"], "refused")
            self.assertIn("60 ft window", answers["dialogue"][n]["note"])
            self.assertEqual(answers["model"][n]["status"], "estimated",
                             answers["model"][n]["note"])
        # The front-wheel-drive cars at a 1/8 mile track fit at the grid's edge.
        edge = [row for row in answers["dialogue"] if "grid edge" in row["note"]]
        self.assertEqual([row["fit_miss"] for row in edge], ["0.044781685", "0.04467225"])
        self.assertTrue(all(row["status"] == "estimated" for row in edge))


class Delimiters(unittest.TestCase):
    def test_a_tab_given_as_a_word_an_escape_or_itself(self):
        log = "date\t60ft\tET\n2024\t1.50\t10.00\n"
        answers = [run([option, given], log.encode())
                   for option, given in (("-d", "tab"), ("-d", "\\t"), ("--delimiter", "\t"))]
        self.assertEqual(answers[0], answers[1])
        self.assertEqual(answers[0], answers[2])
        status, out, err = answers[0]
        self.assertEqual(status, 0, err)
        self.assertTrue(out.decode().startswith("date\t60ft\tET\tpair\tstatus\tnote\test_60ft"))

    def test_every_delimiter_gives_an_answer_that_reads_back(self):
        # Each delimiter -d takes, the log written with it as CSV writers
        # do: the answer reads back as the comma's answer, field for field,
        # a negative number or a decimal quoted where its sign or point is
        # the delimiter.
        rows = list(csv.reader(io.StringIO(slips_world.passes(30))))
        _, commas, _ = run([], slips_world.passes(30).encode())
        expected = list(csv.reader(io.StringIO(commas.decode())))
        for delimiter in sorted(set(string.punctuation) - {'"'}) + [" ", "\t"]:
            with self.subTest(delimiter=delimiter):
                log = io.StringIO()
                csv.writer(log, delimiter=delimiter, lineterminator="\n").writerows(rows)
                status, out, err = run(["-q", "-d", delimiter], log.getvalue().encode())
                self.assertEqual(status, 0, err)
                answer = list(csv.reader(io.StringIO(out.decode()), delimiter=delimiter))
                self.assertEqual(answer, expected)

    def test_a_semicolon_log_read_as_commas_says_how_to_read_it(self):
        status, out, err = run([], b"date;60ft;ET\n2024;1,50;10,00\n")
        self.assertEqual((status, out), (2, b""))
        self.assertEqual(err, 'sprintova-slips: (standard input):1: the header names no column '
                              'the program reads (found 1 column, "date;60ft;ET"); it holds a '
                              "semicolon: try -d ';'\n")


def on_terminal(args, stdin=b"", columns=80, answer_on_terminal=True, errors_on_terminal=True,
                env=None, controlling=False):
    """The program with standard output, standard error or both on a
    terminal of `columns`: its status, what the terminal showed, and what
    went elsewhere of the answer and of standard error."""
    controller, terminal = pty.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as errors:
        def take_terminal():  # as the process's controlling terminal, /dev/tty
            os.setsid()
            fcntl.ioctl(terminal, termios.TIOCSCTTY, 0)

        args = [a.replace("{terminal}", os.ttyname(terminal)) for a in args]
        program = subprocess.Popen([PROGRAM] + list(args), stdin=subprocess.PIPE,
                                   stdout=terminal if answer_on_terminal else out,
                                   stderr=terminal if errors_on_terminal else errors, env=env,
                                   preexec_fn=take_terminal if controlling else None)
        os.close(terminal)
        program.stdin.write(stdin)
        program.stdin.close()
        seen = slips_world.read_terminal(controller)
        status = program.wait(timeout=120)
        os.close(controller)
        out.seek(0)
        errors.seek(0)
        return status, seen.decode().replace("\r\n", "\n"), out.read(), errors.read().decode()


class Terminal(unittest.TestCase):
    LOG = b"60ft,ET\n1.50,10.00\n0.98,10.00\n"

    def test_a_table_on_a_terminal_and_csv_where_asked_for(self):
        status, shown, _, _ = on_terminal([], self.LOG, columns=120, errors_on_terminal=False)
        self.assertEqual(status, 0)
        self.assertEqual(shown.splitlines()[:4], [
            "row pair         status           60ft   330ft     1/8  1000ft     1/4  1/8mph"
            "  1/4mph       miss",
            "  1 60-1320      estimated est   1.501   4.163   6.419   8.363  10.000  109.29"
            "  138.15   +0.001 s",
            "                           slip  1.500                          10.000",
            "  2 60-1320      refused   60-1320: 60 ft window: 60 ft time 0.98 s is outside 1 to"
            " 3 s",
        ])
        status, shown, _, _ = on_terminal(["--format", "csv"], self.LOG,
                                          errors_on_terminal=False)
        self.assertEqual(shown, run([], self.LOG)[1].decode().replace("\r\n", "\n"))

    def test_the_tables_notes_are_cut_to_the_terminals_width(self):
        _, shown, _, _ = on_terminal([], self.LOG, columns=60, errors_on_terminal=False)
        lines = shown.splitlines()
        self.assertEqual(lines[5], "  2 60-1320      refused   60-1320: 60 ft window: 60 ft t...")
        self.assertTrue(all(len(line) <= 60 for line in lines), lines)

    def test_a_note_of_wide_characters_is_cut_to_the_terminals_columns(self):
        # The cell quoted in a note, of CJK characters that take two
        # columns each: cut by columns, the line fits and does not wrap.
        log = "date,60ft,1320ft\n2024,\u516d\u5341\u82f1\u5c3a\u306e\u6642\u9593,10\n"
        _, shown, _, _ = on_terminal([], log.encode(), columns=50, errors_on_terminal=False)
        line = shown.splitlines()[2]  # below the table's two lines of header
        self.assertEqual(line, '  1              bad input column "60ft": "\u516d\u5341...')
        self.assertEqual(sum(2 if unicodedata.east_asian_width(c) == "W" else 1 for c in line), 50)

    def test_no_cell_reaches_the_terminal_with_a_control_or_bidi_character_intact(self):
        # A name column's cell and a note's, holding C0 and C1 controls (as
        # UTF-8 and as raw bytes), an escape and the bidirectional controls:
        # the table shows each as a visible escape.
        bad = b"T\x1b]2;H\x07\xc2\x9b\x9b\xe2\x80\xae\xe2\x81\xa6"
        log = b"track,60ft,ET\n" + bad + b",1.5,10.0\n" + bad + b",1.5" + bad + b",10.0\n"
        status, shown, _, _ = on_terminal([], log, columns=200, errors_on_terminal=False)
        self.assertEqual(status, 1)  # the second row's 60 ft cell is no number
        self.assertIn("T\\x1b]2;H\\x07\\u009b\\x9b\\u202e\\u2066", shown)
        self.assertFalse([c for c in shown if c != "\n" and (
            ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f or c in BIDI_CONTROLS)], shown)

    def test_no_meter_when_the_answer_is_on_the_same_terminal(self):
        # Standard output on it, or -o naming it: by its own name, as
        # /dev/stderr, or as /dev/tty, the controlling terminal.
        log = "60ft,1320ft\n" + "1.5,10.0\n" * 2500
        for output in (None, "{terminal}", "/dev/stderr", "/dev/tty"):
            with self.subTest(output=output):
                args = ["-j", "1"] + (["--format", "table", "-o", output] if output else [])
                status, shown, _, _ = on_terminal(args, log.encode(), controlling=True,
                                                  answer_on_terminal=output is None)
                self.assertEqual(status, 0)
                self.assertNotIn("rows/s", shown)
                self.assertEqual(shown.count("60-1320      estimated"), 2500)
                self.assertIn("sprintova-slips: 2500 rows read: 2500 estimated", shown)


def unique_keys(pairs):
    keys = [key for key, _ in pairs]
    assert len(keys) == len(set(keys)), "a key given twice: %r" % keys
    return dict(pairs)


class Names(unittest.TestCase):
    def test_a_logs_own_columns_keep_their_cells_when_read_by_name(self):
        # The real log has a note column of its own; an answer read back in
        # has every added name.
        status, out, err = run([os.path.join(DATA, "real-slips.csv")])
        self.assertEqual(status, 0, err)
        notes = ["session result"] * 3 + ["1000 ft and 1/4 mile only"]
        rows = list(csv.DictReader(io.StringIO(out.decode(), newline="")))
        self.assertEqual([row["note"] for row in rows], notes)
        self.assertEqual([row["note_2"] for row in rows][:3], [""] * 3)
        self.assertEqual(rows[0]["status"], "estimated")

        status, again, err = run([], out)
        self.assertEqual(status, 0, err)
        header, *rows = read_csv(again)
        self.assertEqual(len(header), len(set(header)))
        self.assertEqual(header[:len(read_csv(out)[0])], read_csv(out)[0])
        flat = [dict(zip(header, row)) for row in rows]
        self.assertEqual([row["note"] for row in flat], notes)
        self.assertEqual(flat[0]["status_2"], "estimated")
        self.assertEqual(flat[0]["est_60ft_2"], flat[0]["est_60ft"])

    def test_no_json_object_has_a_key_twice(self):
        header = b"x,x,x#2,\xff,\xfe,60ft,1320ft\n"
        status, out, err = run(["--format", "json"], header + b"a,b,c,d,e,1.5,10\n")
        self.assertEqual(status, 0, err)
        row = json.loads(out.decode(), object_pairs_hook=unique_keys)[0]
        self.assertEqual(sorted(row["input"].values(), key=str)[-5:], ["a", "b", "c", "d", "e"])
        self.assertEqual(row["input"]["x#2"], "c")


class OutputFile(unittest.TestCase):
    def test_written_only_once_complete_and_never_when_the_log_is_malformed(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "answer.csv")
            status, out, err = run(["-o", target], MIXED_LOG.encode())
            self.assertEqual((status, out), (1, b""))
            with open(target, "rb") as answer:
                self.assertEqual(answer.read(), run([], MIXED_LOG.encode())[1])

            malformed = MIXED_LOG + '2024-06-01,Avon,1.5,,,,,"10.0,,\r\n2024-06-02,Avon,1.6\r\n'
            status, out, err = run(["-o", target, "-"], malformed.encode())
            self.assertEqual(status, 2)
            self.assertEqual(err, "sprintova-slips: (standard input):10: unclosed quote\n")
            with open(target, "rb") as answer:
                self.assertEqual(answer.read(), run([], MIXED_LOG.encode())[1])
            self.assertEqual(os.listdir(folder), ["answer.csv"])

    def test_malformed_log_on_standard_output_writes_nothing(self):
        status, out, err = run([], b"60ft,1320ft\n1.5,10\n1.5,\"10\"x\n")
        self.assertEqual((status, out), (2, b""))
        self.assertEqual(err, "sprintova-slips: (standard input):3: "
                              "text after the closing quote of a field\n")


class Errors(unittest.TestCase):
    def test_each_error_is_one_line_naming_the_problem_with_status_2(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "no-such-log.csv")
            cases = [
                ([missing], b"", "sprintova-slips: %s: No such file or directory\n" % missing),
                (["--speed"], b"", "sprintova-slips: unknown option '--speed'\n"
                                   "sprintova-slips: try --help for the usage\n"),
                (["--pair", "60-1000"], b"", "60-1000"),
                ([], b"", "sprintova-slips: (standard input):1: no header row\n"),
                ([], b"et,1320ft\n10,10\n", "both give 1320ft"),
                (["-o", os.path.join(folder, "none", "x.csv")], b"et,60ft\n", "No such file or directory"),
                # Line ends of CR alone count as lines.
                ([], b"60ft,1320ft\r1.5,10\r1.5,\"10\r1.6,11\r", "(standard input):3: unclosed quote"),
            ]
            for args, stdin, says in cases:
                with self.subTest(args=args):
                    status, out, err = run(args, stdin)
                    self.assertEqual((status, out), (2, b""))
                    self.assertIn(says, err)
                    self.assertTrue(err.startswith("sprintova-slips: "), err)

    def test_names_and_values_in_messages_are_shown_by_one_rule(self):
        """A name or value once reached the terminal raw: a log named with an
        escape retitled the window, cleared the screen and drew a prompt."""
        bad = b"y\x1b]2;H\x07\xe2\x80\xae\xc2\x85\nf$ \xff"
        shown = "y\\x1b]2;H\\x07\\u202e\\u0085\\nf$ \\xff"
        with tempfile.TemporaryDirectory() as folder:
            named = os.path.join(os.fsencode(folder), bad)
            with open(named, "wb"):
                pass
            cases = [
                [named + b"-missing"],  # the log
                ["-o", os.path.join(os.fsencode(folder), b"none", bad)],
                ["--plot", os.path.join(named, b"x")],  # below a file, which is no folder
                ["--format", bad],
                ["--pair", bad],
                ["--checks", bad],
                ["--plot-format", bad],
                ["-j", bad],
            ]
            for args in cases:
                with self.subTest(args=args):
                    done = subprocess.run([PROGRAM] + args, input=b"60ft,ET\n1.5,10\n",
                                          capture_output=True, timeout=120)
                    said = done.stderr.decode("utf-8")
                    self.assertEqual(done.returncode, 2)
                    self.assertIn(shown, said)
                    self.assertFalse([c for c in said if c != "\n" and (
                        ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f or c in BIDI_CONTROLS)], said)

    def test_an_empty_path_is_an_error_and_writes_nothing(self):
        # As a script gives it whose variable was never set.
        with tempfile.TemporaryDirectory() as folder:
            for args in (["-o", ""], ["--plot", ""], [""]):
                with self.subTest(args=args):
                    status, out, err = run(args, MIXED_LOG.encode(), cwd=folder)
                    self.assertEqual((status, out), (2, b""))
                    self.assertIn("an empty path names no file", err)
                    self.assertEqual(os.listdir(folder), [])

    def test_statuses_of_command_lines_and_logs_that_look_odd(self):
        # (args, log, status, what standard error says): "--NAME=" with
        # nothing after it takes no next argument as its value, "--" ends
        # the options, and a line of blanks is a blank line.
        log = slips_world.passes(3)
        with tempfile.TemporaryDirectory() as folder:
            named = os.path.join(folder, "vv.csv")
            dashed = os.path.join(folder, "-name.csv")
            for path in (named, dashed):
                with open(path, "w") as handle:
                    handle.write(log)
            cases = [
                (["-q", "--output=", named], "", 2, "--output: an empty path names no file"),
                (["-q", "--plot=", named], "", 2, "--plot: an empty path names no file"),
                (["-q", "--jobs=", named], "", 2, "--jobs: '' is not a number"),
                (["-j", "abc", named], "", 2, "--jobs: 'abc' is not a number"),
                (["-q", "--", dashed], "", 0, ""),
                (["-q"], log.replace("\n", "\n  \t\r\n", 2), 0, ""),
                (["-q"], "\t\n" + log + " \n", 0, ""),
            ]
            for args, stdin, status, says in cases:
                with self.subTest(args=args, stdin=stdin[:20]):
                    got, out, err = run(args, stdin.encode(), cwd=folder)
                    self.assertEqual(got, status, err)
                    self.assertIn(says, err)
                    if status == 0:
                        self.assertEqual(out, run(["-q"], log.encode())[1])
            with open(named) as handle:
                self.assertEqual(handle.read(), log)

    def test_version_and_help(self):
        status, out, _ = run(["--version"])
        self.assertEqual(status, 0)
        self.assertRegex(out.decode(), r"^sprintova-slips \d+\.\d+\.\d+\n$")
        status, out, _ = run(["--help"])
        self.assertEqual(status, 0)
        self.assertLessEqual(len(out.decode().splitlines()), 24)


class Limits(unittest.TestCase):
    def test_an_endless_line_is_refused_at_its_line_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "answer.csv")
            status, out, err = run(["-o", target, "/dev/zero"])
            self.assertEqual((status, out), (2, b""))
            self.assertEqual(err, "sprintova-slips: /dev/zero:1: record longer than 64 MiB\n")
            self.assertEqual(os.listdir(folder), [])

    @unittest.skipIf(slips_world.sanitized(PROGRAM),
                     "the sanitizers need more address space than the limit")
    def test_running_out_of_memory_is_a_message_and_status_2_and_leaves_no_file(self):
        def limit_memory():
            resource.setrlimit(resource.RLIMIT_AS, (64 << 20, 64 << 20))

        log = b"60ft,1320ft\n" + b"1.5,10\n" * 7_000_000  # 49 MB, more than the limit lets in
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "answer.csv")
            status, out, err = run(["-j", "1", "-o", target], log, preexec_fn=limit_memory)
            self.assertEqual((status, out), (2, b""))
            self.assertEqual(err, "sprintova-slips: out of memory\n")
            self.assertEqual(os.listdir(folder), [])


    @unittest.skipIf(slips_world.sanitized(PROGRAM),
                     "the sanitizers need more address space than the limit")
    def test_a_wide_header_costs_about_twice_the_log(self):
        # 400,000 columns, 3.9 MB: its cells held where they lie in the
        # log's text, it is answered in 64 MB of address space, the program
        # and its libraries included. Held as strings of their own, its
        # names and cells took more than 80 MB.
        columns = 400_000
        names = ["60ft", "1320ft"] + ["c%d" % i for i in range(columns - 2)]
        log = (",".join(names) + "\n" + ",".join(["1.5", "10.2"] + ["x"] * (columns - 2)) +
               "\n").encode()

        def limit_memory():
            resource.setrlimit(resource.RLIMIT_AS, (64 << 20, 64 << 20))

        for form in ("csv", "json"):
            with self.subTest(form=form):
                status, out, err = run(["-q", "-j", "1", "--format", form], log,
                                       preexec_fn=limit_memory)
                self.assertEqual((status, err), (0, ""))
                if form == "csv":
                    header, row = read_csv(out)
                    self.assertEqual((header[:columns], row[:columns]),
                                     (names, ["1.5", "10.2"] + ["x"] * (columns - 2)))
                else:
                    (answer,) = json.loads(out)
                    self.assertEqual(len(answer["input"]), columns)
                    self.assertEqual(answer["status"], "estimated")

    @unittest.skipIf(slips_world.sanitized(PROGRAM),
                     "the sanitizers need more address space than the limit")
    def test_a_wide_log_is_answered_within_twice_its_text_or_refused_whole(self):
        # What the program itself takes of the address space (its libraries
        # mapped, a small log answered) is found first, so that the limits
        # hold on any machine. A wide log must then be answered within that,
        # twice its text and a few MB, as it is without a limit: on one
        # thread, or where the limit has room for their stacks and heaps, on
        # workers; and in less than its text it fails whole.
        columns = 100_000
        # Names given twice each, a seventh of them not ASCII: the JSON keys
        # of the repeats are made. Rows of a few hundred kB, and one of
        # 4.5 MB, whose text is too long to be held whole.
        names = ["60ft", "1320ft"] + [("c%d" if i % 7 else "\u00e9%d") % (i % 50_000)
                                      for i in range(columns - 2)]
        records = [names] + [["1.5", "10.%d" % r] + ["x" * (44 if r == 5 else 1)] * (columns - 2)
                             for r in range(10)]
        log = ("\n".join(",".join(cells) for cells in records) + "\n").encode()

        def limited(limit, args, stdin=log):
            return run(args, stdin,
                       preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))

        # The least address space, to a MiB, in which a log of one row is
        # answered.
        small = slips_world.passes(1).encode()
        low, high = 1, 512
        while high - low > 1:
            middle = (low + high) // 2
            if limited(middle << 20, ["-q", "--format", "json"], small)[0] == 0:
                high = middle
            else:
                low = middle
        bound = (high << 20) + 2 * len(log) + (4 << 20)
        # Room for two workers beside that: each one's stack and the heap the
        # C library keeps for its thread, and the room the program leaves
        # for its own thread to go on.
        workers = bound + 2 * ((8 << 20) + (64 << 20)) + (32 << 20)
        cases = (("csv", "1", bound), ("csv", "4", workers), ("json", "1", bound),
                 ("json", "4", bound), ("table", "1", bound))
        answers = {form: run(["-q", "-j", "1", "--format", form], log)[1]
                   for form in ("csv", "json", "table")}
        for form, jobs, limit in cases:
            with self.subTest(form=form, jobs=jobs, limit=limit >> 20):
                status, out, err = limited(limit, ["-q", "-j", jobs, "--format", form])
                self.assertEqual((status, err), (0, ""))
                self.assertTrue(out == answers[form], "not the answer given without a limit")
        for form in ("csv", "json"):
            with self.subTest(form=form, limit="less than the log"), \
                    tempfile.TemporaryDirectory() as folder:
                target = os.path.join(folder, "answer")
                status, out, err = limited((high << 20) + len(log) // 2,
                                           ["-q", "--format", form, "-o", target])
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(err, "sprintova-slips: out of memory\n")
                self.assertEqual(os.listdir(folder), [])

    @unittest.skipIf(slips_world.sanitized(PROGRAM), "the sanitizers need stacks of their own")
    def test_a_stack_too_small_is_refused_and_a_small_soft_limit_raised(self):
        # (soft, hard) in KiB, and whether the run goes on: with pictures,
        # the deepest the program goes, on the workers and on the thread
        # that draws the summary.
        log = slips_world.passes(40).encode()
        _, answer, _ = run(["-q"], log)
        for soft, hard, runs in ((32, 32, False), (64, 64, False), (64, None, True),
                                 (256, 256, True)):
            with self.subTest(soft=soft, hard=hard), tempfile.TemporaryDirectory() as folder:
                limit = (soft << 10, resource.RLIM_INFINITY if hard is None else hard << 10)
                pictures = os.path.join(folder, "pictures")
                status, out, err = run(
                    ["-q", "-j", "3", "--plot", pictures], log,
                    preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_STACK, limit))
                if runs:
                    self.assertEqual((status, out), (0, answer), err)
                    self.assertIn("summary.svg", os.listdir(pictures))
                else:
                    self.assertEqual((status, out), (2, b""))
                    self.assertEqual(err, "sprintova-slips: the stack limit of %d KiB is below "
                                          "the 256 KiB the program needs\n" % soft)
                    self.assertEqual(os.listdir(folder), [])


# Rows enough for seconds of work on one worker, so that the meter shows.
METER_ROWS = 25000


def meter_on_terminal(columns=80, env=None, args=()):
    """A log that takes seconds on one worker, the answer to a file and
    standard error on a terminal of `columns`: the status, what the terminal
    showed and the answer."""
    log = "60ft,1320ft\n" + "1.5,10.0\n" * METER_ROWS
    if env is None:  # a terminal that takes escape codes, whatever this one is
        env = dict(os.environ, TERM="xterm-256color")
    status, seen, out, _ = on_terminal(["-j", "1"] + list(args), log.encode(), columns,
                                       answer_on_terminal=False, env=env)
    return status, seen, out


class Progress(unittest.TestCase):
    def test_a_terminal_narrowed_mid_run_keeps_no_piece_of_the_meter(self):
        # tmux, as most terminals now do, wraps a line again when its
        # window narrows: the meter's last drawing then takes two lines.
        with tmux_driver.Terminal("meter") as terminal:
            log = terminal.path("log.csv")
            with open(log, "w") as handle:
                handle.write("60ft,1320ft\n" + "1.5,10.0\n" * METER_ROWS)
            terminal.shell("%s -j 1 -o %s %s; echo $? > %s" % (
                PROGRAM, terminal.path("answer.csv"), log, terminal.path("status")))
            terminal.wait_for_text("rows/s")
            terminal.resize(40, 25)
            self.assertEqual(terminal.wait_for_exit(timeout=120), 0)
            shown = "\n".join(terminal.screen())
            self.assertIn(f"{METER_ROWS} rows read", shown)
            for piece in ("rows/s", " left", "[#", f"/{METER_ROWS}"):
                self.assertNotIn(piece, shown)

    def test_meter_on_a_terminal_for_a_long_log(self):
        status, text, out = meter_on_terminal()
        self.assertEqual(status, 0)
        self.assertEqual(len(out.splitlines()), METER_ROWS + 1)
        self.assertIn(f"/{METER_ROWS} rows", text)
        self.assertIn("rows/s", text)
        # The meter is erased before the summary.
        self.assertIn(f"\r\x1b[Ksprintova-slips: {METER_ROWS} rows read: {METER_ROWS} estimated", text)

    def test_no_drawing_of_the_meter_wraps_at_50_columns(self):
        status, seen, _ = meter_on_terminal(50)
        self.assertEqual(status, 0)
        drawings = [d for d in seen.split("\r") if "rows" in d and "read" not in d]
        self.assertTrue(drawings, seen)
        for drawing in drawings:
            self.assertLessEqual(len(drawing.replace("\x1b[K", "")), 49, drawing)

    def test_no_escape_codes_at_a_dumb_terminal(self):
        status, seen, _ = meter_on_terminal(env=dict(os.environ, TERM="dumb"))
        self.assertEqual(status, 0)
        self.assertIn(f"/{METER_ROWS} rows", seen)
        self.assertNotIn("\x1b", seen)
        self.assertIn(f"sprintova-slips: {METER_ROWS} rows read: {METER_ROWS} estimated", seen)

    def test_quiet_shows_neither_meter_nor_account(self):
        status, seen, _ = meter_on_terminal(args=["-q"])
        self.assertEqual((status, seen), (0, ""))


if __name__ == "__main__":
    unittest.main()
