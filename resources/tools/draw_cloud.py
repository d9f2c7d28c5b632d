#!/usr/bin/env python3
"""Draws the account dialog's and personal centre's pictures into resources/pictures/cloud/
(PNG, no third-party modules).

Run from anywhere: python3 resources/tools/draw_cloud.py
The PNG files are committed; run this again only when a picture changes.
"""
import math
import os

from pngdraw import (ACCENT, MUTED, PANEL, PANEL_LIGHT, cover, mix, over, render, rgb, sd_round_rect, sd_segment,
                     write_float_png)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures", "cloud")
WHITE = (255, 255, 255)


def write_png(name, w, h, pixels):
    write_float_png(os.path.join(OUT, name), w, h, pixels)


def page_border():
    """The personal centre's panel: translucent body, accent frame with brighter corners."""
    w, h = 1095, 513

    def shade(x, y):
        body = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 10)
        c = mix(rgb(PANEL_LIGHT), rgb(PANEL), y / h)
        c = c[:3] + (0.55 * cover(body),)
        edge = cover(abs(body + 1.0) - 0.6)
        # The frame is strongest near the corners and fades along the long edges.
        corner = max(1 - min(x, w - x) / 90, 1 - min(y, h - y) / 60, 0)
        c = over(rgb(ACCENT, edge * (0.25 + 0.6 * corner)), c)
        return c

    write_png("backgroun_border.png", w, h, render(w, h, shade, ss=1))


def decoration():
    """The thin line under the login and registration buttons, with a diamond in its middle."""
    w, h = 406, 8

    def shade(x, y):
        cx, cy = w / 2, h / 2
        fade = math.sin(math.pi * x / w) ** 0.8
        line = cover(abs(y - cy) - 0.45) * fade * 0.8
        diamond = cover(abs(x - cx) / 1.0 + abs(y - cy) * 1.2 - 5.0)
        return over(rgb(ACCENT, diamond), rgb(MUTED, line))

    write_png("denglu_xiushi.png", w, h, render(w, h, shade, ss=3))


def back_arrows():
    """The dialog's back arrow in its three states: normal, hover ("hoven") and pressed."""
    w, h = 15, 11
    for state, colour in (("normal", MUTED), ("hoven", ACCENT), ("press", WHITE)):
        def arrow(x, y, colour=colour):
            d = min(sd_segment(x, y, 2.0, 5.5, 7.0, 1.5), sd_segment(x, y, 2.0, 5.5, 7.0, 9.5),
                    sd_segment(x, y, 2.0, 5.5, 13.5, 5.5))
            return rgb(colour, cover(d - 0.75))

        write_png("denglu_tan_fanhui_%s.png" % state, w, h, render(w, h, arrow, ss=4))


def main():
    os.makedirs(OUT, exist_ok=True)
    page_border()
    decoration()
    back_arrows()


if __name__ == "__main__":
    main()
