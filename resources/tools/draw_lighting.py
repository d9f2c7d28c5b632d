#!/usr/bin/env python3
"""Draws the lighting page's pictures into resources/pictures/ (PNG, no third-party modules):
the two panel frames, the ten preset colour buttons and, per model, the mouse with its logo
zone lit (and, for the two-zone models, with its wheel zone lit).

Run from anywhere: python3 resources/tools/draw_lighting.py
The PNG files are committed; run this again only when a picture changes. The mouse shapes and
model accents are those of the model tiles (draw_style.py).
"""
import math
import os
import sys
from multiprocessing import Pool

from draw_style import MODELS, model_accent, mouse_body
from pngdraw import (ACCENT, DEEP, MUTED, PANEL, PANEL_LIGHT, cover, inside_polygon, mix, over, render, rgb,
                     sd_round_rect, sd_segment, write_float_png)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")

WHITE = (235, 255, 255)
LIT = (0, 213, 245)  # #00d5f5, the colour of the zone button shown

# The preset colours of the lighting page, by preset number.
PRESETS = ["#ff456e", "#ff9000", "#ceff42", "#43ff42", "#0299be", "#0371b4", "#82319a", "#27d0f7",
           "#4267ff", "#c22aff"]

# Models whose wheel has a light of its own.
TWO_ZONE = {"crane", "osprey", "heron", "stork", "egret"}

# The mouse picture is 600 x 525. The mouse lies on its side with the front to the right;
# the zone buttons of the page sit at LOGO_BUTTON and WHEEL_BUTTON (their top left corners,
# 60 x 24), and a leader line runs from each to its zone.
PIC_W, PIC_H = 600, 525
BODY_X, BODY_Y, SCALE = 340.0, 270.0, 1.786
LOGO_BUTTON = (73, 209)
WHEEL_BUTTON = (440, 150)
LOGO_CENTRE = (251.0, 270.0)
WHEEL_CENTRE = (465.0, 270.0)


def write_png(name, w, h, pixels):
    write_float_png(os.path.join(OUT, name), w, h, pixels)


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def frame(name, w, h, floor_glow):
    def shade(x, y):
        body = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 8)
        c = mix(rgb(PANEL), rgb(DEEP), 0.5 * y / h)
        c = c[:3] + (0.88 * cover(body),)
        if floor_glow:
            g = math.exp(-(((x - BODY_X) / 260) ** 2 + ((y - BODY_Y - 40) / 150) ** 2))
            c = mix(c, rgb(PANEL_LIGHT, c[3]), 0.7 * g)
            if int(x) % 24 == 0 and int(y) % 24 == 0:
                c = over(rgb(MUTED, 0.18 * cover(body)), c)
        fade = 0.35 + 0.65 * math.sin(math.pi * x / w) ** 0.5
        c = over(rgb(ACCENT, 0.45 * fade * cover(abs(body + 0.8) - 0.6)), c)
        # Short bright ticks at the corners.
        corner = min(abs(x - 1.5) + abs(y - 1.5), abs(w - 1.5 - x) + abs(y - 1.5),
                     abs(x - 1.5) + abs(h - 1.5 - y), abs(w - 1.5 - x) + abs(h - 1.5 - y))
        if corner < 26:
            c = over(rgb(ACCENT, 0.9 * cover(abs(body + 0.8) - 1.0)), c)
        return c

    write_png(name, w, h, render(w, h, shade, ss=1))


def preset(index):
    n = 21
    colour = hex_colour(PRESETS[index])

    def shade(x, y):
        r = math.hypot(x - 10.5, y - 10.5)
        c = rgb(colour, cover(r - 9.2, 0.5))
        # A soft highlight at the upper left and a thin light rim.
        hl = math.exp(-((x - 7.5) ** 2 + (y - 7) ** 2) / 10)
        c = mix(c, rgb(WHITE, c[3]), 0.35 * hl)
        return over(rgb(WHITE, 0.45 * cover(abs(r - 9.4) - 0.5, 0.5)), c)

    write_png("deng_%d.png" % index, n, n, render(n, n, shade, ss=3))


def logo_mark(x, y):
    """Inside test of our bird emblem on the palm, drawn upright, 77 x 67 about LOGO_CENTRE."""
    head = [(4, 22), (8, 9), (15, 4), (22, 6), (30, 11), (21, 13), (16, 20), (10, 25)]
    u = (x - LOGO_CENTRE[0]) / 2.4 + 16
    v = (y - LOGO_CENTRE[1]) / 2.4 + 14
    return inside_polygon(u, v, head)


def leader(x, y, start, end):
    return sd_segment(x, y, start[0], start[1], end[0], end[1]) - 0.6


