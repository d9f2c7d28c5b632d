#!/usr/bin/env python3
"""Draws the pictures that the style-sheet helpers name into resources/pictures/ (PNG).

Run from anywhere: python3 resources/tools/draw_style.py
The PNG files are committed; run this again only when a picture changes. load.png and
zhu_dianchiyichang.png come from draw_pictures.py and are shared.
"""
import math
import os

from pngdraw import (ACCENT, DEEP, MUTED, PANEL, PANEL_LIGHT, WARN, cover, mix, over, render, rgb,
                     sd_round_rect, sd_segment, write_float_png)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")

# Colours of the settings controls (the style sheets use the same ones).
SPIN_FACE = (10, 48, 54)      # #0a3036
SPIN_OFF = (11, 33, 38)       # #0b2126
SPIN_TEXT = (100, 145, 150)   # #649196
LIT = (64, 197, 221)          # #40c5dd
DIM = (37, 133, 150)          # #258596
COMBO = (17, 35, 39)          # #112327
COMBO_TEXT = (0, 232, 255)    # #00e8ff
FRAME_LINE = (104, 174, 180)  # #68aeb4
WHITE = (235, 255, 255)
MACRO = (245, 166, 35)
GOOD = (92, 214, 120)
MODERATE = (235, 200, 70)


def write_png(name, w, h, pixels):
    write_float_png(os.path.join(OUT, name), w, h, pixels)


def draw(name, w, h, shade, ss=4):
    write_png(name, w, h, render(w, h, shade, ss=ss))


def triangle(x, y, cx, cy, half_w, half_h, up):
    """Signed distance (approximate) to an isosceles triangle pointing up or down."""
    if not up:
        y = 2 * cy - y
    top, base = cy - half_h, cy + half_h
    edges = [sd_segment(x, y, cx, top, cx - half_w, base), sd_segment(x, y, cx, top, cx + half_w, base),
             sd_segment(x, y, cx - half_w, base, cx + half_w, base)]
    d = min(edges)
    t = (y - top) / (base - top)
    inside = top <= y <= base and abs(x - cx) <= half_w * t
    return -d if inside else d


def spin_buttons():
    w, h = 16, 11
    looks = {
        "nr": (SPIN_FACE, SPIN_TEXT, 1.0),
        "hover": (PANEL_LIGHT, LIT, 1.0),
        "ov": ((20, 80, 91), ACCENT, 1.0),
        "no": (SPIN_OFF, LIT, 0.4),
    }
    for state, (face, arrow, alpha) in looks.items():
        for name, up in (("cpi_up", True), ("cpi_lower", False)):
            def shade(x, y, face=face, arrow=arrow, alpha=alpha, up=up):
                body = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, 2)
                c = rgb(face, cover(body, 0.5))
                mark = triangle(x, y, w / 2, h / 2, 3.6, 2.2, up)
                return over(rgb(arrow, alpha * cover(mark, 0.5)), c)

            draw("%s_%s.png" % (name, state), w, h, shade)


def slider_handle():
    def shade(x, y):
        r = math.hypot(x - 4.5, y - 4.5)
        glow = rgb(ACCENT, 0.45 * cover(r - 4.3, 0.6))
        core = rgb(ACCENT, cover(r - 3.2, 0.5))
        return over(rgb(WHITE, cover(r - 1.3, 0.5)), over(core, glow))

    draw("zhu_oled_yy.png", 9, 9, shade)


def combo_buttons():
    n = 28
    # "led_btn_hover" is the resting arrow of the list, "led_btn_nr" its hovered one.
    looks = {"hover": (COMBO, MUTED), "nr": (PANEL_LIGHT, COMBO_TEXT), "ov": ((20, 80, 91), WHITE)}
    for state, (face, arrow) in looks.items():
        def shade(x, y, face=face, arrow=arrow):
            c = rgb(face)
            sep = cover(abs(x - 0.5) - 0.5, 0.5)
            c = over(rgb(DEEP, sep), c)
            chevron = min(sd_segment(x, y, 9.5, 11.5, 14, 16), sd_segment(x, y, 14, 16, 18.5, 11.5)) - 1.1
            return over(rgb(arrow, cover(chevron, 0.5)), c)

        draw("led_btn_%s.png" % state, n, n, shade)


