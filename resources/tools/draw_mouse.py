#!/usr/bin/env python3
"""Draws the mouse pictures of the main settings page into resources/pictures/ (PNG, no
third-party modules): for every model word "<word>_normal.png", a top view of the mouse with a
leader line from each of its buttons to the dot where the page puts that button's label, and
"<word>_<part>_press.png" for every button the page shows, with that button, its line and its
dot lit. Also the frame the picture and the OLED editor stand on, "zhu_shubiaokuang.png".

Run from anywhere: python3 resources/tools/draw_mouse.py
The PNG files are committed; run this again only when a picture changes.

The pictures are 600 x 525, the size of the widget that shows them; a point (x, y) of the
page's mouse widget is (x, y - 2) in the picture. The dot positions below are those of
pages/mouse/ButtonLayout.cpp; keep the two tables alike.
"""
import math
import os

from pngdraw import (ACCENT, DEEP, MUTED, PANEL, PANEL_LIGHT, cover, mix, over, render, rgb,
                     sd_round_rect, sd_segment, write_float_png)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")

W, H = 600, 525
WHITE = (235, 255, 255)
LINE = (37, 133, 150)  # #258596, the resting label colour
LIT = (0, 213, 245)    # #00d5f5, the hovered label colour

# (button, dot x, dot y, text on the right); the labels of buttons 2, 8 and 9 sit beside their
# dots, the others above them.
LAYOUTS = {
    "corvo": [(1, 38, 96, 1), (4, 38, 230, 1), (5, 38, 275, 1), (8, 433, 52, 1), (2, 433, 85, 1),
              (9, 433, 114, 1), (3, 552, 202, 0), (10, 552, 291, 0)],
    "crane": [(1, 33, 103, 1), (4, 35, 278, 1), (5, 35, 320, 1), (10, 35, 148, 1), (11, 35, 193, 1),
              (12, 35, 235, 1), (8, 436, 61, 1), (2, 436, 92, 1), (9, 435, 124, 1), (3, 547, 209, 0)],
    "osprey": [(1, 35, 103, 1), (4, 35, 278, 1), (5, 35, 320, 1), (12, 35, 148, 1), (13, 35, 193, 1),
               (14, 35, 235, 1), (8, 436, 61, 1), (2, 436, 92, 1), (9, 435, 124, 1), (3, 547, 209, 0),
               (10, 547, 266, 0), (11, 547, 298, 0)],
    "falcon": [(1, 35, 102, 1), (4, 35, 234, 1), (5, 35, 278, 1), (6, 547, 259, 0), (7, 547, 295, 0),
               (8, 436, 61, 1), (2, 436, 92, 1), (9, 435, 124, 1), (3, 547, 207, 0), (10, 35, 148, 1),
               (11, 35, 191, 1)],
    "ibis": [(1, 31, 103, 1), (4, 31, 235, 1), (5, 31, 277, 1), (6, 31, 147, 1), (7, 31, 192, 1),
             (8, 436, 61, 1), (2, 436, 92, 1), (9, 435, 124, 1), (3, 547, 205, 0), (10, 547, 262, 0),
             (11, 547, 295, 0)],
    "heron": [(1, 35, 150, 1), (4, 35, 235, 1), (5, 39, 273, 1), (8, 436, 61, 1), (2, 436, 92, 1),
              (9, 435, 124, 1), (3, 547, 207, 0), (10, 547, 262, 0)],
}

PART_NAMES = {1: "LeftKey", 2: "MidKey", 3: "RightKey", 4: "ForwardKey", 5: "BackKey", 6: "Custom1", 7: "Custom2",
              8: "WheelForward", 9: "WheelBack", 10: "DPIAdd", 11: "DPIReduce", 12: "Custom2", 13: "Custom1",
              14: "Custom3"}
FALCON_SIDE_NAMES = {4: "Custom1", 5: "Custom2", 6: "Custom3", 7: "Custom4"}

