#!/usr/bin/env python3
"""Draws the pictures of the pairing page and of the bottom bar's configuration toggle into
resources/pictures/ (PNG, no third-party modules).

Run from anywhere: python3 resources/tools/draw_pages.py
The PNG files are committed; run this again only when a picture changes. The bottom bar's
background and logo (zhu_shezhikuang_x.png, zhu_logo.png) come from draw_pictures.py.
"""
import math
import os

from draw_pictures import mouse_outline
from pngdraw import (ACCENT, DEEP, MUTED, PANEL, PANEL_LIGHT, WARN, cover, inside_polygon, mix, over, render,
                     rgb, sd_round_rect, sd_segment, write_float_png)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")

GOOD = (92, 214, 120)
WHITE = (235, 255, 255)

# The step pictures are 200 x 290; their captions are laid over the band from y = 239 on, so
# every drawing stays above it.
STEP_W, STEP_H = 200, 290


def write_png(name, w, h, pixels):
    write_float_png(os.path.join(OUT, name), w, h, pixels)


def draw(name, w, h, shade, ss=2):
    write_png(name, w, h, render(w, h, shade, ss=ss))


def arrow(x, y, ax, ay, bx, by, head=7.0, width=1.6):
    """Distance to an arrow from (ax, ay) to (bx, by)."""
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    left = (bx - head * (ux + uy * 0.7), by - head * (uy - ux * 0.7))
    right = (bx - head * (ux - uy * 0.7), by - head * (uy + ux * 0.7))
    return min(sd_segment(x, y, ax, ay, bx, by), sd_segment(x, y, bx, by, *left),
               sd_segment(x, y, bx, by, *right)) - width


def step_card(x, y):
    """The card every step picture sits on."""
    card = sd_round_rect(x, y, STEP_W / 2, 118, 90, 104, 10)
    c = rgb(PANEL, 0.85 * cover(card))
    return over(rgb(ACCENT, 0.35 * cover(abs(card + 0.6) - 0.5)), c)


def plug_receiver():
    def shade(x, y):
        c = step_card(x, y)
        screen = abs(sd_round_rect(x, y, 92, 92, 52, 36, 4)) - 1.4
        base = sd_round_rect(x, y, 92, 136, 66, 5, 3)
        c = over(rgb(MUTED, cover(min(screen, base))), c)
        port = sd_round_rect(x, y, 157, 136, 3, 2.5, 0.5)
        c = over(rgb(DEEP, cover(port)), c)
        dongle = sd_round_rect(x, y, 176, 172, 5, 9, 2)
        c = over(rgb(ACCENT, cover(dongle)), c)
        c = over(rgb(ACCENT, cover(arrow(x, y, 176, 158, 163, 142, 6))), c)
        return c

    draw("peidui_yi.png", STEP_W, STEP_H, shade)


def mouse_underside(switch_on):
    def shade(x, y):
        c = step_card(x, y)
        body = sd_round_rect(x, y, 100, 118, 46, 82, 42)
        c = over(rgb(PANEL_LIGHT, cover(body)), c)
        c = over(rgb(MUTED, cover(abs(body) - 1.4)), c)
        sensor = abs(math.hypot(x - 100, y - 92) - 9) - 1.4
        c = over(rgb(MUTED, cover(sensor)), c)
        track = sd_round_rect(x, y, 100, 150, 16, 6, 6)
        c = over(rgb(DEEP, cover(track)), c)
        knob_x = 109 if switch_on else 91
        knob = math.hypot(x - knob_x, y - 150) - 5.2
        c = over(rgb(GOOD if switch_on else WARN, cover(knob)), c)
        # Which way to slide the switch.
        if switch_on:
            c = over(rgb(ACCENT, cover(arrow(x, y, 84, 172, 116, 172, 6, 1.3))), c)
        else:
            c = over(rgb(ACCENT, cover(arrow(x, y, 116, 172, 84, 172, 6, 1.3))), c)
        return c

    draw("peidui_si.png" if switch_on else "peidui_er.png", STEP_W, STEP_H, shade)


