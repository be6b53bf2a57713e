#!/usr/bin/env python3
"""Draws the artwork of the photo editing page.

Writes, below resources/images/:
  原图 … 梦幻效果 (nine files, plain names)  55 x 55 px  the effect thumbnails: one sample picture (a
      painted fingertip on a soft background) with each effect roughly as the engine makes it
  lvjingbian@2x            60 x 60 pt  the box over the selected effect: a pink rounded frame
  3tag_filter_ligh@2x      42 x 42 pt  strip toggle: three overlapping rings (grey; "hit": pink)
  3tag_rotate@2x           42 x 42 pt  rotate: a clockwise arc with its arrow head (grey; "hit": pink)
  3tag_cut_icon@2x         42 x 42 pt  crop: two crossing corner marks (grey; "hit": pink)
  3tag_trash@2x            22 x 22 pt  delete: a bin with a lid
  complete_cut@2x          82 x 30 pt  crop done: a pink pill with a white tick
  PhotoFX@2x               25 x 25 pt  the outside photo app's icon: an aperture on a blue tile
The names carry their scale: the page loads each file by exactly this name.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/photoedit.py [resources-folder]
"""
import math
import os

from png import clamp, coverage, resources_root, write_png

ROOT = resources_root()
GREY = (102, 102, 102)
PINK = (255, 71, 112)


def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def write(name, w, h, shape_colour, scale=2):
    """shape_colour(u, v) in points -> ((r, g, b), inside?) list; drawn at the scale, anti-aliased."""
    path = os.path.join(ROOT, "images", name + ".png")

    def pixel(x, y):
        layers = shape_colour
        r = g = b = a = 0.0
        for rgb, inside in layers:
            c = coverage(lambda px, py: inside(px / scale, py / scale), x, y)
            if c <= 0:
                continue
            # "over" compositing of straight colours
            na = c + a * (1 - c)
            r = (rgb[0] * c + r * a * (1 - c)) / na
            g = (rgb[1] * c + g * a * (1 - c)) / na
            b = (rgb[2] * c + b * a * (1 - c)) / na
            a = na
        return (r, g, b, 255 * a)
    write_png(path, w * scale, h * scale, pixel)


# --- bottom bar icons ---------------------------------------------------------------------------

def filter_icon(rgb):
    rings = [(17, 17), (25, 17), (21, 24.5)]

    def ring(x, y):
        return any(abs(math.hypot(x - cx, y - cy) - 6.5) <= 0.9 for cx, cy in rings)
    return [(rgb, ring)]


def rotate_icon(rgb):
    def arc(x, y):
        d = math.hypot(x - 21, y - 21)
        ang = math.degrees(math.atan2(y - 21, x - 21)) % 360
        return abs(d - 9) <= 1.1 and not (250 <= ang <= 300)

    def head(x, y):
        # Arrow head at the top, pointing right (clockwise).
        return seg(x, y, 21, 12, 17, 8.5) <= 1.1 or seg(x, y, 21, 12, 17, 15.5) <= 1.1
    return [(rgb, lambda x, y: arc(x, y) or head(x, y))]


def cut_icon(rgb):
    def marks(x, y):
        return (seg(x, y, 15, 11, 15, 27) <= 1.1 or seg(x, y, 15, 27, 31, 27) <= 1.1 or
                seg(x, y, 11, 15, 27, 15) <= 1.1 or seg(x, y, 27, 15, 27, 31) <= 1.1)
    return [(rgb, marks)]


def trash_icon():
    def bin_(x, y):
        body = rounded(6, 7.5, 16, 19, 1.5)(x, y) and not rounded(7.6, 7.5, 14.4, 17.4, 0.5)(x, y)
        ribs = seg(x, y, 9.5, 10, 9.5, 15.5) <= 0.6 or seg(x, y, 12.5, 10, 12.5, 15.5) <= 0.6
        lid = seg(x, y, 4, 5.5, 18, 5.5) <= 0.8 or rounded(8.5, 2.5, 13.5, 5.5, 1)(x, y)
        return body or ribs or lid
    return [(GREY, bin_)]


def complete_icon():
    pill = rounded(0.5, 0.5, 81.5, 29.5, 14.5)

    def tick(x, y):
        return seg(x, y, 33, 15.5, 38.5, 21) <= 1.4 or seg(x, y, 38.5, 21, 49, 9.5) <= 1.4
    return [(PINK, pill), ((255, 255, 255), tick)]


def photofx_icon():
    tile = rounded(0.5, 0.5, 24.5, 24.5, 5.5)

    def blades(x, y):
        d = math.hypot(x - 12.5, y - 12.5)
        if not 3.2 <= d <= 8.5:
            return False
        ang = math.atan2(y - 12.5, x - 12.5)
        return (math.degrees(ang) + 360) % 60 < 38
    return [((46, 120, 220), tile), ((255, 255, 255), lambda x, y: math.hypot(x - 12.5, y - 12.5) <= 9.3),
            ((46, 120, 220), blades)]


