"""Both man pages as a reader sees them: rendered by groff, as man renders
them, the texts that matter come out exactly as meant. The pages are
written in scdoc, whose markup can slip silently: underscores make
underlining (`err_<column>` once came out as `err__column_`), and a line
that starts with a dot is a roff request (`...` once lost a dot)."""

import os
import re
import subprocess
import sys
import unittest

GROFF = sys.argv.pop(1) if len(sys.argv) > 2 else "groff"
PAGES = sys.argv.pop(1) if len(sys.argv) > 1 else "build/doc"

# Each page's texts, as they must read once rendered (runs of blanks and
# line ends are one blank).
TEXTS = {
    "sprintova.1": [
        "sprintova [--help | --version]",
        "1 60 ft and 330 ft 2 60 ft and 1/8 mile 3 60 ft and 1/4 mile 4 1/8 mile and 1/4 mile 0 quit",
        '"Values NOT within reasonable range for calculation..."',
        "--help, -h Print a short usage",
        '"sprintova 1.6.0"',
        "Ctrl+Left, Ctrl+Right",
        'the program shows "*Break*"',
        "(TERM=dumb, or a TERM with no terminfo entry)",
        '("Press Any Key To Begin", "Press Any Key To Try Again") takes the whole line, Enter included',
        "NO_COLOR Set and not empty",
        "128+n Ended by signal n",
        "printf ' 0\\n' | sprintova",
        "printf ' 3\\n1.50\\n10.00\\nn\\n' | sprintova | tail -n 26",
        "SEE ALSO sprintova-slips(1)",
    ],
    "sprintova-slips.1": [
        "sprintova-slips [OPTIONS] [FILE]",
        "-o, --output FILE",
        "--pair auto|60-330|60-660|60-1320|660-1320|1320-1320mph|660-660mph",
        "--track quarter|eighth|1000",
        "--units imperial|metric",
        "(0,512 is 0.512)",
        "--plot DIR Also draw each estimated row, as DIR/row-N.svg",
        "as DIR/summary.svg, making DIR if need be",
        '"+10.5 mph", "-0.022 s"',
        "60ft (also 60, 60', 60 feet, Sixty, 18.29 m)",
        "1320mph (also 1320' mph, 1320 ft mph, 1/4 mph, 1/4 mile mph, 1/4 trap, quarter mph, "
        "quarter trap, Fourth_MPH, 402 m mph, MPH, trap)",
        "est_60ft, est_60ft_mph, ... est_g60, est_ratio",
        "(with est_660ft_trap)",
        "(est_0_15 ...)",
        "err_<column> For each recognised column but the pair's two",
        "fit_miss What the fit leaves",
        "(the err_ names that have values)",
        "--format csv|json|table The answer's form.",
        "--checks dialogue|model Which pairs are refused (see CHECKS).",
        "-d, --delimiter CHAR",
        "given as tab, \\t or the tab itself",
        "-q, --quiet No account at the end",
        "--columns The recognised columns",
        "grid edge (model; a note with dialogue)",
        "60 ft window (dialogue) A pair from 60 ft: the 60 ft time is 1 to 3 s.",
        "\"unknown option '-x'\"",
        "share/bash-completion/completions/sprintova-slips Completion of the options",
        "cat log.csv | sprintova-slips --pair 60-1320 -j 4 -",
        "2024-05-04,Santa Pod,1.85,8.05,86.1,12.60,107.2",
        "SEE ALSO sprintova(1)",
        "is followed by _2, or the first _N that neither has",
        "the program's note as note_2",
        "128+n Ended by signal n: SIGHUP (129), SIGINT (130), SIGTERM (143).",
    ],
}


def rendered(page):
    """The page as plain text, tables through tbl as man does, in one line;
    words are not broken at the line ends, so that each text is whole."""
    done = subprocess.run([GROFF, "-t", "-man", "-rHY=0", "-Tutf8", "-P-cbou",
                           os.path.join(PAGES, page)], capture_output=True, check=True)
    return re.sub(r"\s+", " ", done.stdout.decode("utf-8"))


class ManPages(unittest.TestCase):
    def test_the_texts_that_matter_read_as_meant(self):
        for page, texts in TEXTS.items():
            text = rendered(page)
            for wanted in texts:
                with self.subTest(page=page, text=wanted):
                    self.assertIn(wanted, text)

    def test_no_markup_slips_through(self):
        for page in TEXTS:
            text = rendered(page)
            with self.subTest(page=page):
                self.assertNotIn("__", text)  # an underscore that began or ended underlining
                self.assertIsNone(re.search(r"\bT\{|\bT\}", text))  # a table tbl never saw
                self.assertIsNone(re.search(r"(?<![.\w])\.\.(?![.\w])", text))  # a lost dot

    def test_each_section_once(self):
        # A second section of a name (two FILES) splits what a reader looks
        # for in one place, and "see FILES" names only one of them.
        for page in TEXTS:
            with open(os.path.join(PAGES, page)) as handle:
                sections = re.findall(r"^\.SH (.*)$", handle.read(), re.M)
            with self.subTest(page=page):
                self.assertEqual(len(sections), len(set(sections)), sections)


if __name__ == "__main__":
    unittest.main()