def press_pair_button():
    # The page lays the caption "配对" at (45, 114), 111 x 41, over this picture.
    def shade(x, y):
        c = step_card(x, y)
        # Dark face with a lit rim, so that the caption laid over it stays readable.
        button = sd_round_rect(x, y, 100.5, 134.5, 55.5, 20.5, 4)
        c = over(rgb(DEEP, cover(button)), c)
        c = over(rgb(ACCENT, cover(abs(button + 1) - 1.0)), c)
        c = over(rgb(ACCENT, 0.3 * cover(abs(button - 4) - 1.5)), c)
        # A pointer coming from above right.
        tip_x, tip_y = 128, 146
        pointer = [(tip_x, tip_y), (tip_x + 16, tip_y + 6), (tip_x + 9, tip_y + 9), (tip_x + 6, tip_y + 16)]
        d = min(sd_segment(x, y, *pointer[k], *pointer[(k + 1) % 4]) for k in range(4))
        inside = inside_polygon(x, y, pointer)
        fill = cover(-d if inside else d)
        c = over(rgb(WHITE, fill), c)
        tail = sd_segment(x, y, tip_x + 8, tip_y + 8, tip_x + 16, tip_y + 16) - 1.6
        c = over(rgb(WHITE, cover(tail)), c)
        return c

    draw("peidui_san.png", STEP_W, STEP_H, shade)


def press_three_buttons():
    def shade(x, y):
        c = step_card(x, y)
        cx, cy, hw, hh = 100, 132, 42, 78
        body = sd_round_rect(x, y, cx, cy, hw, hh, hw * 0.95)
        c = over(rgb(PANEL_LIGHT, cover(body)), c)
        top = cy - hh * 0.15
        # Left and right buttons lit, the wheel lit brighter.
        if y < top and body < 0:
            c = over(rgb(ACCENT, 0.45), c)
        c = over(rgb(MUTED, cover(mouse_outline(x, y, cx, cy, hw, hh, 2.4))), c)
        wheel = sd_round_rect(x, y, cx, cy - hh * 0.5, 2.4 * 0.8 + 1.5, hh * 0.16, 3)
        c = over(rgb(WHITE, cover(wheel)), c)
        for bx in (cx - 22, cx, cx + 22):
            c = over(rgb(ACCENT, cover(arrow(x, y, bx, 24, bx, 44, 6, 1.4))), c)
        return c

    draw("peidui_wu.png", STEP_W, STEP_H, shade)


def pairing_frame():
    w, h = 1097, 513

    def shade(x, y):
        frame = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 12)
        c = mix(rgb(PANEL), rgb(DEEP), y / h)
        c = c[:3] + (0.75 * cover(frame),)
        c = over(rgb(ACCENT, 0.3 * cover(abs(frame + 1) - 0.6)), c)
        # Bright corner ticks.
        for sx, sy in ((14, 14), (w - 14, 14), (14, h - 14), (w - 14, h - 14)):
            dx, dy = (1 if sx < w / 2 else -1), (1 if sy < h / 2 else -1)
            tick = min(sd_segment(x, y, sx, sy, sx + 24 * dx, sy), sd_segment(x, y, sx, sy, sx, sy + 24 * dy)) - 1.2
            c = over(rgb(ACCENT, cover(tick)), c)
        return c

    draw("peiduibeijingkuang.png", w, h, shade, ss=1)


def list_toggles():
    w, h = 11, 12
    for state, colour in (("normal", MUTED), ("hoven", (170, 225, 230)), ("press", ACCENT)):
        def shade(x, y, colour=colour):
            lines = min(sd_segment(x, y, 1.5, y0, 9.5, y0) for y0 in (2.5, 6.0, 9.5)) - 0.8
            return rgb(colour, cover(lines, 0.5))

        draw("zhu_zhinengmoshi_%s.png" % state, w, h, shade, ss=4)


def main():
    os.makedirs(OUT, exist_ok=True)
    list_toggles()
    plug_receiver()
    mouse_underside(switch_on=False)
    press_pair_button()
    mouse_underside(switch_on=True)
    press_three_buttons()
    pairing_frame()


if __name__ == "__main__":
    main()
