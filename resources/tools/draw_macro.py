#!/usr/bin/env python3
"""Draws the pictures of the macro library and the macro editor into resources/pictures/
(PNG, no third-party modules). The ticks, arrows and state strips they share with the
settings pages are the style library's (draw_style.py).

Run from anywhere: python3 resources/tools/draw_macro.py
The PNG files are committed; run this again only when a picture changes.
"""
import math
import os

from pngdraw import (ACCENT, DEEP, MUTED, PANEL, PANEL_LIGHT, cover, inside_polygon, over, render, rgb,
                     sd_round_rect, sd_segment, write_float_png)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")

DIM = (31, 115, 130)
RELEASE = (240, 168, 64)
WHITE = (235, 250, 252)


def save(name, w, h, shade, ss=4):
    write_float_png(os.path.join(OUT, name), w, h, render(w, h, shade, ss=ss))


def sd_triangle(x, y, pts):
    """Signed distance to a triangle (negative inside)."""
    d = min(sd_segment(x, y, *pts[k], *pts[k - 1]) for k in range(3))
    return -d if inside_polygon(x, y, pts) else d


def clean_button():
    n = 32

    def can(x, y, colour, back):
        c = rgb(back, 0.9 * cover(sd_round_rect(x, y, 16, 16, 15.5, 15.5, 4)))
        lid = sd_segment(x, y, 9, 10, 23, 10) - 1.0
        handle = sd_round_rect(x, y, 16, 8, 3, 1.6, 1)
        body = abs(sd_round_rect(x, y, 16, 17.5, 5.5, 7, 1.5)) - 0.8
        ribs = min(sd_segment(x, y, 14, 14, 14, 21), sd_segment(x, y, 18, 14, 18, 21)) - 0.6
        return over(rgb(colour, cover(min(lid, abs(handle) - 0.6, body, ribs), 0.4)), c)

    for state, colour, back in (("normal", MUTED, PANEL), ("hoven", ACCENT, PANEL_LIGHT),
                                ("press", WHITE, DIM)):
        save("hon_qingkong_%s.png" % state, n, n,
             lambda x, y, colour=colour, back=back: can(x, y, colour, back))


def keyboard_and_mouse(x, y, ox, oy):
    """Outline of a small keyboard with a mouse beside it, for the course picture."""
    d = abs(sd_round_rect(x, y, ox, oy, 120, 44, 8)) - 1.2
    for row in range(3):
        for col in range(10 - row):
            kx = ox - 104 + row * 10 + col * 23
            ky = oy - 30 + row * 22
            d = min(d, abs(sd_round_rect(x, y, kx, ky, 8.5, 8.5, 2.5)) - 0.9)
    d = min(d, abs(sd_round_rect(x, y, ox - 20, oy + 31, 50, 5.5, 2.5)) - 0.9)
    mx, my = ox + 168, oy + 4
    d = min(d, abs(sd_round_rect(x, y, mx, my, 24, 38, 22)) - 1.2,
            sd_segment(x, y, mx, my - 38, mx, my - 6) - 1.0,
            sd_segment(x, y, mx - 24, my - 6, mx + 24, my - 6) - 1.0)
    return d


def course():
    w, h = 672, 414
    cx, cy = 300, 190

    def shade(x, y):
        c = rgb(DEEP, 0.0)
        d = keyboard_and_mouse(x, y, cx, cy)
        c = over(rgb(DIM, 0.9 * cover(d, 0.6)), c)
        # A record dot with rings: press "开始录制", then the keys and buttons.
        r = math.hypot(x - (cx - 190), y - (cy + 110))
        c = over(rgb((214, 72, 64), cover(r - 9, 0.6)), c)
        c = over(rgb(DIM, 0.8 * cover(abs(r - 15) - 1.0, 0.6)), c)
        for k in range(3):
            c = over(rgb(ACCENT, 0.7 * cover(math.hypot(x - (cx - 150 + 22 * k), y - (cy + 110)) - 3, 0.6)), c)
        return c

    save("hon_Course.png", w, h, shade, ss=1)


# ---- tiles -------------------------------------------------------------------------------

