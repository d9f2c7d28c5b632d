#!/usr/bin/env python3
"""Draws the restarter's pictures and those of the window frame into resources/pictures/
(PNG, no third-party modules).

Run from anywhere: python3 resources/tools/draw_pictures.py
The PNG files are committed; run this again only when a picture changes.
"""
import math
import os

from pngdraw import (ACCENT, DEEP, GREY, MUTED, PANEL, PANEL_LIGHT, WARN, cover, inside_polygon, mix, over,
                     render, rgb, sd_round_rect, sd_segment, write_float_png)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")


def write_png(name, w, h, pixels, indexed=False):
    write_float_png(os.path.join(OUT, name), w, h, pixels, indexed)


def background():
    w, h = 1200, 730

    def shade(x, y):
        t = y / h
        c = mix(rgb(DEEP), rgb(PANEL), t * 0.8)
        # Soft light from the top centre.
        g = math.exp(-(((x - w / 2) / 520) ** 2 + ((y - 60) / 300) ** 2))
        c = mix(c, rgb(PANEL_LIGHT), 0.55 * g)
        # Fine diagonal hatching.
        if int(x + y) % 9 == 0:
            c = mix(c, rgb(PANEL_LIGHT), 0.18)
        # Thin accent outline a few pixels inside the edge.
        d = abs(sd_round_rect(x, y, w / 2, h / 2, w / 2 - 5, h / 2 - 5, 14))
        c = over(rgb(ACCENT, 0.35 * cover(d - 0.5)), c)
        # Outside the rounded corner the frameless window stays see-through.
        outer = sd_round_rect(x, y, w / 2, h / 2, w / 2, h / 2, 16)
        return c[:3] + (c[3] * cover(outer),)

    # The first picture the window needs: indexed, it is decoded in a fraction of the time.
    write_png("zhu_qudongbeijing.png", w, h, render(w, h, shade, ss=1), indexed=True)


def side_frame(name, mirror):
    w, h = 15, 661

    def shade(x, y):
        if mirror:
            x = w - x
        fade = math.sin(math.pi * y / h) ** 0.6
        line = cover(abs(x - 4.0) - 1.0)
        glow = math.exp(-((x - 4.0) / 3.0) ** 2) * 0.35
        c = over(rgb(ACCENT, line * fade), rgb(ACCENT, glow * fade))
        # A short bright tick in the middle of the frame.
        if abs(y - h / 2) < 40:
            c = over(rgb(ACCENT, cover(abs(x - 9.0) - 0.8) * 0.8), c)
        return c

    write_png(name, w, h, render(w, h, shade, ss=2))


def bar(name, w, h, accent_at_top):
    def shade(x, y):
        body = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, 6)
        t = y / h if accent_at_top else 1 - y / h
        c = mix(rgb(PANEL_LIGHT), rgb(PANEL), t)
        c = c[:3] + (0.92 * cover(body),)
        ly = 1.5 if accent_at_top else h - 1.5
        fade = math.sin(math.pi * x / w) ** 0.5
        c = over(rgb(ACCENT, cover(abs(y - ly) - 0.6) * fade * 0.9), c)
        return c

    write_png(name, w, h, render(w, h, shade, ss=1))


def spinner():
    w = h = 34
    cx = cy = 17.0
    radius, width = 12.5, 3.2

    def shade(x, y):
        ang = math.atan2(y - cy, x - cx)
        # Sweep of 300 degrees that brightens toward its head at 12 o'clock.
        a = (ang + math.pi / 2) % (2 * math.pi)
        sweep = 300 / 180 * math.pi
        ring = cover(abs(math.hypot(x - cx, y - cy) - radius) - width / 2, 0.35)
        c = (0, 0, 0, 0)
        if a <= sweep:
            t = 1 - a / sweep
            c = rgb(ACCENT, ring * (0.15 + 0.85 * t ** 1.5))
        head = cover(math.hypot(x - cx, y - (cy - radius)) - 2.6, 0.35)
        return over(rgb((235, 255, 255), head), c)

    write_png("load.png", w, h, render(w, h, shade, ss=4))


def mouse_outline(x, y, cx, cy, hw, hh, stroke):
    body = abs(sd_round_rect(x, y, cx, cy, hw, hh, hw * 0.95)) - stroke / 2
    split = sd_segment(x, y, cx, cy - hh, cx, cy - hh * 0.15) - stroke / 2
    across = sd_segment(x, y, cx - hw, cy - hh * 0.15, cx + hw, cy - hh * 0.15) - stroke / 2
    wheel = sd_round_rect(x, y, cx, cy - hh * 0.5, stroke * 0.8, hh * 0.16, stroke * 0.8)
    return min(body, split, across, wheel)


def icon():
    n = 128

    def shade(x, y):
        tile = sd_round_rect(x, y, 64, 64, 60, 60, 24)
        c = mix(rgb(PANEL_LIGHT), rgb(DEEP), y / n)
        c = c[:3] + (cover(tile, 0.35),)
        c = over(rgb(ACCENT, 0.8 * cover(abs(tile + 3) - 1.2, 0.35)), c)
        c = over(rgb(ACCENT, cover(mouse_outline(x, y, 64, 66, 24, 38, 6), 0.35)), c)
        return c

    write_png("128-128.png", n, n, render(n, n, shade, ss=3))


