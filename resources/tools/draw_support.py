#!/usr/bin/env python3
"""Draws the pictures of the support page and the firmware update dialog into resources/pictures/.

Run from anywhere: python3 resources/tools/draw_support.py
The PNG files are committed; run this again only when a picture changes. The tile pictures
(sj_<model>.png), the name plates and the close cross come from the other scripts.
"""
import os

from pngdraw import ACCENT, DEEP, MUTED, PANEL, PANEL_LIGHT, WARN, cover, over, render, rgb, sd_round_rect, sd_segment, write_float_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")
CLEAR = (0, 0, 0, 0.0)


def draw(name, w, h, shade, ss=3):
    write_float_png(os.path.join(OUT, name), w, h, render(w, h, shade, ss=ss))


def tile_frame(line, fill, glow):
    """Frame of one model tile (184 x 290): a rounded panel with a lit edge."""
    def shade(x, y):
        d = sd_round_rect(x, y, 92, 145, 90, 143, 10)
        c = CLEAR
        if d < 0:
            c = rgb(fill, 0.85)
        edge = cover(abs(d) - glow)
        if edge > 0:
            c = over(rgb(line, edge), c)
        return c
    return shade


def arrow(colour, left):
    """A chevron of 17 x 28 pointing left or right."""
    def shade(x, y):
        tip, back = (3.0, 14.0), (14.0, 3.0)
        if not left:
            tip, back = (14.0, 14.0), (3.0, 3.0)
        d = min(sd_segment(x, y, back[0], back[1], tip[0], tip[1]),
                sd_segment(x, y, back[0], 25.0, tip[0], tip[1]))
        a = cover(d - 1.6)
        return rgb(colour, a) if a > 0 else CLEAR
    return shade


def banner(x, y):
    """The warning banner above the tiles (898 x 48): a dark strip with a warning sign; the
    dialog writes its warning over it, so that it is translated like every other text."""
    d = sd_round_rect(x, y, 449, 24, 447, 22, 6)
    c = CLEAR
    if d < 0:
        c = rgb(PANEL, 0.9)
    edge = cover(abs(d) - 0.8)
    if edge > 0:
        c = over(rgb(WARN, edge), c)
    # triangle sign on the left
    sign = max(sd_segment(x, y, 30, 36, 42, 12), 0)
    tri = min(sd_segment(x, y, 30, 36, 42, 12), sd_segment(x, y, 42, 12, 54, 36), sd_segment(x, y, 54, 36, 30, 36))
    a = cover(tri - 1.5)
    if a > 0:
        c = over(rgb(WARN, a), c)
    bar = min(sd_segment(x, y, 42, 19, 42, 28), sd_segment(x, y, 42, 32, 42, 32.1))
    a = cover(bar - 1.4)
    if a > 0:
        c = over(rgb(WARN, a), c)
    # The warning itself is the label's text, drawn over the strip right of the sign.
    return c


def main():
    draw("sj_background_nr.png", 184, 290, tile_frame(MUTED, DEEP, 0.8))
    draw("sj_background_ov.png", 184, 290, tile_frame(ACCENT, PANEL, 1.0))
    draw("sj_background_pre.png", 184, 290, tile_frame(ACCENT, PANEL_LIGHT, 2.0))
    draw("shengji_zuo_n.png", 17, 28, arrow(MUTED, True), ss=4)
    draw("shengji_zuo_y.png", 17, 28, arrow(ACCENT, True), ss=4)
    draw("shengji_you_n.png", 17, 28, arrow(MUTED, False), ss=4)
    draw("shengji_you_y.png", 17, 28, arrow(ACCENT, False), ss=4)
    draw("sj_SimplifiedChinese.png", 898, 48, banner, ss=2)


if __name__ == "__main__":
    main()
