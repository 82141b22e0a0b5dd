"""The bash completion of sprintova-slips, sourced in bash and asked as bash
asks it (COMP_WORDS and COMP_CWORD set, the function called): every option
the program's --help lists and no other, the words each option takes as the
help names them, and files and folders where a path goes."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/sprintova-slips"
COMPLETION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                          "sprintova-slips.bash-completion")


def complete(words, folder=None):
    """What the completion offers for the last of `words`, as bash would
    call it once the command line reads `sprintova-slips WORDS`."""
    script = ('source "$1"; shift; COMP_WORDS=(sprintova-slips "$@"); '
              'COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _sprintova_slips; '
              'printf "%s\\n" "${COMPREPLY[@]}"')
    done = subprocess.run(["bash", "-c", script, "bash", COMPLETION] + words, cwd=folder,
                          capture_output=True, text=True, timeout=30, check=True)
    return sorted(line for line in done.stdout.splitlines() if line)


def help_text():
    return subprocess.run([PROGRAM, "--help"], capture_output=True, text=True,
                          check=True).stdout


class Completion(unittest.TestCase):
    def test_offers_every_option_of_the_help_and_no_other(self):
        options = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", help_text().split("Options:")[1]
                                 .split("\n\n")[0]))
        self.assertEqual(set(complete(["-"])), options)
        self.assertEqual(complete(["--p"]), ["--pair", "--plot", "--plot-format"])

    def test_offers_the_words_each_option_takes(self):
        help = help_text()
        pairs = re.search(r"Pairs in auto's order: (.*)", help).group(1)
        cases = {
            "--format": re.search(r"--format (\S+)", help).group(1).split("|"),
            "--checks": re.search(r"--checks (\S+)", help).group(1).split("|"),
            "--plot-format": re.search(r"--plot-format (\S+)", help).group(1).split("|"),
            "--track": re.search(r"--track (\S+)", help).group(1).split("|"),
            "--units": re.search(r"--units (\S+)", help).group(1).split("|"),
            "--pair": ["auto"] + pairs.split(),
            "-d": [",", ";", "tab"],
        }
        for option, words in cases.items():
            with self.subTest(option=option):
                self.assertEqual(complete([option, ""]), sorted(words))
        self.assertEqual(complete(["--format", "j"]), ["json"])
        self.assertEqual(complete(["--checks=m"]), ["model"])
        self.assertEqual(complete(["--pair", "=", "60-1"]), ["60-1320"])  # split at '=' by bash

    def test_offers_files_for_the_log_and_the_answer_and_folders_for_pictures(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("log.csv", "longer.csv", "notes.txt"):
                open(os.path.join(folder, name), "w").close()
            os.mkdir(os.path.join(folder, "laps"))
            self.assertEqual(complete(["l"], folder), ["laps", "log.csv", "longer.csv"])
            self.assertEqual(complete(["-o", "n"], folder), ["notes.txt"])
            self.assertEqual(complete(["--plot", "l"], folder), ["laps"])
            self.assertEqual(complete(["-j", ""], folder), [])


if __name__ == "__main__":
    unittest.main()
