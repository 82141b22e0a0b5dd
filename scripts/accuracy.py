#!/usr/bin/env python3
"""How good sprintova-slips' estimates are on real passes: runs the program
on one or more logs with each pair (two times, or a time and its trap
speed), and prints, as Markdown, the mean error and the mean absolute error
of every err_ column by pair and by class band, beside the racers' rules of
thumb on the same rows (the 1/4 mile from the 1/8, and the 1/8 from the
1/4), and the rows whose fit ended at the edge of the model's exponent grid.

    python3 scripts/accuracy.py              # the project's real passes, in data/
    python3 ../scripts/accuracy.py --brief   # from a build folder: its own program
    python3 scripts/accuracy.py --program build/sprintova-slips -d ';' my-log.csv

Without --program it runs the sprintova-slips of the folder it is started
in, where there is one (any build folder), else build/sprintova-slips of
the project, else the one on the PATH.

A pass that an earlier log already holds, with the same times and speeds,
is counted once. Python 3 and its standard library alone."""

import argparse
import csv
import io
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAIRS = ["60-330", "60-660", "60-1320", "660-1320", "1320-1320mph", "660-660mph"]
TIMES = ["60ft", "330ft", "660ft", "1000ft", "1320ft"]
SPEEDS = ["660mph", "1320mph"]
BANDS = ["1/4 mile under 7 s", "1/4 mile 7 to 10 s", "1/4 mile 10 to 13 s",
         "1/4 mile 13 s and over", "1000 ft races", "1/8 mile only"]
# 1/4 mile ET = 1/8 mile ET x k, 1/4 mile mph = 1/8 mile mph x k
ET_RULES = [1.55, 1.56, 1.57]
MPH_RULES = [1.25, 1.26]
DELIMITERS = {"tab": "\t", "\\t": "\t"}
TRACK = ["quarter"]  # --track, as main() sets it


def run_program(program, args, stdin=None):
    done = subprocess.run([program] + args, input=stdin, capture_output=True, text=True)
    if done.returncode not in (0, 1):
        sys.exit("accuracy.py: %s %s: %s" % (program, " ".join(args), done.stderr.strip()))
    return done.stdout


def normalised(name):
    """A header name as the program matches it: in lower case, without
    blanks or underscores, a km/h word read as mph."""
    name = "".join(c for c in name.lower() if c not in " \t\r\n_")
    for word in ("km/h", "kmh", "kph"):
        if word in name:
            return name.replace(word, "mph", 1)
    return name


def recognised_names(program, track):
    """Every name a header may give each recognised column, normalised, as
    the program itself lists them for the track."""
    names = {}
    for line in run_program(program, ["--columns", "--track", track]).splitlines():
        key, _, others = line.partition(": ")
        if not others or key.startswith("("):  # the closing word on km/h
            continue
        names[normalised(key)] = key
        for name in others.split(", "):
            names[normalised(name)] = key
    return names


def number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return value if value > 0 else None


def read_passes(path, delimiter, names):
    """The recognised columns the header has, and each row's measured values
    by recognised column, None where absent."""
    with open(path, newline="", encoding="utf-8-sig") as log:
        rows = [row for row in csv.reader(log, delimiter=delimiter) if row]
    header, rows = rows[0], rows[1:]
    keys = [names.get(normalised(cell)) for cell in header]
    passes = []
    for row in rows:
        measured = {key: None for key in TIMES + SPEEDS}
        for key, cell in zip(keys, row):
            if key is not None:
                measured[key] = number(cell)
        passes.append(measured)
    return set(keys), passes


def band(measured):
    quarter = measured["1320ft"]
    if quarter is not None:
        if quarter < 7:
            return BANDS[0]
        if quarter < 10:
            return BANDS[1]
        if quarter < 13:
            return BANDS[2]
        return BANDS[3]
    return BANDS[4] if measured["1000ft"] is not None else BANDS[5]


def pair_columns(pair):
    """The recognised columns of the pair's two figures, the one the fit
    misses first: the nearer of two times, or the trap speed of a time and
    its trap."""
    first, second = pair.split("-")
    if second.endswith("mph"):
        return [second, first + "ft"]
    return [first + "ft", second + "ft"]