# (model word, family, layout); every model of a layout shares its buttons, the accent and the
# stripe on the back tell the models apart.
MODELS = [
    ("plover", "corvo", "corvo"), ("wren", "corvo", "corvo"), ("robin", "corvo", "corvo"),
    ("lark", "corvo", "corvo"), ("finch", "corvo", "corvo"),
    ("crane", "varen", "crane"), ("stork", "varen", "crane"), ("osprey", "varen", "osprey"),
    ("heron", "varen", "heron"), ("egret", "varen", "heron"),
    ("falcon", "tovik", "falcon"), ("merlin", "tovik", "falcon"), ("kestrel", "tovik", "falcon"),
    ("ibis", "tovik", "ibis"), ("petrel", "tovik", "ibis"), ("gannet", "tovik", "ibis"),
]

# Where the side buttons of a layout sit (centre y on the body's edge); the left side is the
# thumb side.
SIDE_BUTTONS = {
    "corvo": {"left": [4, 5], "right": []},
    "crane": {"left": [12, 4, 5], "right": []},
    "osprey": {"left": [12, 13, 14, 4, 5], "right": []},
    "falcon": {"left": [4, 5], "right": [6, 7]},
    "ibis": {"left": [6, 7, 4, 5], "right": []},
    "heron": {"left": [4, 5], "right": []},
}

TOP_Y, BACK_Y = 38.0, 480.0


def part_name(family, button):
    if family == "falcon" and button in FALCON_SIDE_NAMES:
        return FALCON_SIDE_NAMES[button]
    return PART_NAMES[button]


