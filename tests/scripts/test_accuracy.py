"""scripts/accuracy.py on the built program: the README's accuracy table is
what the script makes of the project's real passes today, and the script
reads any log as the program does: other names of the columns, another
delimiter, a pass repeated in a second log counted once, and the racers'
rules worked out on the same rows."""

import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova-slips"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "accuracy.py")
README_LOGS = ["data/real-slips-more.csv", "data/real-slips.csv"]
BEGIN = "<!-- accuracy: python3 scripts/accuracy.py"
END = "<!-- /accuracy -->"


def accuracy(*args):
    done = subprocess.run([sys.executable, SCRIPT, "--program", PROGRAM] + list(args),
                          capture_output=True, text=True, cwd=ROOT, timeout=120)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return done.stdout


def table_row(text, starts):
    rows = [line for line in text.splitlines() if line.startswith(starts)]
    if len(rows) != 1:
        raise AssertionError("%d rows start with %r in\n%s" % (len(rows), starts, text))
    return [cell.strip() for cell in rows[0].strip("|").split("|")]


def quoted_tables(text):
    """Each table the text quotes, with the arguments of the command in its
    comment."""
    tables = []
    for part in text.split(BEGIN)[1:]:
        args, _, rest = part.partition("-->")
        tables.append((args.split(), rest.split(END, 1)[0].strip("\n")))
    return tables


class ReadmeTable(unittest.TestCase):
    def test_the_readme_and_the_docs_hold_what_the_script_makes_today(self):
        pages = ["README.md"] + sorted(os.path.join("doc", name)
                                       for name in os.listdir(os.path.join(ROOT, "doc"))
                                       if name.endswith(".md"))
        found = {}
        for page in pages:
            with open(os.path.join(ROOT, page), encoding="utf-8") as source:
                found[page] = quoted_tables(source.read())
        self.assertTrue(found["README.md"], "the README holds no accuracy table")
        self.assertTrue(any(not args for tables in found.values() for args, _ in tables) or
                        any(args == README_LOGS for tables in found.values()
                            for args, _ in tables), "no page holds the whole table")
        for page, tables in found.items():
            for args, table in tables:
                with self.subTest(page=page, args=args):
                    self.assertEqual(table, accuracy(*args).strip("\n"),
                                     "the accuracy table of %s is stale: run the command in its "
                                     "comment" % page)


class AnyFolder(unittest.TestCase):
    def test_from_a_build_folder_it_runs_that_folders_program_on_the_real_passes(self):
        # No --program and no log: the program of the folder it is started
        # in, and the project's real passes.
        folder = os.path.dirname(os.path.abspath(PROGRAM))
        done = subprocess.run([sys.executable, SCRIPT, "--brief"], capture_output=True,
                              text=True, cwd=folder, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, accuracy("--brief", *README_LOGS))
        self.assertIn("| 660-660mph | 1/4 mile under 7 s |", done.stdout)


class AnyLog(unittest.TestCase):
    def write(self, folder, name, text):
        path = os.path.join(folder, name)
        with open(path, "w", newline="") as log:
            log.write(text)
        return path

    def test_other_names_another_delimiter_and_a_repeated_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            first = self.write(folder, "a.csv", "car;60';1/8;eighth mph;ET;MPH\n"
                                                "one;1.85;8.00;86;12.50;107.5\n")
            second = self.write(folder, "b.csv", "car;60';1/8;eighth mph;ET;MPH\n"
                                                 "again;1.85;8.00;86;12.50;107.5\n")
            out = accuracy("-d", ";", first, second)
        self.assertTrue(out.startswith("1 pass from a.csv, b.csv (1 repeated one counted once)"),
                        out)
        errors, rules = out.split("racers' rules", 1)
        rules, inverse = rules.split("1/8 mile from the 1/4 mile", 1)
        row = table_row(errors, "| 60-660 | 1/4 mile 10 to 13 s | 1 | ")
        self.assertRegex(row[7], r"^[+-]\d\.\d{3} / \d\.\d{3}$")  # the 1/4 mile's error
        # The 1/8 mile time and trap speed, as a pair: the 1/4 mile's error.
        row = table_row(errors, "| 660-660mph | 1/4 mile 10 to 13 s | 1 | ")
        self.assertRegex(row[7], r"^[+-]\d\.\d{3} / \d\.\d{3}$")
        # 8.00 x 1.55 = 12.40 against 12.50; 86 x 1.25 = 107.5 against 107.5.
        for pair in ("60-660", "660-660mph"):
            with self.subTest(pair=pair):
                ruled = table_row(rules, "| %s | 1/4 mile 10 to 13 s |" % pair)
                self.assertEqual(ruled[4:7],
                                 ["-0.100 / 0.100", "-0.020 / 0.020", "+0.060 / 0.060"])
                self.assertEqual(ruled[9:11], ["+0.00 / 0.00", "+0.86 / 0.86"])
        # The other way: 12.50 / 1.55 = 8.065 against 8.00; 107.5 / 1.26 = 85.32 against 86.
        ruled = table_row(inverse, "| 1320-1320mph | 1/4 mile 10 to 13 s |")
        self.assertEqual(ruled[4:7], ["+0.065 / 0.065", "+0.013 / 0.013", "-0.038 / 0.038"])
        self.assertEqual(ruled[9:11], ["+0.00 / 0.00", "-0.68 / 0.68"])

    def test_each_pass_falls_in_the_band_of_its_quarter_mile(self):
        with tempfile.TemporaryDirectory() as folder:
            log = self.write(folder, "bands.csv",
                             "60ft,1/8,1000ft,1/4\n"
                             "1.0,4.3,,6.6\n1.5,6.2,,9.6\n1.8,8.1,,12.5\n2.0,9.2,,14.3\n"
                             "0.9,3.3,4.1,\n2.0,9.2,,\n")
            out = accuracy(log).split("racers' rules", 1)[0]
        for name in ["1/4 mile under 7 s", "1/4 mile 7 to 10 s", "1/4 mile 10 to 13 s",
                     "1/4 mile 13 s and over", "1000 ft races", "1/8 mile only"]:
            with self.subTest(band=name):
                self.assertEqual(table_row(out, "| 60-660 | %s |" % name)[2], "1")


if __name__ == "__main__":
    unittest.main()