def box_icon():
    outer = rounded(1, 1, 59, 59, 4)
    inner = rounded(3.5, 3.5, 56.5, 56.5, 2)
    return [(PINK, lambda x, y: outer(x, y) and not inner(x, y))]


# --- effect thumbnails -------------------------------------------------------------------------

SIZE = 55


def sample():
    """A fingertip with a painted nail over a soft two-tone background, as rows of (r, g, b)."""
    finger = rounded(17, 10, 38, 70, 10.5)
    nail = rounded(20, 13, 35, 33, 7.5)
    img = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            t = y / SIZE
            r, g, b = 236 - 40 * t, 214 - 20 * t, 200 + 20 * t  # background
            if x + y > 60:
                r, g, b = r - 30, g - 10, b + 10
            fc = coverage(finger, x, y)
            r, g, b = (r * (1 - fc) + 232 * fc, g * (1 - fc) + 180 * fc, b * (1 - fc) + 160 * fc)
            # freckles the skin effects smooth away
            if fc > 0.9 and (x * 7 + y * 13) % 17 == 0:
                r, g, b = r - 28, g - 30, b - 26
            nc = coverage(nail, x, y)
            r, g, b = (r * (1 - nc) + 196 * nc, g * (1 - nc) + 30 * nc, b * (1 - nc) + 64 * nc)
            if nc > 0.5 and 23 <= x <= 25 and 16 <= y <= 22:
                r, g, b = 250, 200, 210  # the polish's highlight
            row.append((r, g, b))
        img.append(row)
    return img


def blur(img, radius):
    out = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            n = 0
            for j in range(max(0, y - radius), min(SIZE, y + radius + 1)):
                for i in range(max(0, x - radius), min(SIZE, x + radius + 1)):
                    p = img[j][i]
                    acc[0] += p[0]
                    acc[1] += p[1]
                    acc[2] += p[2]
                    n += 1
            row.append((acc[0] / n, acc[1] / n, acc[2] / n))
        out.append(row)
    return out


def per_pixel(img, f):
    return [[f(x, y, *img[y][x]) for x in range(SIZE)] for y in range(SIZE)]


def mix(a, b, t):
    return [[tuple(pa[k] * (1 - t) + pb[k] * t for k in range(3)) for pa, pb in zip(ra, rb)] for ra, rb in zip(a, b)]


def effects(img):
    soft = blur(img, 1)
    deep = blur(img, 2)
    lo = min(min(min(p) for p in row) for row in img)
    hi = max(max(max(p) for p in row) for row in img)

    def vignette(x, y, r, g, b):
        d = math.hypot(x - SIZE / 2, y - SIZE / 2) / (SIZE / 2 * 1.41)
        k = 1 - 0.55 * d * d
        grey = (r + g + b) / 3
        return ((0.7 * r + 0.3 * grey + 18) * k, (0.7 * g + 0.3 * grey + 10) * k, (0.7 * b + 0.3 * grey - 6) * k)

    glow = per_pixel(blur(img, 3), lambda x, y, r, g, b: (r + 40, g + 40, b + 45))
    return [
        img,
        mix(img, soft, 0.7),
        deep,
        per_pixel(mix(img, soft, 0.7), lambda x, y, r, g, b: (r + 0.25 * (255 - r), g + 0.25 * (255 - g),
                                                              b + 0.22 * (255 - b))),
        per_pixel(img, lambda x, y, r, g, b: (r + 0.12 * (255 - r), g * 0.9, b * 0.95 + 8)),
        per_pixel(img, lambda x, y, r, g, b: (r * 0.95 + 20, g * 0.95 + 18, b * 0.9 + 30)),
        per_pixel(img, vignette),
        per_pixel(img, lambda x, y, r, g, b: tuple((c - lo) * 255 / max(1, hi - lo) for c in (r, g, b))),
        mix(img, glow, 0.5),
    ]


NAMES = ["原图", "自然美肤", "光滑美肤", "轻度美白", "甜美", "唯美", "浅回忆", "自动增强", "梦幻效果"]


def write_thumbnails():
    for name, img in zip(NAMES, effects(sample())):
        def pixel(x, y, img=img):
            r, g, b = img[y][x]
            return (clamp(r), clamp(g), clamp(b), 255)
        write_png(os.path.join(ROOT, "images", name + ".png"), SIZE, SIZE, pixel)


if __name__ == "__main__":
    write("3tag_filter_ligh@2x", 42, 42, filter_icon(GREY))
    write("3tag_filter_lighhit@2x", 42, 42, filter_icon(PINK))
    write("3tag_rotate@2x", 42, 42, rotate_icon(GREY))
    write("3tag_rotatehit@2x", 42, 42, rotate_icon(PINK))
    write("3tag_cut_icon@2x", 42, 42, cut_icon(GREY))
    write("3tag_cut_iconhit@2x", 42, 42, cut_icon(PINK))
    write("3tag_trash@2x", 22, 22, trash_icon())
    write("complete_cut@2x", 82, 30, complete_icon())
    write("PhotoFX@2x", 25, 25, photofx_icon())
    write("lvjingbian@2x", 60, 60, box_icon())
    write_thumbnails()
