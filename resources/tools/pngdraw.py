"""Drawing helpers shared by the picture scripts: PNG output, the palette, shapes and rendering.

Standard library only, so the scripts run on any Python 3.
"""
import math
import struct
import zlib


def encode_png(w, h, rows, indexed=False):
    """rows: h lists of w (r, g, b, a) byte values; returns the PNG file (RGBA, 8 bits).

    indexed: the same pixels as an 8-bit palette with alpha when they take at most 256 values.
    A quarter of the bytes to inflate and unfilter, so the program decodes it faster; only for
    pictures that are drawn as they are (style sheets), as it is read as an indexed image.
    """
    palette = {}
    if indexed:
        for row in rows:
            for px in row:
                palette.setdefault(tuple(px), len(palette))
        if len(palette) > 256:
            palette = {}
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            if palette:
                raw.append(palette[tuple(px)])
            else:
                raw += bytes(px)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3 if palette else 6, 0, 0, 0))
    if palette:
        colours = sorted(palette, key=palette.get)
        png += chunk(b"PLTE", b"".join(bytes(c[:3]) for c in colours))
        png += chunk(b"tRNS", bytes(c[3] for c in colours))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    return png


def write_png(path, w, h, rows, indexed=False):
    with open(path, "wb") as f:
        f.write(encode_png(w, h, rows, indexed))


def sd_segment(x, y, ax, ay, bx, by):
    """Distance from (x, y) to the segment from (ax, ay) to (bx, by)."""
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t)


def inside_polygon(px, py, poly):
    """Even-odd test of a point against a polygon given as a list of (x, y) corners."""
    hit = False
    for k in range(len(poly)):
        (x1, y1), (x2, y2) = poly[k], poly[k - 1]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def write_float_png(path, w, h, pixels, indexed=False):
    """pixels: list of rows, each a list of (r, g, b, a) floats in 0..1 (straight alpha)."""
    rows = [[tuple(clamp8(v) for v in px) for px in row] for row in pixels]
    write_png(path, w, h, rows, indexed)


# Palette: dark sea-green panels with a cyan accent.
DEEP = (5, 20, 24)
PANEL = (9, 34, 40)
PANEL_LIGHT = (14, 52, 60)
ACCENT = (8, 215, 245)
MUTED = (118, 180, 186)
GREY = (188, 188, 188)
WARN = (232, 88, 72)


def clamp8(v):
    return max(0, min(255, int(round(v * 255))))


def rgb(c, a=1.0):
    return (c[0] / 255, c[1] / 255, c[2] / 255, a)


def over(top, bottom):
    """Porter-Duff 'over' for straight-alpha colours."""
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3)) + (a,)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def cover(d, soft=0.7):
    """Coverage of a shape from its signed distance in pixels (negative inside)."""
    return max(0.0, min(1.0, 0.5 - d / soft))


def sd_round_rect(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def render(w, h, shade, ss=3):
    rows = []
    for j in range(h):
        row = []
        for i in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(ss):
                for si in range(ss):
                    c = shade(i + (si + 0.5) / ss, j + (sj + 0.5) / ss)
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = ss * ss
            a = acc[3] / n
            row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a) if acc[3] > 0 else (0, 0, 0, 0))
        rows.append(row)
    return rows


def corner_frame_shade(w, h):
    """A see-through dark panel of w x h with a faint accent rim and bright corner ticks: the
    frame the pages lay their content on."""
    def shade(x, y):
        frame = sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 12)
        c = mix(rgb(PANEL), rgb(DEEP), y / h)
        c = c[:3] + (0.75 * cover(frame),)
        c = over(rgb(ACCENT, 0.3 * cover(abs(frame + 1) - 0.6)), c)
        for sx, sy in ((14, 14), (w - 14, 14), (14, h - 14), (w - 14, h - 14)):
            dx, dy = (1 if sx < w / 2 else -1), (1 if sy < h / 2 else -1)
            tick = min(sd_segment(x, y, sx, sy, sx + 24 * dx, sy), sd_segment(x, y, sx, sy, sx, sy + 24 * dy)) - 1.2
            c = over(rgb(ACCENT, cover(tick)), c)
        return c

    return shade