def tiles():
    n = 42

    def key(x, y, fill, edge):
        d = sd_round_rect(x, y, 21, 21, 19.5, 19.5, 5)
        c = rgb(fill, cover(d))
        return over(rgb(edge, cover(abs(d) - 0.7, 0.5)), c)

    def frame(x, y):
        d = sd_round_rect(x, y, 21, 21, 19.5, 19.5, 5)
        c = rgb(DEEP, 0.8 * cover(d))
        dash = (math.atan2(y - 21, x - 21) * 8 / math.pi) % 1.0 < 0.6
        return over(rgb(DIM, cover(abs(d) - 0.7, 0.5) * (1.0 if dash else 0.35)), c)

    save("hong_anjianbeijing_hoven.png", n, n, lambda x, y: key(x, y, PANEL_LIGHT, DIM))
    save("hong_anjianbeijing_press.png", n, n, lambda x, y: key(x, y, DIM, ACCENT))
    save("hong_anjiankuang_normal.png", n, n, frame)

    # Press and release markers under and over the caption.
    save("hong_amjian_anxia.png", 7, 6,
         lambda x, y: rgb(ACCENT, cover(sd_triangle(x, y, [(0.5, 1), (6.5, 1), (3.5, 5.5)]), 0.4)))
    save("hong_amjian_taiqi.png", 7, 6,
         lambda x, y: rgb(RELEASE, cover(sd_triangle(x, y, [(3.5, 0.5), (6.5, 5), (0.5, 5)]), 0.4)))

    # Mouse buttons: the pressed part filled.
    def mouse(x, y, part):
        body = sd_round_rect(x, y, 5, 9, 4.3, 8.3, 4)
        c = rgb(WHITE, cover(abs(body) - 0.55, 0.4))
        top = body < 0 and y < 8.5
        fill = (part == "zuo" and x < 4.6) or (part == "you" and x > 5.4)
        if top and fill:
            c = over(rgb(ACCENT), c)
        wheel = sd_round_rect(x, y, 5, 4.5, 0.9, 2.2, 0.8)
        c = over(rgb(ACCENT if part == "zhong" else WHITE, cover(wheel, 0.4)), c)
        c = over(rgb(WHITE, cover(sd_segment(x, y, 0.8, 8.5, 9.2, 8.5) - 0.45, 0.4)), c)
        return c

    for part in ("zuo", "you", "zhong"):
        save("hong_anjian_shubiao%s.png" % part, 10, 18, lambda x, y, part=part: mouse(x, y, part))


def menu_buttons():
    def button(w, h, hover, pointer=0):
        def shade(x, y):
            d = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, 3)
            c = rgb(PANEL_LIGHT if hover else PANEL, 0.96 * cover(d))
            c = over(rgb(ACCENT if hover else DIM, cover(abs(d) - 0.5, 0.5)), c)
            if pointer:
                tip = w - 4 if pointer > 0 else 4
                base = tip - 3.5 * pointer
                c = over(rgb(ACCENT if hover else MUTED,
                             cover(sd_triangle(x, y, [(tip, h / 2), (base, h / 2 - 3.5), (base, h / 2 + 3.5)]), 0.4)), c)
            return c
        return shade

    for state, hover in (("nr", False), ("ov", True)):
        save("hon_delete_Button_%s.png" % state, 34, 20, button(34, 20, hover))
        save("hon_modify_Button_%s.png" % state, 42, 23, button(42, 23, hover))
        save("hon_Other_Button_%s.png" % state, 42, 23, button(42, 23, hover))
        save("hon_Add_Button_%s.png" % state, 42, 23, button(42, 23, hover, pointer=1))
        save("hon_Add_Button_%s_Left.png" % state, 42, 23, button(42, 23, hover, pointer=-1))


# ---- library tree ------------------------------------------------------------------------

def folders():
    def folder(x, y, colour, star):
        tab = sd_round_rect(x, y, 5, 3.5, 3.5, 1.8, 1)
        body = sd_round_rect(x, y, 8, 8.5, 7, 5.2, 1.2)
        c = rgb(colour, cover(min(tab, body), 0.4))
        if star:
            c = over(rgb(DEEP, cover(math.hypot(x - 8, y - 9) - 2.2, 0.4)), c)
        return c

    save("aa.png", 16, 15, lambda x, y: folder(x, y, MUTED, False))
    save("ab.png", 16, 15, lambda x, y: folder(x, y, ACCENT, True))


def share_icon():
    dots = [(9, 3), (3, 7.5), (9, 12)]

    def shade(x, y, colour):
        d = min(math.hypot(x - px, y - py) - 2.0 for px, py in dots)
        d = min(d, sd_segment(x, y, *dots[0], *dots[1]) - 0.6, sd_segment(x, y, *dots[1], *dots[2]) - 0.6)
        return rgb(colour, cover(d, 0.4))

    save("zhu_zhinengmoshi_fengxiang_hoven.png", 12, 15, lambda x, y: shade(x, y, DIM))
    save("zhu_zhinengmoshi_fengxiang_normal.png", 12, 15, lambda x, y: shade(x, y, ACCENT))


def branch_arrows():
    save("hong_zhankai.png", 10, 10,
         lambda x, y: rgb(MUTED, cover(sd_triangle(x, y, [(1.5, 3), (8.5, 3), (5, 7.5)]), 0.4)))
    save("hong_shouqi.png", 10, 10,
         lambda x, y: rgb(MUTED, cover(sd_triangle(x, y, [(3, 1.5), (7.5, 5), (3, 8.5)]), 0.4)))


def panel_frame(name, w, h, header):
    def shade(x, y):
        d = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 6)
        c = rgb(DEEP, 0.85 * cover(d))
        c = over(rgb(DIM, 0.9 * cover(abs(d) - 0.6, 0.6)), c)
        if header and 1 < y < header:
            c = over(rgb(PANEL_LIGHT, 0.8 * cover(d + 1)), c)
        # Short bright corners.
        corner = (x < 24 or x > w - 24) and (y < 24 or y > h - 24)
        if corner:
            c = over(rgb(ACCENT, cover(abs(d) - 0.8, 0.6)), c)
        return c

    save(name, w, h, shade, ss=1)


def main():
    clean_button()
    course()
    tiles()
    menu_buttons()
    folders()
    share_icon()
    branch_arrows()
    panel_frame("aahong_bianji_kuang.png", 406, 455, header=26)
    panel_frame("hong_beijingkuang.png", 673, 416, header=0)


if __name__ == "__main__":
    main()