def navigation_buttons():
    w, h = 126, 33
    looks = {"normal": (PANEL, 0.35, 0.0), "hover": (PANEL_LIGHT, 0.6, 0.4), "press": ((16, 66, 76), 0.9, 1.0)}
    for state, (face, edge, underline) in looks.items():
        def shade(x, y, face=face, edge=edge, underline=underline):
            body = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 4)
            c = rgb(face, 0.9 * cover(body))
            c = over(rgb(ACCENT, edge * 0.6 * cover(abs(body + 0.6) - 0.5)), c)
            fade = math.sin(math.pi * x / w) ** 0.7
            c = over(rgb(ACCENT, underline * fade * cover(abs(y - (h - 3)) - 0.9)), c)
            return c

        draw("zhu_anniu_%s.png" % state, w, h, shade, ss=2)


def tool_button(name, mark, pressed):
    n = 42

    def shade(x, y):
        body = sd_round_rect(x, y, n / 2, n / 2, n / 2 - 1, n / 2 - 1, 6)
        face = (20, 80, 91) if pressed else PANEL_LIGHT
        c = rgb(face, cover(body))
        c = over(rgb(ACCENT if pressed else MUTED, 0.7 * cover(abs(body + 0.6) - 0.5)), c)
        return over(rgb(WHITE if pressed else MUTED, cover(mark(x, y), 0.5)), c)

    draw(name, n, n, shade, ss=3)


def brush(x, y):
    # A pencil from the lower left to the upper right, with its tip.
    shaft = sd_segment(x, y, 15, 27, 28, 14) - 2.6
    tip = sd_segment(x, y, 12, 30, 15, 27) - 1.2
    return min(shaft, tip)


def text_mark(x, y):
    top = sd_segment(x, y, 13, 13, 29, 13) - 1.5
    stem = sd_segment(x, y, 21, 13, 21, 30) - 1.5
    return min(top, stem)


def tool_buttons():
    for state, pressed in (("normal", False), ("press", True)):
        tool_button("zhu_oled_bi_%s.png" % state, brush, pressed)
        tool_button("zhu_oled_bianji_%s.png" % state, text_mark, pressed)


def choice_indicators():
    w, h = 16, 15
    # (ring, dot, strength); the "no" states are the disabled ones, dim like the other
    # disabled controls.
    looks = {"normal": (MUTED, 0.0, 1.0), "hoven": (LIT, 0.0, 1.0), "press": (LIT, 1.0, 1.0),
             "no": (DIM, 0.0, 0.45), "press_no": (DIM, 1.0, 0.45)}
    for state, (ring, dot, strength) in looks.items():
        def shade(x, y, ring=ring, dot=dot, strength=strength):
            r = math.hypot(x - 8, y - 7.5)
            c = rgb(ring, strength * cover(abs(r - 6.2) - 0.7, 0.5))
            return over(rgb(DIM if strength < 1 else ACCENT, strength * dot * cover(r - 3.4, 0.5)), c)

        draw("zhu_cpi_xuanzhe_%s.png" % state, w, h, shade)


def key_state_frames():
    # A 428 x 8 strip under the assignment text: its lit part lies under the text of the kind.
    w, h = 428, 8
    for name, start, end, colour in (("peizhi_a.png", 0, 186, LIT), ("peizhi_b.png", 0, 428, MACRO),
                                     ("peizhi_c.png", 242, 374, GOOD)):
        def shade(x, y, start=start, end=end, colour=colour):
            c = rgb(FRAME_LINE, cover(abs(y - 0.5) - 0.5, 0.5))
            inside = cover(max(start - x, x - end), 0.5)
            return over(rgb(colour, inside * cover(abs(y - 2.5) - 1.0, 0.5)), c)

        draw(name, w, h, shade, ss=2)


def connection_icons():
    w, h = 13, 24

    def wired(x, y):
        plug = sd_round_rect(x, y, 6.5, 6, 4.5, 4, 1.2)
        pins = min(sd_segment(x, y, 4.8, 0.5, 4.8, 2), sd_segment(x, y, 8.2, 0.5, 8.2, 2)) - 0.7
        cable = sd_segment(x, y, 6.5, 10, 6.5, 23) - 1.0
        return rgb(MUTED, cover(min(plug, pins, cable), 0.5))

    def wireless(x, y):
        cx, cy = 6.5, 20.0
        r = math.hypot(x - cx, y - cy)
        ang = abs(math.atan2(x - cx, cy - y))
        d = r - 1.6
        for radius in (5.5, 9.5):
            if ang < 0.75:
                d = min(d, abs(r - radius) - 0.9)
        return rgb(MUTED, cover(d, 0.5))

    draw("zhu_wired.png", w, h, wired)
    draw("zhu_wifi.png", w, h, wireless)


