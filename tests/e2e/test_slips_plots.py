"""sprintova-slips --plot: one picture per estimated row, of exactly those
rows, and one of the whole log when some row has an error to show, in SVG
or PNG, without changing the answer; the same bytes for any number of
workers; a folder that cannot be made, or a picture that cannot be
written, is an error and no answer is put in place."""

import csv
import io
import os
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import slips_world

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
            # One message, among what a sanitizer adds of its own.
            self.assertEqual(len([line for line in err.splitlines()
                                  if line.startswith("sprintova-slips")]), 1, err)
            self.assertFalse(os.path.exists(answer))


class OpenFileLimit(unittest.TestCase):
    @unittest.skipIf(slips_world.sanitized(PROGRAM), "the sanitizers open files of their own")
    def test_pictures_under_a_limit_on_open_files_are_drawn_as_designed_or_refused(self):
        # (files that may be open, jobs): as many workers as have room for a
        # picture's file each, and fontconfig room for its configuration,
        # so the pictures are those of an unlimited run; or, where not one
        # worker has room, a refusal, and no picture.
        log = LOG * 20
        with tempfile.TemporaryDirectory() as folder:
            whole = os.path.join(folder, "whole")
            self.assertEqual(run(["-q", "--plot", whole], log)[0], 1)  # its bad rows
            for files, jobs, drawn in ((10, "15", True), (12, "4", True), (8, "1", True),
                                       (6, "15", False), (5, "1", False)):
                with self.subTest(files=files, jobs=jobs):
                    pictures = os.path.join(folder, "limited-%d-%s" % (files, jobs))
                    done = subprocess.run(
                        [PROGRAM, "-q", "-j", jobs, "--plot", pictures], input=log.encode(),
                        capture_output=True, timeout=120,
                        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE,
                                                              (files, files)))
                    err = done.stderr.decode()
                    if drawn:
                        self.assertEqual(done.returncode, 1, err)
                        self.assertEqual(err, "")
                        self.assertEqual(sorted(os.listdir(pictures)), sorted(os.listdir(whole)))
                        for name in os.listdir(whole):
                            with open(os.path.join(whole, name), "rb") as a, \
                                    open(os.path.join(pictures, name), "rb") as b:
                                self.assertEqual(a.read(), b.read(), name)
                    else:
                        self.assertEqual((done.returncode, done.stdout), (2, b""))
                        self.assertEqual(err, "sprintova-slips: --plot: too few files may be open "
                                              "at once (ulimit -n) to draw the pictures\n")
                        self.assertFalse(os.path.exists(pictures))


if __name__ == "__main__":
    unittest.main()
