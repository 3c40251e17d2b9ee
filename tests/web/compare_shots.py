#!/usr/bin/env python3
"""Two screenshots of the same frame, pixel by pixel, to within a number of
levels a channel, outside an optional rectangle (the frame-rate figure's
corner):

  compare_shots.py A.png B.png LEVELS [X,Y,W,H]

Prints how many pixels differ at all and the largest difference; exit
status 1 when any channel differs by more than LEVELS.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "windows"))
from compare import read_png  # noqa: E402


def main(path_a, path_b, levels, skip):
    wa, ha, ra = read_png(path_a)
    wb, hb, rb = read_png(path_b)
    if (wa, ha) != (wb, hb):
        print(f"{path_a} is {wa}x{ha}, {path_b} is {wb}x{hb}")
        return 1
    sx, sy, sw, sh = skip
    differ = beyond = largest = 0
    first = None
    for y in range(ha):
        if ra[y] == rb[y]:
            continue
        for x in range(wa):
            if sx <= x < sx + sw and sy <= y < sy + sh:
                continue
            a, b = ra[y][4 * x:4 * x + 4], rb[y][4 * x:4 * x + 4]
            if a == b:
                continue
            differ += 1
            worst = max(abs(p - q) for p, q in zip(a, b))
            largest = max(largest, worst)
            if worst > levels:
                beyond += 1
                first = first or (x, y, a.hex(), b.hex())
    outside = f" outside {sw}x{sh} at {sx},{sy}" if sw else ""
    print(f"{wa}x{ha}{outside}: {differ} pixels differ, by at most {largest} levels")
    if beyond:
        x, y, ca, cb = first
        print(f"{beyond} pixels by more than {levels}; the first at ({x},{y}): {ca} vs {cb}")
        return 1
    return 0


if __name__ == "__main__":
    rect = tuple(int(v) for v in sys.argv[4].split(",")) if len(sys.argv) > 4 else (0, 0, 0, 0)
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3]), rect))
