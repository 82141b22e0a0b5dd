"""Runs the built program with its keys on standard input and splits what it
writes into the screens it finished."""

import subprocess


def run(program, keys, timeout=30):
    """Returns (exit status, list of screens, each a list of 25 rows)."""
    done = subprocess.run([program], input=keys.encode("latin-1"), capture_output=True,
                          timeout=timeout)
    text = done.stdout.decode("latin-1")
    screens = []
    for chunk in text.split("\f\n")[:-1]:
        rows = chunk.split("\n")
        assert rows[-1] == "", "a screen must end with a line end before the form feed"
        rows = rows[:-1]
        assert len(rows) == 25, f"a screen has 25 rows, got {len(rows)}"
        screens.append(rows)
    assert text.endswith("\f\n") or text == "", "output must end with a screen"
    return done.returncode, screens
