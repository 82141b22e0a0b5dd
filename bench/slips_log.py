"""Writes a log of time slips for timing sprintova-slips on many rows:
python3 bench/slips_log.py 20000 > /tmp/log.csv

The passes are made up but plausible (street and strip cars, 60 ft in 1.3
to 2.5 s, a few quicker), every row different, the same log on every run; a few rows lack
times, so every pair and every answer occurs."""

import random
import sys


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    dice = random.Random(20000)
    out = sys.stdout
    out.write("date,track,lane,60ft,330ft,1/8,1/8 mph,1000ft,1/4,mph,notes\n")
    for n in range(rows):
        # One pass in fifty launches like a pro car, which the checks refuse.
        sixty = dice.uniform(0.9, 0.99) if dice.random() < 0.02 else dice.uniform(1.3, 2.5)
        quarter = sixty * dice.uniform(5.6, 6.4)
        eighth = quarter / dice.uniform(1.52, 1.6)
        cells = [
            "2024-%02d-%02d" % (n % 12 + 1, n % 28 + 1), "Track %d" % (n % 17), "LR"[n % 2],
            "%.3f" % sixty, "%.3f" % (sixty * dice.uniform(2.6, 2.9)), "%.3f" % eighth,
            "%.2f" % (700 / eighth), "%.3f" % (quarter * 0.83), "%.3f" % quarter,
            "%.2f" % (1380 / quarter), "pass %d" % n,
        ]
        for column in dice.sample(range(3, 10), dice.choice([0, 0, 0, 1, 2, 4])):
            cells[column] = ""
        out.write(",".join(cells) + "\n")


if __name__ == "__main__":
    main()
