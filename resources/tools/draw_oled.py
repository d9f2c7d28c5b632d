#!/usr/bin/env python3
"""Draws the pictures of the OLED picture editor and the OLED screen switch into
resources/pictures/ (PNG, no third-party modules).

Run from anywhere: python3 resources/tools/draw_oled.py
The PNG files are committed; run this again only when a picture changes. The brush and text
tool buttons come from draw_style.py, whose tool button face these share.
"""
import math
import os

from draw_style import tool_button
from pngdraw import ACCENT, DEEP, MUTED, PANEL_LIGHT, cover, over, render, rgb, sd_round_rect, sd_segment, write_float_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")

WHITE = (235, 255, 255)


def draw(name, w, h, shade, ss=4):
    write_float_png(os.path.join(OUT, name), w, h, render(w, h, shade, ss=ss))


def picture_mark(x, y):
    # A framed landscape: two hills and a sun.
    frame = abs(sd_round_rect(x, y, 21, 21, 10, 8, 1.5)) - 1.2
    hills = min(sd_segment(x, y, 12, 27, 18, 20), sd_segment(x, y, 18, 20, 22, 24),
                sd_segment(x, y, 22, 24, 25, 21), sd_segment(x, y, 25, 21, 30, 27)) - 1.1
    sun = math.hypot(x - 25, y - 17) - 1.8
    return min(frame, hills, sun)


def clear_mark(x, y):
    # A waste bin: lid, handle and a body with ribs.
    lid = sd_segment(x, y, 13, 14, 29, 14) - 1.3
    handle = abs(sd_round_rect(x, y, 21, 12, 3, 2, 1)) - 1.0
    body = abs(sd_round_rect(x, y, 21, 22.5, 6, 7, 1.5)) - 1.2
    ribs = min(sd_segment(x, y, 19, 19, 19, 26), sd_segment(x, y, 23, 19, 23, 26)) - 0.8
    return min(lid, max(handle, y - 12), body, ribs)


def undo_mark(x, y):
    # An arrow turning back to the left.
    r = math.hypot(x - 22, y - 22)
    ang = math.atan2(y - 22, x - 22)
    arc = abs(r - 7) - 1.3
    if ang < -math.pi / 2 or ang > math.pi * 0.75:
        arc = 99.0
    head = min(sd_segment(x, y, 14, 15, 22, 15), sd_segment(x, y, 14, 15, 18, 11),
               sd_segment(x, y, 14, 15, 18, 19)) - 1.3
    return min(arc, head)


def save_mark(x, y):
    # A disk: case, label and shutter.
    case = abs(sd_round_rect(x, y, 21, 21, 8.5, 8.5, 1.5)) - 1.2
    shutter = sd_round_rect(x, y, 21, 15, 4, 2.5, 0.5)
    label = abs(sd_round_rect(x, y, 21, 25, 5, 3, 0.5)) - 0.9
    return min(case, shutter, label)


def tool_buttons():
    for state, pressed in (("normal", False), ("press", True)):
        tool_button("zhu_oled_tupian_%s.png" % state, picture_mark, pressed)
        tool_button("zhu_oled_qingchu_%s.png" % state, clear_mark, pressed)
        tool_button("zhu_oled_fanhui_%s.png" % state, undo_mark, pressed)
    tool_button("led_Save_nr.png", save_mark, False)
    tool_button("led_Save_ov.png", save_mark, True)


def brightness_icons():
    n = 20

    def dark(x, y):
        # A crescent moon: the screen at its dimmest.
        moon = max(math.hypot(x - 10, y - 10) - 7, -(math.hypot(x - 13.5, y - 7.5) - 6))
        return rgb(MUTED, cover(moon, 0.5))

    def bright(x, y):
        r = math.hypot(x - 10, y - 10)
        d = r - 4
        for k in range(8):
            a = k * math.pi / 4
            d = min(d, sd_segment(x, y, 10 + 6.5 * math.cos(a), 10 + 6.5 * math.sin(a), 10 + 8.5 * math.cos(a),
                                  10 + 8.5 * math.sin(a)) - 0.9)
        return rgb(ACCENT, cover(d, 0.5))

    draw("zhu_oled_yansean_press.png", n, n, dark)
    draw("zhu_oled_yanseliang_press.png", n, n, bright)


def screen_switch():
    w, h = 50, 24
    for name, on in (("zhu_oled_kai.png", True), ("zhu_oled_guang.png", False)):
        def shade(x, y, on=on):
            track = sd_round_rect(x, y, 25, 12, 22, 9, 9)
            c = rgb(ACCENT if on else PANEL_LIGHT, (0.85 if on else 1.0) * cover(track, 0.5))
            c = over(rgb(ACCENT if on else MUTED, 0.6 * cover(abs(track + 0.5) - 0.5, 0.5)), c)
            knob = math.hypot(x - (36 if on else 14), y - 12) - 6.5
            return over(rgb(WHITE if on else MUTED, cover(knob, 0.5)), over(rgb(DEEP, 0.5 * cover(knob - 1.2, 0.5)), c))

        draw(name, w, h, shade)


def main():
    os.makedirs(OUT, exist_ok=True)
    tool_buttons()
    brightness_icons()
    screen_switch()


if __name__ == "__main__":
    main()
