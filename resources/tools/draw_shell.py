#!/usr/bin/env python3
"""Draws the shell's own pictures into resources/pictures/ (PNG, no third-party modules).

The shell's other pictures (loading wheel, window buttons, top bar, battery fault) are the
restarter's, drawn by draw_pictures.py; this script adds what only the shell shows.
Run from anywhere: python3 resources/tools/draw_shell.py
The PNG files are committed; run this again only when a picture changes.
"""
import math

from draw_pictures import ACCENT, MUTED, PANEL, cover, over, render, rgb, sd_round_rect, write_png
from pngdraw import sd_segment


def check_box(name, checked):
    """The 14 by 14 indicator of the warning dialog's "不再提示" check box."""
    n = 14

    def shade(x, y):
        box = sd_round_rect(x, y, 7, 7, 6, 6, 2)
        if not checked:
            fill = rgb(PANEL, 0.6 * cover(box, 0.35))
            return over(rgb(MUTED, cover(abs(box) - 0.6, 0.35)), fill)
        c = rgb(ACCENT, cover(box, 0.35))
        tick = min(sd_segment(x, y, 3.4, 7.2, 6.0, 9.8), sd_segment(x, y, 6.0, 9.8, 10.8, 4.2)) - 0.95
        return over(rgb(PANEL, cover(tick, 0.35)), c)

    write_png(name, n, n, render(n, n, shade, ss=4))


def main():
    check_box("zhu_cpi_xuanzhe_normal.png", checked=False)
    check_box("zhu_cpi_xuanzhe_press.png", checked=True)


if __name__ == "__main__":
    main()