def answers(program, path, pair, checks, delimiter_option, columns, rows):
    """Each row's answer with the pair; for a pair whose two columns the log
    lacks, which the program refuses as a whole, rows of no answer."""
    if any(column not in columns for column in pair_columns(pair)):
        return [{"status": "missing", "note": ""}] * rows
    out = run_program(program, [path, "--pair", pair, "--checks", checks, "--format", "csv",
                                "-d", delimiter_option, "--track", TRACK[0], "-q"])
    rows = list(csv.reader(io.StringIO(out), delimiter=DELIMITERS.get(delimiter_option,
                                                                      delimiter_option)))
    return [dict(zip(rows[0], row)) for row in rows[1:]]


class Tally:
    def __init__(self):
        self.values = []

    def add(self, value):
        self.values.append(value)

    def text(self, places):
        if not self.values:
            return ""
        mean = sum(self.values) / len(self.values)
        absolute = sum(abs(v) for v in self.values) / len(self.values)
        return "%+.*f / %.*f" % (places, mean, places, absolute)


# The estimate that each recognised column is held against.
ESTIMATE_OF = {"60ft": "est_60ft", "330ft": "est_330ft", "660ft": "est_660ft",
               "1000ft": "est_1000ft", "1320ft": "est_1320ft", "660mph": "est_660ft_trap",
               "1320mph": "est_1320ft_trap"}


def places_of(key):
    return 2 if key.endswith("mph") else 3


def collect(program, logs, checks, delimiter_option, track):
    names = recognised_names(program, track)
    delimiter = DELIMITERS.get(delimiter_option, delimiter_option)
    seen, passes, repeated = set(), [], 0
    for path in logs:
        columns, measurements = read_passes(path, delimiter, names)
        answered, edges = {}, {}
        for pair in PAIRS:
            answered[pair] = answers(program, path, pair, checks, delimiter_option, columns,
                                     len(measurements))
            edges[pair] = answers(program, path, pair, "dialogue", delimiter_option, columns,
                                  len(measurements))
        for index, measured in enumerate(measurements):
            signature = tuple(measured[key] for key in TIMES + SPEEDS)
            if signature in seen:
                repeated += 1
                continue
            seen.add(signature)
            passes.append({"measured": measured, "band": band(measured),
                           "answers": {pair: answered[pair][index] for pair in PAIRS},
                           "dialogue": {pair: edges[pair][index] for pair in PAIRS}})
    return passes, repeated


def error_table(passes):
    lines = ["| pair | class band | rows | " + " | ".join("err_" + key for key in TIMES + SPEEDS)
             + " |", "|" + "---|" * (3 + len(TIMES + SPEEDS))]
    for pair in PAIRS:
        for name in BANDS:
            rows = [p["answers"][pair] for p in passes
                    if p["band"] == name and p["answers"][pair]["status"] == "estimated"]
            if not rows:
                continue
            cells = []
            for key in TIMES + SPEEDS:
                tally = Tally()
                for row in rows:
                    if row.get("err_" + key):
                        tally.add(float(row["err_" + key]))
                cells.append(tally.text(places_of(key)))
            lines.append("| %s | %s | %d | %s |" % (pair, name, len(rows), " | ".join(cells)))
    return lines


def rules_table(passes, to_quarter, pairs=PAIRS):
    """The model's error at the far mark beside the rules': the 1/4 mile
    from the 1/8 (1/8 x k) with `to_quarter`, else the 1/8 from the 1/4
    (1/4 / k)."""
    given, wanted = ("660", "1320") if to_quarter else ("1320", "660")
    given_name, wanted_name = ("1/8", "1/4") if to_quarter else ("1/4", "1/8")
    rule = "x" if to_quarter else "/"
    lines = ["| pair | class band | rows | %s ET: model | " % wanted_name +
             " | ".join("%s %s %.2f" % (given_name, rule, k) for k in ET_RULES) +
             " | rows | %s mph: model | " % wanted_name +
             " | ".join("%s mph %s %.2f" % (given_name, rule, k) for k in MPH_RULES) + " |",
             "|" + "---|" * (5 + len(ET_RULES) + len(MPH_RULES))]

    def ruled(value, k):
        return value * k if to_quarter else value / k

    for pair in pairs:
        for name in BANDS:
            et, et_rules = Tally(), [Tally() for _ in ET_RULES]
            mph, mph_rules = Tally(), [Tally() for _ in MPH_RULES]
            for p in passes:
                row, measured = p["answers"][pair], p["measured"]
                if p["band"] != name or row["status"] != "estimated":
                    continue
                if row.get("err_%sft" % wanted) and measured[given + "ft"] and \
                        measured[wanted + "ft"]:
                    et.add(float(row["err_%sft" % wanted]))
                    for tally, k in zip(et_rules, ET_RULES):
                        tally.add(ruled(measured[given + "ft"], k) - measured[wanted + "ft"])
                if row.get("err_%smph" % wanted) and measured[given + "mph"] and \
                        measured[wanted + "mph"]:
                    mph.add(float(row["err_%smph" % wanted]))
                    for tally, k in zip(mph_rules, MPH_RULES):
                        tally.add(ruled(measured[given + "mph"], k) - measured[wanted + "mph"])
            if not et.values and not mph.values:
                continue
            lines.append("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
                pair, name, len(et.values) or "", et.text(3),
                " | ".join(t.text(3) for t in et_rules), len(mph.values) or "", mph.text(2),
                " | ".join(t.text(2) for t in mph_rules)))
    return lines