def batteries():
    # Same outline as the fault picture of draw_pictures.py; five cells, lit from the left.
    w, h = 38, 12
    for suffix, cells, colour in (("", 1, WARN), ("_t", 2, MODERATE), ("_s", 3, GOOD), ("_f", 4, GOOD),
                                  ("_w", 5, GOOD)):
        def shade(x, y, cells=cells, colour=colour):
            shell = abs(sd_round_rect(x, y, 17, 6, 16, 5.2, 2)) - 0.7
            cap = sd_round_rect(x, y, 35.2, 6, 1.4, 2.6, 0.8)
            c = rgb(MUTED, cover(min(shell, cap), 0.35))
            for k in range(cells):
                cx = 6.0 + k * 5.6
                c = over(rgb(colour, cover(sd_round_rect(x, y, cx, 6, 2.1, 2.7, 0.6), 0.35)), c)
            return c

        draw("zhu_dianchizhengc%s.png" % suffix, w, h, shade)


def dots():
    n = 14
    for state, (ring, fill) in {"normal": (ACCENT, 0.0), "press": (WHITE, 1.0)}.items():
        def shade(x, y, ring=ring, fill=fill):
            r = math.hypot(x - 7, y - 7)
            c = rgb(DEEP, 0.6 * cover(r - 6.5, 0.5))
            c = over(rgb(ring, cover(abs(r - 5.2) - 1.1, 0.5)), c)
            return over(rgb(ACCENT, max(fill, 0.55) * cover(r - 2.6, 0.5)), c)

        draw("hong_%s.png" % state, n, n, shade)


# Model tiles: one silhouette per family, each model with its own accent and stripe.
MODELS = [
    ("plover", "corvo"), ("wren", "corvo"), ("robin", "corvo"), ("lark", "corvo"), ("finch", "corvo"),
    ("crane", "varen"), ("osprey", "varen"), ("heron", "varen"), ("stork", "varen"), ("egret", "varen"),
    ("falcon", "tovik"), ("ibis", "tovik"), ("petrel", "tovik"), ("gannet", "tovik"), ("merlin", "tovik"),
    ("kestrel", "tovik"),
]


def mouse_body(x, y, family):
    """Signed distance to a mouse seen from above, 184 x 290 tile, front at the top."""
    cx = 92.0
    if family == "tovik":
        # Leans to the right hand, wider at the back.
        cx += (y - 145) * 0.06
        hw = 48 + 10 * math.sin(math.pi * min(max((y - 40) / 220, 0), 1))
    elif family == "varen":
        hw = 44 + 6 * math.sin(math.pi * min(max((y - 40) / 220, 0), 1))
    else:
        hw = 42 + 4 * math.sin(math.pi * min(max((y - 40) / 220, 0), 1))
    return sd_round_rect(x, y, cx, 150, hw, 112, hw * 0.92)


def model_accent(index):
    """The accent colour of model `index` of MODELS."""
    hue = index / len(MODELS)
    return tuple(int(c) for c in (
        ACCENT[0] * (1 - hue) + 120 * hue, ACCENT[1] * (1 - 0.3 * hue), ACCENT[2] * (1 - 0.2 * hue)))


def model_tile(word, family, index):
    w, h = 184, 290
    accent = model_accent(index)

    def shade(x, y):
        c = rgb(PANEL, 0.0)
        body = mouse_body(x, y, family)
        shell = mix(rgb(PANEL_LIGHT), rgb(DEEP), 0.6 * y / h)
        c = over(shell[:3] + (cover(body),), c)
        c = over(rgb(accent, 0.9 * cover(abs(body + 1) - 1.2)), c)
        split = sd_segment(x, y, 92, 38, 92, 118) - 1.0
        across = sd_segment(x, y, 50, 118, 134, 118) - 1.0
        wheel = sd_round_rect(x, y, 92, 80, 4.5, 14, 4)
        lines = min(split, across, wheel)
        c = over(rgb(MUTED, cover(lines) * cover(body)), c)
        if family != "corvo":
            side = sd_round_rect(x, y, 52, 150 + (index % 3) * 6, 3, 16, 2)
            c = over(rgb(accent, 0.8 * cover(side)), c)
        # A stripe along the back whose length tells the models of a family apart.
        stripe = sd_segment(x, y, 92, 170, 92, 200 + (index % 5) * 10) - 2.0
        c = over(rgb(accent, cover(stripe) * cover(body)), c)
        return c

    draw("sj_%s.png" % word, w, h, shade, ss=2)


def main():
    os.makedirs(OUT, exist_ok=True)
    spin_buttons()
    slider_handle()
    combo_buttons()
    navigation_buttons()
    tool_buttons()
    choice_indicators()
    key_state_frames()
    connection_icons()
    batteries()
    dots()
    for index, (word, family) in enumerate(MODELS):
        model_tile(word, family, index)


if __name__ == "__main__":
    main()