class Mouse:
    """The top view of one model: body outline, buttons, wheel and the lines to the dots."""

    def __init__(self, word, family, layout, index):
        self.word, self.family, self.layout, self.index = word, family, layout, index
        hue = index / len(MODELS)
        self.accent = tuple(int(c) for c in (ACCENT[0] * (1 - hue) + 120 * hue, ACCENT[1] * (1 - 0.3 * hue),
                                             ACCENT[2] * (1 - 0.2 * hue)))
        entries = LAYOUTS[layout]
        self.dots = {b: (x + 7.0, y + 5.0, flag) for b, x, y, flag in entries}
        # The wheel spans the three wheel dots.
        top, bottom = self.dots[8][1], self.dots[9][1]
        self.wheel_y = (top + bottom) / 2
        self.wheel_hh = (bottom - top) / 2 + 9
        self.wheel_x = self.cx(self.wheel_y)
        self.split_y = self.wheel_y + self.wheel_hh + 62
        self.dpi = self._dpi_buttons(entries)
        self.side = self._side_buttons()
        self.regions = {b: self._region(b) for b, _, _, _ in entries}
        self.lines = {b: self._leader(b) for b, _, _, _ in entries}

    # Outline.
    def cx(self, y):
        if self.family == "tovik":
            return 300 + 0.07 * (y - 260)  # leans to the right hand
        return 300.0

    def half_width(self, y):
        t = min(max((y - TOP_Y) / (BACK_Y - TOP_Y), 0.0), 1.0)
        base, bulge = {"corvo": (74, 16), "varen": (78, 16), "tovik": (78, 14)}[self.family]
        return base + bulge * math.sin(math.pi * t ** 0.8)

    def thumb(self, y):
        # The tovik mice carry a thumb rest on the left.
        if self.family != "tovik":
            return 0.0
        return 10 * math.exp(-((y - 330) / 70) ** 2)

    def body(self, x, y):
        hw = self.half_width(y)
        extra = self.thumb(y)
        cy, hh = (TOP_Y + BACK_Y) / 2, (BACK_Y - TOP_Y) / 2
        return sd_round_rect(x, y, self.cx(y) - extra / 2, cy, hw + extra / 2, hh, (hw + extra / 2) * 0.92)

    def left_edge(self, y):
        return self.cx(y) - self.half_width(y) - self.thumb(y)

    def right_edge(self, y):
        return self.cx(y) + self.half_width(y)

    # Buttons.
    def wheel(self, x, y):
        return sd_round_rect(x, y, self.wheel_x, self.wheel_y, 9, self.wheel_hh, 8)

    def slot(self, x, y):
        return sd_round_rect(x, y, self.wheel_x, self.wheel_y, 14, self.wheel_hh + 5, 12)

    def _dpi_buttons(self, entries):
        buttons = [b for b, _, _, _ in entries if b in (10, 11)]
        first = self.wheel_y + self.wheel_hh + 22
        return {b: (self.cx(first + 24 * k), first + 24 * k) for k, b in enumerate(buttons)}

    def _side_buttons(self):
        places = {}
        for side, buttons in SIDE_BUTTONS[self.layout].items():
            n = len(buttons)
            span = 34 if n > 3 else 44
            start = 262 + 4 * n - span * (n - 1) / 2
            for k, b in enumerate(buttons):
                y = start + span * k
                x = self.left_edge(y) + 8 if side == "left" else self.right_edge(y) - 8
                places[b] = (x, y, (span - 8) / 2)
        return places

    def _region(self, b):
        """(signed distance function, anchor of its leader line, bounding box)."""
        cx = self.wheel_x
        if b == 1:
            return (lambda x, y: max(self.body(x, y), y - self.split_y, x - (self.cx(y) - 3), -self.slot(x, y)),
                    (cx - 48, self.wheel_y + 20), (200, TOP_Y - 2, cx, self.split_y + 2))
        if b == 3:
            return (lambda x, y: max(self.body(x, y), y - self.split_y, (self.cx(y) + 3) - x, -self.slot(x, y)),
                    (cx + 48, self.split_y - 45), (cx, TOP_Y - 2, 400, self.split_y + 2))
        third = self.wheel_hh * 2 / 3
        box = (cx - 12, self.wheel_y - self.wheel_hh - 3, cx + 12, self.wheel_y + self.wheel_hh + 3)
        if b == 8:
            top = self.wheel_y - self.wheel_hh + third
            return (lambda x, y: max(self.wheel(x, y), y - top), (cx + 10, self.dots[8][1]), box)
        if b == 2:
            return (self.wheel, (cx + 10, self.dots[2][1]), box)
        if b == 9:
            bottom = self.wheel_y + self.wheel_hh - third
            return (lambda x, y: max(self.wheel(x, y), bottom - y), (cx + 10, self.dots[9][1]), box)
        if b in self.dpi:
            px, py = self.dpi[b]
            return (lambda x, y: sd_round_rect(x, y, px, py, 7, 9, 4), (px, py), (px - 10, py - 12, px + 10, py + 12))
        px, py, hh = self.side[b]
        return (lambda x, y: sd_round_rect(x, y, px, py, 5, hh, 5), (px, py),
                (px - 8, py - hh - 3, px + 8, py + hh + 3))

    def _leader(self, b):
        """Segments from the dot to the button: across to an elbow beside the body, then in."""
        dx, dy, flag = self.dots[b]
        ax, ay = self.regions[b][1]
        if b in (8, 2, 9):
            return [(dx, dy, ax, ay)]
        elbow = 192 if flag else 408
        return [(dx, dy, elbow, dy), (elbow, dy, ax, ay)]

    # Painting.
    def base(self, x, y):
        c = (0.0, 0.0, 0.0, 0.0)
        d = self.body(x, y)
        if d < 3:
            c = self.paint_body(x, y, d)
        for b in self.dots:
            c = over(self.leader(x, y, b, False), c)
        return c

    def paint_body(self, x, y, d):
        shell = mix(rgb(PANEL_LIGHT), rgb(DEEP), 0.75 * (y - TOP_Y) / (BACK_Y - TOP_Y))
        # Light from the upper left.
        shell = mix(shell, rgb(MUTED), 0.10 * max(0.0, 1 - math.hypot(x - 250, y - 120) / 180))
        c = shell[:3] + (cover(d),)
        c = over(rgb(self.accent, 0.8 * cover(abs(d + 1.2) - 1.0)), c)
        inside = cover(d + 1.5)
        cx = self.cx(y)
        # Seams: between the two main buttons and behind them.
        seam = min(sd_segment(x, y, cx, TOP_Y, cx, self.split_y), self.split_seam(x, y)) - 0.9
        if self.slot(x, y) > 0:
            c = over(rgb(DEEP, 0.9 * inside * cover(seam)), c)
        if self.family == "varen":
            # Rubber grips down both sides.
            grip = max(abs(x - cx) - self.half_width(y) + 12, 230 - y, y - 420)
            if grip < 0 and int(y) % 6 < 2:
                c = over(rgb(PANEL, 0.8 * inside), c)
        if self.family == "tovik":
            rest = abs(x - (self.left_edge(y) + 18)) - 0.8
            if 280 < y < 390:
                c = over(rgb(MUTED, 0.35 * inside * cover(rest)), c)
        # The model's stripe on the back.
        stripe = sd_segment(x, y, cx, 380, cx, 410 + (self.index % 5) * 10) - 2.5
        c = over(rgb(self.accent, inside * cover(stripe)), c)
        # Wheel slot and wheel with its ribs.
        c = over(rgb(DEEP, cover(self.slot(x, y))), c)
        wd = self.wheel(x, y)
        if wd < 2:
            face = mix(rgb(MUTED), rgb(PANEL_LIGHT), abs(y - self.wheel_y) / self.wheel_hh)
            c = over(face[:3] + (cover(wd),), c)
            if int(y) % 5 == 0 and wd < -1.5:
                c = over(rgb(DEEP, 0.5), c)
        for b, (px, py) in self.dpi.items():
            bd = sd_round_rect(x, y, px, py, 7, 9, 4)
            c = over(rgb(PANEL, cover(bd)), c)
            c = over(rgb(MUTED, cover(abs(bd) - 0.7)), c)
        for b, (px, py, hh) in self.side.items():
            sd = sd_round_rect(x, y, px, py, 5, hh, 5)
            c = over(rgb(PANEL, cover(sd)), c)
            c = over(rgb(MUTED, cover(abs(sd) - 0.7)), c)
        return c

    def split_seam(self, x, y):
        hw = self.half_width(self.split_y)
        cx = self.cx(self.split_y)
        # A shallow curve from side to side.
        yy = self.split_y + 10 * ((x - cx) / hw) ** 2 - 10
        return abs(y - yy) if abs(x - cx) < hw + 4 else 99.0

    def leader(self, x, y, b, lit):
        segs = self.lines[b]
        d = min(sd_segment(x, y, *s) for s in segs)
        dx, dy, _ = self.dots[b]
        r = math.hypot(x - dx, y - dy)
        colour = LIT if lit else LINE
        c = rgb(colour, (1.0 if lit else 0.7) * cover(d - (0.9 if lit else 0.6)))
        # The dot: a dark disc with a ring, filled when lit.
        c = over(rgb(DEEP, 0.85 * cover(r - 6.5)), c)
        c = over(rgb(colour, cover(abs(r - 5.0) - 1.1)), c)
        if lit:
            c = over(rgb(WHITE, cover(r - 2.6)), c)
        # A small end point on the button.
        ax, ay = self.regions[b][1]
        c = over(rgb(colour, cover(math.hypot(x - ax, y - ay) - (2.2 if lit else 1.6))), c)
        return c

    def pressed(self, x, y, b):
        region, _, _ = self.regions[b]
        d = region(x, y)
        c = rgb(LIT, 0.55 * cover(d))
        c = over(rgb(LIT, cover(abs(d + 0.8) - 0.8)), c)
        c = over(self.leader(x, y, b, True), c)
        return c

    def pressed_box(self, b):
        x0, y0, x1, y1 = self.regions[b][2]
        for s in self.lines[b]:
            x0, x1 = min(x0, s[0], s[2]), max(x1, s[0], s[2])
            y0, y1 = min(y0, s[1], s[3]), max(y1, s[1], s[3])
        return (max(0, int(x0) - 8), max(0, int(y0) - 8), min(W, int(x1) + 9), min(H, int(y1) + 9))


def write(name, rows):
    write_float_png(os.path.join(OUT, name), W, H, rows)


def draw_model(index, word, family, layout):
    mouse = Mouse(word, family, layout, index)
    base = render(W, H, mouse.base, ss=1)
    write("%s_normal.png" % word, base)
    for b, _, _, _ in LAYOUTS[layout]:
        rows = [list(row) for row in base]
        x0, y0, x1, y1 = mouse.pressed_box(b)
        for j in range(y0, y1):
            for i in range(x0, x1):
                rows[j][i] = over(mouse.pressed(i + 0.5, j + 0.5, b), rows[j][i])
        write("%s_%s_press.png" % (word, part_name(layout, b)), rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    for index, (word, family, layout) in enumerate(MODELS):
        draw_model(index, word, family, layout)


if __name__ == "__main__":
    main()
