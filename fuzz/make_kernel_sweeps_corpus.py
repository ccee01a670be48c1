#!/usr/bin/env python3
# Writes the seeds of the kernel sweeps fuzz target (fuzz/corpus_kernel_sweeps/),
# in the byte layout kernel_sweeps_walk.cpp reads: kind (even a rectangle, odd a
# tube), width and height, guide form (0 line, 1 arc, 2 line and arc), reach and
# bend, turn. A length is two bytes: power p and digits d, (1 + 9 d / 256) 10^(p - 9) m.
import os
import sys

MM = (6, 0)          # 1 mm
HUNDREDTH = (4, 0)   # 0.01 mm
THOUSANDTH = (3, 0)  # 0.001 mm
CM = (7, 0)          # 10 mm
BEND = (6, 128)      # 5.5 mm
QUARTER = 63         # a quarter turn
SEEDS = {
    "rectangle_hundredth_straight": (0, HUNDREDTH, MM, 0, CM, BEND, QUARTER),
    "rectangle_hundredth_arc": (0, HUNDREDTH, MM, 1, CM, BEND, QUARTER),
    "rectangle_millimetre_line_and_arc": (0, MM, MM, 2, CM, BEND, 200),
    "tube_thousandth_bore_line_and_arc": (1, MM, THOUSANDTH, 2, CM, BEND, QUARTER),
    "tube_thicker_than_its_bend": (1, CM, MM, 1, CM, (6, 0), QUARTER),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus_kernel_sweeps")
    os.makedirs(out, exist_ok=True)
    for name, (kind, w, h, form, reach, bend, turn) in SEEDS.items():
        data = bytes([kind, *w, *h, form, *reach, *bend, turn])
        with open(os.path.join(out, name + ".bin"), "wb") as f:
            f.write(data)


main()
