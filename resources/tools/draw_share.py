#!/usr/bin/env python3
"""Draws the sharing center's pictures into resources/pictures/share/ (PNG, no third-party
modules): search, page arrows, the list background, the dialogs' close button and the
buttons of the own configuration list.

Run from anywhere: python3 resources/tools/draw_share.py
The PNG files are committed; run this again only when a picture changes.
"""
import math
import os

from pngdraw import MUTED, PANEL, PANEL_LIGHT, WARN, cover, mix, over, render, rgb, sd_round_rect, sd_segment, write_float_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures", "share")

# The sharing center's own accents; panels and muted lines come from the common palette.
LINE = (27, 102, 115)
ACCENT = (64, 197, 221)
PRESSED = (2, 140, 160)
DIM = (44, 102, 112)
NONE = (0.0, 0.0, 0.0, 0.0)


def save(name, w, h, shade, ss=4):
    write_float_png(os.path.join(OUT, name), w, h, render(w, h, shade, ss))


def strokes(x, y, segs, width):
    """Distance to the nearest of the segments minus half the stroke width."""
    return min(sd_segment(x, y, *s) for s in segs) - width / 2


def magnifier(name, colour, back=None):
    w = h = 32

    def shade(x, y):
        c = NONE
        if back:
            c = rgb(back, cover(sd_round_rect(x, y, 16, 16, 15.5, 15.5, 3)))
        ring = abs(math.hypot(x - 14, y - 14) - 7.5) - 1.2
        handle = sd_segment(x, y, 19.5, 19.5, 25.5, 25.5) - 1.8
        return over(rgb(colour, cover(min(ring, handle))), c)

    save(name, w, h, shade)


def arrow(name, colour, left):
    w = h = 24

    def shade(x, y):
        if left:
            x = w - x
        frame = abs(sd_round_rect(x, y, 12, 12, 11, 11, 4)) - 0.6
        chevron = strokes(x, y, [(9.5, 7, 14.5, 12), (14.5, 12, 9.5, 17)], 2.2)
        c = rgb(colour, cover(frame) * 0.7)
        return over(rgb(colour, cover(chevron)), c)

    save(name, w, h, shade)


def list_background():
    w, h = 1010, 390

    def shade(x, y):
        c = mix(rgb(PANEL), rgb(PANEL_LIGHT), 0.35 * math.exp(-((y - 20) / 160) ** 2))
        # Header band and the thin rule under it.
        if y < 40:
            c = mix(c, rgb(PANEL_LIGHT), 0.6)
        c = over(rgb(LINE, cover(abs(y - 40.5) - 0.5)), c)
        # Outline with rounded corners.
        d = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, 6)
        c = over(rgb(LINE, cover(abs(d) - 0.5) * 0.9), c)
        return c[:3] + (c[3] * cover(d - 0.5),)

    save("peizhi.png", w, h, shade, ss=1)


def close_button(name, colour):
    w, h = 17, 15

    def shade(x, y):
        return rgb(colour, cover(strokes(x, y, [(4, 3, 13, 12), (13, 3, 4, 12)], 1.6)))

    save(name, w, h, shade)


def share_icon(name, colour):
    w = h = 22
    nodes = [(6, 11), (16, 5.5), (16, 16.5)]

    def shade(x, y):
        links = strokes(x, y, [(6, 11, 16, 5.5), (6, 11, 16, 16.5)], 1.4)
        dots = min(math.hypot(x - nx, y - ny) - 2.8 for nx, ny in nodes)
        return rgb(colour, cover(min(links, dots)))

    save(name, w, h, shade)


def rename_icon(name, colour):
    w = h = 22

    def shade(x, y):
        body = sd_segment(x, y, 6.5, 15.5, 15, 7) - 2.2
        tip = strokes(x, y, [(4.5, 17.5, 6.5, 15.5)], 1.6)
        base = strokes(x, y, [(11, 18, 18, 18)], 1.4)
        return rgb(colour, cover(min(body, tip, base)))

    save(name, w, h, shade)


def delete_icon(name, colour):
    w = h = 22

    def shade(x, y):
        can = abs(sd_round_rect(x, y, 11, 13.5, 5, 5.5, 1.5)) - 0.7
        lid = strokes(x, y, [(4.5, 6.5, 17.5, 6.5), (9, 4.5, 13, 4.5)], 1.4)
        ribs = strokes(x, y, [(9.3, 10.5, 9.3, 16.5), (12.7, 10.5, 12.7, 16.5)], 1.1)
        return rgb(colour, cover(min(can, lid, ribs)))

    save(name, w, h, shade)


def main():
    os.makedirs(OUT, exist_ok=True)
    magnifier("fangan_sousuo.png", MUTED)
    magnifier("fangan_sousuo_hoven.png", ACCENT)
    magnifier("fangan_sousuo_press.png", ACCENT, back=(16, 64, 74))
    arrow("fangan_zuo.png", DIM, left=True)
    arrow("fangan_zuo_kedianji.png", ACCENT, left=True)
    arrow("fangan_you.png", DIM, left=False)
    arrow("fangan_you_kedianji.png", ACCENT, left=False)
    close_button("close_normal.png", MUTED)
    close_button("close_hover.png", ACCENT)
    close_button("close_press.png", PRESSED)
    share_icon("shared_normal.png", MUTED)
    share_icon("shared_hoven.png", ACCENT)
    rename_icon("rename.png", MUTED)
    delete_icon("delete_normal.png", WARN)
    list_background()


if __name__ == "__main__":
    main()
