"""sprintova-slips --plot: one picture per estimated row, of exactly those
rows, and one of the whole log when some row has an error to show, in SVG
or PNG, without changing the answer; the same bytes for any number of
workers; a folder that cannot be made, or a picture that cannot be
written, is an error and no answer is put in place."""

import csv
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova-slips"

LOG = (
    "date,track,60ft,1/8,1/8 mph,ET,MPH\n"
    "2024-04-06,Santa Pod,1.50,,,10.00,\n"        # estimated
    "2024-04-06,Santa Pod,0.98,,,12,\n"           # refused: 60 ft too quick
    "2024-04-07,York,2.10,9.21,77.4,14.31,96.9\n"  # estimated, with measured values
    "2024-04-07,York,,,,12.9,\n"                  # missing
    "2024-04-08,Avon,1.8x,,,13,\n"                # bad input
    "2024-04-08,Avon,1.9,8.1,,12.7,\n"            # estimated
)
ESTIMATED_ROWS = [1, 3, 6]
ROW_PICTURES = ["row-%d.svg" % n for n in ESTIMATED_ROWS]
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def run(args, stdin=LOG):
    done = subprocess.run([PROGRAM] + args, input=stdin.encode(), capture_output=True,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr.decode()


class Plots(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="sprintova-plots-")

    def tearDown(self):
        shutil.rmtree(self.directory, ignore_errors=True)

    def test_svg_pictures_of_exactly_the_estimated_rows(self):
        folder = os.path.join(self.directory, "new", "pictures")  # made as needed
        status, out, err = run(["--plot", folder, "-j", "3"])
        self.assertEqual(status, 1, err)  # one row is bad input
        rows = list(csv.DictReader(io.StringIO(out.decode())))
        estimated = [n for n, row in enumerate(rows, 1) if row["status"] == "estimated"]
        self.assertEqual(estimated, ESTIMATED_ROWS)
        self.assertEqual(sorted(os.listdir(folder)), sorted(ROW_PICTURES + ["summary.svg"]))
        for name in ROW_PICTURES + ["summary.svg"]:
            root = ElementTree.parse(os.path.join(folder, name)).getroot()
            self.assertTrue(root.tag.endswith("svg"), root.tag)
            self.assertEqual(root.get("width"), "800px", name)  # pixels, not points
            if name != "summary.svg":
                self.assertEqual(root.get("height"), "500px", name)
                self.assertEqual(root.get("viewBox"), "0 0 800 500", name)

    def test_png_pictures_are_800_by_500(self):
        status, _, err = run(["--plot", self.directory, "--plot-format", "png"])
        self.assertEqual(status, 1, err)
        self.assertEqual(sorted(os.listdir(self.directory)),
                         sorted(["row-%d.png" % n for n in ESTIMATED_ROWS] + ["summary.png"]))
        with open(os.path.join(self.directory, "row-3.png"), "rb") as picture:
            head = picture.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", head[16:24]), (800, 500))

    def test_the_answer_is_the_same_with_pictures_or_without(self):
        for form in (["--format", "csv"], ["--format", "json"]):
            plain = run(form)
            pictured = run(form + ["--plot", self.directory, "-j", "4"])
            self.assertEqual(pictured[:2], plain[:2], form)

    def test_the_same_pictures_for_any_number_of_workers(self):
        with open(os.path.join(DATA, "real-slips-more.csv"), "rb") as log:
            text = log.read().decode()
        pictures = {}
        for jobs in ("1", "15"):
            folder = os.path.join(self.directory, "j" + jobs)
            status, _, err = run(["--plot", folder, "-j", jobs], text)
            self.assertEqual(status, 0, err)
            pictures[jobs] = {}
            for name in os.listdir(folder):
                with open(os.path.join(folder, name), "rb") as picture:
                    pictures[jobs][name] = picture.read()
        self.assertIn("summary.svg", pictures["1"])
        self.assertEqual(len(pictures["1"]), 53)  # 52 estimated rows and the summary
        self.assertEqual(sorted(pictures["1"]), sorted(pictures["15"]))
        for name, picture in pictures["1"].items():
            self.assertEqual(picture, pictures["15"][name], name)

    def test_no_summary_picture_when_no_row_has_an_error_it_counts(self):
        # Front-wheel-drive cars at a 1/8 mile track: fits at the grid's edge,
        # whose errors the account, and so the summary, leave out.
        status, _, err = run(["--plot", self.directory],
                             "60ft,1/8,1/8 mph\n2.069,9.928,68.34\n2.072,9.943,68.13\n")
        self.assertEqual(status, 0, err)
        self.assertEqual(sorted(os.listdir(self.directory)), ["row-1.svg", "row-2.svg"])

    def test_a_summary_picture_that_cannot_be_written_puts_no_answer_in_place(self):
        os.mkdir(os.path.join(self.directory, "summary.svg"))  # in the picture's way
        answer = os.path.join(self.directory, "answer.csv")
        status, out, err = run(["--plot", self.directory, "-o", answer])
        self.assertEqual(status, 2, err)
        self.assertEqual(out, b"")
        self.assertTrue(err.startswith("sprintova-slips: " + os.path.join(self.directory, "summary.svg") + ": "), err)
        # One message (a sanitized build may report after it, on its own).
        self.assertEqual([line for line in err.splitlines() if line.startswith("sprintova-slips")],
                         err.splitlines()[:1], err)
        self.assertFalse(os.path.exists(answer))

    def test_a_folder_that_cannot_be_made_writes_nothing(self):
        blocker = os.path.join(self.directory, "a-file")
        with open(blocker, "w") as handle:
            handle.write("not a folder\n")
        answer = os.path.join(self.directory, "answer.csv")
        for folder in (blocker, os.path.join(blocker, "below")):
            status, out, err = run(["--plot", folder, "-o", answer])
            self.assertEqual(status, 2, folder)
            self.assertEqual(out, b"")
            self.assertTrue(err.startswith("sprintova-slips: " + folder + ": "), err)
            self.assertEqual(len(err.splitlines()), 1, err)
            self.assertFalse(os.path.exists(answer))


if __name__ == "__main__":
    unittest.main()