def small_mouse():
    def shade(x, y):
        return rgb(MUTED, cover(mouse_outline(x, y, 7.5, 11, 6, 9.5, 1.6), 0.35))

    write_png("zhu_shubiaoicon.png", 15, 22, render(15, 22, shade, ss=4))


def window_buttons():
    for state, colour in (("normal", MUTED), ("hover", GREY), ("press", ACCENT)):
        def dash(x, y, colour=colour):
            return rgb(colour, cover(sd_segment(x, y, 1.5, 8.5, 11.5, 8.5) - 1.0, 0.35))

        def cross(x, y, colour=colour):
            d = min(sd_segment(x, y, 1.5, 0.5, 11.5, 10.5), sd_segment(x, y, 11.5, 0.5, 1.5, 10.5))
            return rgb(colour, cover(d - 0.9, 0.35))

        write_png("zhu_suoxiao_%s.png" % state, 13, 11, render(13, 11, dash, ss=4))
        write_png("zhu_guangbi_%s.png" % state, 13, 11, render(13, 11, cross, ss=4))


def battery_fault():
    w, h = 38, 12

    def shade(x, y):
        shell = abs(sd_round_rect(x, y, 17, 6, 16, 5.2, 2)) - 0.7
        cap = sd_round_rect(x, y, 35.2, 6, 1.4, 2.6, 0.8)
        c = rgb(MUTED, cover(min(shell, cap), 0.35))
        mark = min(sd_segment(x, y, 17, 2.6, 17, 7.0), math.hypot(x - 17, y - 9.2) - 0.1) - 0.9
        return over(rgb(WARN, cover(mark, 0.35)), c)

    write_png("zhu_dianchiyichang.png", w, h, render(w, h, shade, ss=4))


def logo():
    w, h = 32, 28
    # A bird's head in profile, beak to the right: our product mark.
    head = [(4, 22), (8, 9), (15, 4), (22, 6), (30, 11), (21, 13), (16, 20), (10, 25)]

    def shade(x, y):
        if not inside_polygon(x, y, head):
            return (0, 0, 0, 0)
        c = mix(rgb(ACCENT), rgb(MUTED), y / h)
        if math.hypot(x - 17, y - 9) < 1.8:
            return rgb(DEEP)
        return c

    write_png("zhu_logo.png", w, h, render(w, h, shade, ss=4))


def wordmark(x, y, left, top, height, stroke):
    """Distance to the product name "CORVO" in stroke letters, each 0.62 x height wide."""
    w = 0.62 * height
    gap = 0.2 * height
    half = stroke / 2
    bottom, mid = top + height, top + height * 0.55
    d = 1e9
    for k, letter in enumerate("CORVO"):
        x0 = left + k * (w + gap)
        cx, cy = x0 + w / 2, top + height / 2
        if letter in "CO":
            ring = abs(sd_round_rect(x, y, cx, cy, w / 2 - half, height / 2 - half, w * 0.42)) - half
            if letter == "C":
                # Open on the right: cut the ring where it faces right, around the middle.
                ring = max(ring, min(x - cx, height * 0.2 - abs(y - cy)))
            d = min(d, ring)
        elif letter == "R":
            stem = sd_segment(x, y, x0 + half, top + half, x0 + half, bottom - half) - half
            bowl = abs(sd_round_rect(x, y, cx, (top + mid) / 2, w / 2 - half, (mid - top) / 2 - half, w * 0.3)) - half
            leg = sd_segment(x, y, x0 + w * 0.35, mid, x0 + w - half, bottom - half) - half
            d = min(d, stem, bowl, leg)
        else:  # V
            d = min(d, sd_segment(x, y, x0 + half, top + half, cx, bottom - half) - half,
                    sd_segment(x, y, cx, bottom - half, x0 + w - half, top + half) - half)
    return d


def top_logo():
    """The top bar's logo (74 x 22): the product mark beside the product name."""
    w, h = 74, 22
    head = [(1, 19), (4, 8), (9, 4), (15, 5.5), (21, 9.5), (14.5, 11), (11, 16.5), (6.5, 20.5)]

    def shade(x, y):
        c = mix(rgb(ACCENT), rgb(MUTED), y / h)
        if inside_polygon(x, y, head):
            return rgb(DEEP) if math.hypot(x - 11.5, y - 8) < 1.4 else c
        return c[:3] + (cover(wordmark(x, y, 26, 5.5, 11, 1.8), 0.5),)

    write_png("zhu_logo_top.png", w, h, render(w, h, shade, ss=4))


def main():
    os.makedirs(OUT, exist_ok=True)
    spinner()
    icon()
    small_mouse()
    window_buttons()
    battery_fault()
    logo()
    top_logo()
    side_frame("zhu_shezhikuang_z.png", mirror=False)
    side_frame("zhu_shezhikuang_y.png", mirror=True)
    bar("zhu_shezhikuang_s.png", 1168, 48, accent_at_top=False)
    bar("zhu_shezhikuang_x.png", 1168, 53, accent_at_top=True)
    background()


if __name__ == "__main__":
    main()
