#!/usr/bin/env python3
"""Draws the three toast icons into resources/pictures/tips/ (PNG, no third-party modules).

Run from anywhere: python3 resources/tools/draw_tip_icons.py
The PNG files are committed; run this again only when an icon changes.
"""
import math
import os

from pngdraw import sd_segment, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures", "tips")
SIZE = 60  # drawn at twice the 30 px label for sharp scaling
SS = 4     # supersampling per axis


def icon(ring, strokes, dots=()):
    """ring: RGB; strokes: list of segments in 0..1 units drawn in white; dots: (x, y, r)."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            cov_ring = cov_mark = 0
            for sy in range(SS):
                for sx in range(SS):
                    u = (x + (sx + 0.5) / SS) / SIZE
                    v = (y + (sy + 0.5) / SS) / SIZE
                    r = math.hypot(u - 0.5, v - 0.5)
                    if r <= 0.47:
                        cov_ring += 1
                        if any(sd_segment(u, v, *s) <= 0.055 for s in strokes) or any(
                            math.hypot(u - dx, v - dy) <= dr for dx, dy, dr in dots
                        ):
                            cov_mark += 1
            n = SS * SS
            a = cov_ring / n
            m = cov_mark / max(cov_ring, 1)
            col = [round(ring[i] * (1 - m) + 255 * m) for i in range(3)]
            row.append((*col, round(255 * a)))
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    success = icon((46, 178, 120), [(0.28, 0.52, 0.44, 0.67), (0.44, 0.67, 0.72, 0.36)])
    fail = icon((214, 72, 64), [(0.32, 0.32, 0.68, 0.68), (0.68, 0.32, 0.32, 0.68)])
    notice = icon((226, 160, 40), [(0.5, 0.24, 0.5, 0.58)], dots=[(0.5, 0.74, 0.06)])
    write_png(os.path.join(OUT, "logo_success.png"), SIZE, SIZE, success)
    write_png(os.path.join(OUT, "logo_fail.png"), SIZE, SIZE, fail)
    write_png(os.path.join(OUT, "2.png"), SIZE, SIZE, notice)


if __name__ == "__main__":
    main()
