#!/usr/bin/env python3
"""How good sprintova-slips' estimates are on real passes: runs the program
on one or more logs with each pair of times, and prints, as Markdown, the
mean error and the mean absolute error of every err_ column by pair and by
class band, beside the racers' rules of thumb on the same rows, and the
rows whose fit ended at the edge of the model's exponent grid.

    python3 scripts/accuracy.py data/real-slips-more.csv data/real-slips.csv
    python3 scripts/accuracy.py --program build/sprintova-slips -d ';' my-log.csv

A pass that an earlier log already holds, with the same times and speeds,
is counted once. Python 3 and its standard library alone."""

import argparse
import csv
import io
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAIRS = ["60-330", "60-660", "60-1320", "660-1320"]
TIMES = ["60ft", "330ft", "660ft", "1000ft", "1320ft"]
SPEEDS = ["660mph", "1320mph"]
BANDS = ["1/4 mile under 7 s", "1/4 mile 7 to 10 s", "1/4 mile 10 to 13 s",
         "1/4 mile 13 s and over", "1000 ft races", "1/8 mile only"]
# 1/4 mile ET = 1/8 mile ET x k, 1/4 mile mph = 1/8 mile mph x k
ET_RULES = [1.55, 1.56, 1.57]
MPH_RULES = [1.25, 1.26]
DELIMITERS = {"tab": "\t", "\\t": "\t"}


def run_program(program, args, stdin=None):
    done = subprocess.run([program] + args, input=stdin, capture_output=True, text=True)
    if done.returncode not in (0, 1):
        sys.exit("accuracy.py: %s %s: %s" % (program, " ".join(args), done.stderr.strip()))
    return done.stdout


def recognised_names(program):
    """Every name a header may give each recognised column, lowered, as the
    program itself lists them."""
    names = {}
    for line in run_program(program, ["--columns"]).splitlines():
        key, _, others = line.partition(": ")
        names[key] = key
        for name in others.split(", "):
            names[name] = key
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
    keys = [names.get(cell.strip(" \t\r\n").lower()) for cell in header]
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


def pair_times(pair):
    """The recognised columns of the pair's two times, the nearer first."""
    return ["%sft" % feet for feet in pair.split("-")]


def answers(program, path, pair, checks, delimiter_option, columns, rows):
    """Each row's answer with the pair; for a pair whose two columns the log
    lacks, which the program refuses as a whole, rows of no answer."""
    if any(time not in columns for time in pair_times(pair)):
        return [{"status": "missing", "note": ""}] * rows
    out = run_program(program, [path, "--pair", pair, "--checks", checks, "--format", "csv",
                                "-d", delimiter_option, "-q"])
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


def places_of(key):
    return 2 if key.endswith("mph") else 3


def collect(program, logs, checks, delimiter_option):
    names = recognised_names(program)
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


def rules_table(passes):
    lines = ["| pair | class band | rows | 1/4 ET: model | " +
             " | ".join("1/8 x %.2f" % k for k in ET_RULES) + " | rows | 1/4 mph: model | " +
             " | ".join("1/8 mph x %.2f" % k for k in MPH_RULES) + " |",
             "|" + "---|" * (5 + len(ET_RULES) + len(MPH_RULES))]
    for pair in PAIRS:
        for name in BANDS:
            et, et_rules = Tally(), [Tally() for _ in ET_RULES]
            mph, mph_rules = Tally(), [Tally() for _ in MPH_RULES]
            for p in passes:
                row, measured = p["answers"][pair], p["measured"]
                if p["band"] != name or row["status"] != "estimated":
                    continue
                if row.get("err_1320ft") and measured["660ft"] and measured["1320ft"]:
                    et.add(float(row["err_1320ft"]))
                    for tally, k in zip(et_rules, ET_RULES):
                        tally.add(measured["660ft"] * k - measured["1320ft"])
                if row.get("err_1320mph") and measured["660mph"] and measured["1320mph"]:
                    mph.add(float(row["err_1320mph"]))
                    for tally, k in zip(mph_rules, MPH_RULES):
                        tally.add(measured["660mph"] * k - measured["1320mph"])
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
    lines = ["| pair | class band | near time | entered | estimated | err |", "|---|---|---|---|---|---|"]
    for p in passes:
        for pair in PAIRS:
            row = p["dialogue"][pair]
            if row["status"] != "estimated" or "grid edge:" not in row["note"]:
                continue
            near = pair_times(pair)[0]
            error = row.get("err_" + near)
            entered = p["measured"][near]
            lines.append("| %s | %s | %s | %.3f | %s | %s |" % (
                pair, p["band"], near, entered,
                "%.3f" % float(row["est_" + near]) if row.get("est_" + near) else "",
                "%+.3f" % float(error) if error else ""))
    return lines


def counted(n, one, many):
    return "%d %s" % (n, one if n == 1 else many)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("logs", nargs="+", metavar="LOG")
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "sprintova-slips"))
    parser.add_argument("--checks", default="model", choices=["model", "dialogue"])
    parser.add_argument("-d", "--delimiter", default=",")
    options = parser.parse_args()
    passes, repeated = collect(options.program, options.logs, options.checks, options.delimiter)
    out = ["%s from %s%s; `--checks %s`. Each cell: mean error / mean absolute error, "
           "estimate minus measured, s or mph." % (
               counted(len(passes), "pass", "passes"),
               ", ".join(os.path.basename(log) for log in options.logs),
               " (%s counted once)" % counted(repeated, "repeated one", "repeated ones")
               if repeated else "", options.checks),
           ""]
    out += error_table(passes)
    out += ["", "The racers' rules on the same rows: the 1/4 mile from the 1/8 mile, "
            "rule minus measured."]
    out += [""] + rules_table(passes)
    out += ["", "Fits at the edge of the grid, which `--checks dialogue` estimates and notes "
            "and `--checks model` refuses: the nearer time of the pair, entered and "
            "estimated."]
    out += [""] + edge_table(passes)
    print("\n".join(out))


if __name__ == "__main__":
    main()