def edge_table(passes):
    """The rows that the dialogue's checks let through but whose fit ended at
    the edge of the grid: the model's range, and the miss it leaves."""
    lines = ["| pair | class band | missed | entered | estimated | fit_miss |",
             "|---|---|---|---|---|---|"]
    for p in passes:
        for pair in PAIRS:
            row = p["dialogue"][pair]
            if row["status"] != "estimated" or "grid edge:" not in row["note"]:
                continue
            missed = pair_columns(pair)[0]
            places = places_of(missed)
            miss = row.get("fit_miss")
            entered = p["measured"][missed]
            estimate = row.get(ESTIMATE_OF[missed])
            lines.append("| %s | %s | %s | %.*f | %s | %s |" % (
                pair, p["band"], missed, places, entered,
                "%.*f" % (places, float(estimate)) if estimate else "",
                "%+.*f" % (places, float(miss)) if miss else ""))
    return lines


def counted(n, one, many):
    return "%d %s" % (n, one if n == 1 else many)


def default_program():
    """The program of the folder the script is started in, of the project's
    build folder, or of the PATH."""
    for candidate in (os.path.join(os.getcwd(), "sprintova-slips"),
                      os.path.join(ROOT, "build", "sprintova-slips")):
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    found = shutil.which("sprintova-slips")
    if found is None:
        sys.exit("accuracy.py: no sprintova-slips here, in build/ or on the PATH: "
                 "build it, or give --program")
    return found


DEFAULT_LOGS = [os.path.join(ROOT, "data", "real-slips-more.csv"),
                os.path.join(ROOT, "data", "real-slips.csv")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("logs", nargs="*", metavar="LOG",
                        help="logs of real passes (default: the project's, in data/)")
    parser.add_argument("--program", help="the sprintova-slips to run")
    parser.add_argument("--brief", action="store_true",
                        help="only the time and trap pairs against the racers' rules")
    parser.add_argument("--checks", default="model", choices=["model", "dialogue"])
    parser.add_argument("-d", "--delimiter", default=",")
    parser.add_argument("--track", default="quarter", choices=["quarter", "eighth", "1000"])
    options = parser.parse_args()
    options.logs = options.logs or DEFAULT_LOGS
    options.program = options.program or default_program()
    TRACK[0] = options.track
    passes, repeated = collect(options.program, options.logs, options.checks, options.delimiter,
                               options.track)
    out = ["%s from %s%s; `--checks %s`. Each cell: mean error / mean absolute error, "
           "estimate minus measured, s or mph." % (
               counted(len(passes), "pass", "passes"),
               ", ".join(os.path.basename(log) for log in options.logs),
               " (%s counted once)" % counted(repeated, "repeated one", "repeated ones")
               if repeated else "", options.checks),
           ""]
    if options.brief:
        out += ["The 1/4 mile from the 1/8 mile time and trap speed (660-660mph) against the "
                "racers' rules, rule minus measured:", ""]
        out += rules_table(passes, True, ["660-660mph"])
        out += ["", "The 1/8 mile from the 1/4 mile time and trap speed (1320-1320mph):", ""]
        out += rules_table(passes, False, ["1320-1320mph"])
        print("\n".join(out))
        return
    out += error_table(passes)
    out += ["", "The racers' rules on the same rows: the 1/4 mile from the 1/8 mile, "
            "rule minus measured."]
    out += [""] + rules_table(passes, True)
    out += ["", "And the 1/8 mile from the 1/4 mile, rule minus measured."]
    out += [""] + rules_table(passes, False)
    out += ["", "Fits at the edge of the grid, which `--checks dialogue` estimates and notes "
            "and `--checks model` refuses: the figure of the pair that the fit misses, "
            "entered and estimated, and the miss."]
    out += [""] + edge_table(passes)
    print("\n".join(out))


if __name__ == "__main__":
    main()