def mouse_picture(word, family, index, lit_zone):
    accent = model_accent(index)
    has_wheel_light = word in TWO_ZONE
    logo_lit = lit_zone == "logo"
    wheel_lit = lit_zone == "wheel"
    logo_from = (LOGO_BUTTON[0] + 60, LOGO_BUTTON[1] + 12)
    logo_to = (LOGO_CENTRE[0] - 42, LOGO_CENTRE[1] - 16)
    wheel_from = (WHEEL_BUTTON[0] + 30, WHEEL_BUTTON[1] + 24)
    wheel_to = (WHEEL_CENTRE[0], WHEEL_CENTRE[1] - 14)

    def leaders(x, y, c):
        # Drawn over the mouse: each runs from a zone button into its zone.
        spans = [(logo_from, logo_to, logo_lit)]
        if has_wheel_light:
            spans.append((wheel_from, wheel_to, wheel_lit))
        for start, end, lit in spans:
            colour = LIT if lit else MUTED
            c = over(rgb(colour, (0.9 if lit else 0.5) * cover(leader(x, y, start, end))), c)
            c = over(rgb(colour, cover(math.hypot(x - end[0], y - end[1]) - 2.2)), c)
        return c

    def shade(x, y):
        return leaders(x, y, mouse(x, y))

    def mouse(x, y):
        c = (0.0, 0.0, 0.0, 0.0)
        # Picture coordinates to those of the upright model tile (front at the top).
        tx = 92 + (y - BODY_Y) / SCALE
        ty = 150 - (x - BODY_X) / SCALE
        body = mouse_body(tx, ty, family) * SCALE
        if body > 12:
            return c
        # Soft shadow, shell darkening toward the back, accent outline.
        c = over(rgb(DEEP, 0.5 * cover(body - 8, 8.0)), c)
        shell = mix(rgb(PANEL_LIGHT), rgb(DEEP), 0.6 * ty / 290)
        c = over(shell[:3] + (cover(body),), c)
        c = over(rgb(accent, 0.9 * cover(abs(body + 1.5) - 1.5)), c)

        inside = cover(body)
        split = sd_segment(tx, ty, 92, 38, 92, 118) * SCALE - 1.2
        across = sd_segment(tx, ty, 50, 118, 134, 118) * SCALE - 1.2
        c = over(rgb(MUTED, 0.8 * cover(min(split, across)) * inside), c)
        if family != "corvo":
            side = sd_round_rect(tx, ty, 52, 150 + (index % 3) * 6, 3, 16, 2) * SCALE
            c = over(rgb(accent, 0.8 * cover(side)), c)

        # The wheel: lit, or plain.
        wheel = sd_round_rect(tx, ty, 92, 80, 4.5, 14, 4) * SCALE
        if wheel_lit:
            glow = math.exp(-max(wheel, 0) / 9.0) * inside
            c = over(rgb(LIT, 0.55 * glow), c)
            c = over(rgb(LIT, cover(wheel)), c)
            c = over(rgb(WHITE, 0.8 * cover(abs(wheel + 2.5) - 0.8)), c)
        else:
            c = over(rgb(DEEP, cover(wheel)), c)
            c = over(rgb(MUTED, 0.9 * cover(abs(wheel + 1) - 1.0)), c)
            # Grip ridges across the wheel.
            if cover(wheel) > 0 and int(tx * SCALE) % 6 < 2:
                c = over(rgb(MUTED, 0.35), c)

        # The logo on the palm: lit in the zone colour with a halo, or a plain dark emblem.
        d_logo = math.hypot((x - LOGO_CENTRE[0]) / 1.2, y - LOGO_CENTRE[1])
        if logo_lit:
            c = over(rgb(LIT, 0.5 * math.exp(-(d_logo / 34.0) ** 2) * inside), c)
        if d_logo < 48 and logo_mark(x, y):
            c = over(rgb(WHITE if logo_lit else (40, 84, 92)), c)

        # A stripe along the back whose length tells the models of a family apart.
        stripe = sd_segment(tx, ty, 92, 236, 92, 250 + (index % 5) * 6) * SCALE - 2.5
        c = over(rgb(accent, cover(stripe) * inside), c)
        return c

    return "%s_%s.png" % (word, lit_zone), render(PIC_W, PIC_H, shade, ss=1)


def mouse_job(job):
    name, pixels = mouse_picture(*job)
    write_png(name, PIC_W, PIC_H, pixels)
    return name


def main():
    os.makedirs(OUT, exist_ok=True)
    frame("zhu_shezhikuang.png", 406, 515, floor_glow=False)
    frame("zhu_shubiaokuang.png", PIC_W, PIC_H, floor_glow=True)
    for index in range(len(PRESETS)):
        preset(index)
    jobs = []
    for index, (word, family) in enumerate(MODELS):
        jobs.append((word, family, index, "logo"))
        if word in TWO_ZONE:
            jobs.append((word, family, index, "wheel"))
    with Pool(min(4, os.cpu_count() or 1)) as pool:
        for name in pool.imap_unordered(mouse_job, jobs):
            print(name, file=sys.stderr)


if __name__ == "__main__":
    main()
