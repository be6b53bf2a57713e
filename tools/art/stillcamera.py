#!/usr/bin/env python3
"""Draws the artwork of the post photo page (the still camera).

Writes, below resources/images/ (each at @2x and @3x):
  duijiao            76 x 76 pt  the focus mark: four yellow corner brackets and a centre tick
  paizhaoTitleBarBg  12 x 44 pt  the top bar: near-black, a hairline at its foot (stretched from x 6)
  paizhaoTabBarBg    12 x 52 pt  the bottom bar: near-black, a hairline at its top (stretched from x 6)
  flashing_off       52 x 52 pt  a white bolt crossed out
  flashing_on        52 x 52 pt  a yellow bolt
  flashing_auto      52 x 52 pt  a white bolt with an "A" beside it
  switch_camera      56 x 56 pt  a camera body with two turning arrows; switch_camera_h is the pressed grey
  baseBack           40 x 35 pt  a white left chevron; baseBackSelect is the pressed grey
  paizhaoBtn_normal  52 x 52 pt  the shutter: a white ring around a white disc; paizhaoBtn_hit has a pink disc
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/stillcamera.py [resources-folder]
"""
import math

from camera import segment_distance
from png import coverage, resources_root, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
GREY = (150, 150, 150)
YELLOW = (255, 210, 0)


def lines_of(lines, width, rgb):
    def inside(x, y):
        return any(segment_distance(x, y, *l) <= width / 2 for l in lines)
    return lambda x, y: (*rgb, 255 * coverage(inside, x, y))


def layered(*painters):
    """The painters' pixels, the later ones over the earlier ones (straight alpha)."""
    def pixel(x, y):
        r = g = b = a = 0.0
        for p in painters:
            pr, pg, pb, pa = p(x, y)
            pa /= 255
            out = pa + a * (1 - pa)
            if out > 0:
                r = (pr * pa + r * a * (1 - pa)) / out
                g = (pg * pa + g * a * (1 - pa)) / out
                b = (pb * pa + b * a * (1 - pa)) / out
            a = out
        return (r, g, b, a * 255)
    return pixel


def focus_mark(s):
    n, k = 76 * s, 14 * s
    e, f = 2 * s, n - 2 * s
    corners = [(e, e, e + k, e), (e, e, e, e + k), (f, e, f - k, e), (f, e, f, e + k),
               (e, f, e + k, f), (e, f, e, f - k), (f, f, f - k, f), (f, f, f, f - k)]
    c = n / 2
    ticks = [(c, e, c, e + 6 * s), (c, f, c, f - 6 * s), (e, c, e + 6 * s, c), (f, c, f - 6 * s, c)]
    return lines_of(corners + ticks, 1.6 * s, YELLOW)


def bar(h, line_at_top):
    def pixel(x, y):
        edge = y < 1 if line_at_top else y >= h - 1
        return (70, 62, 72, 255) if edge else (12, 10, 14, 235)
    return pixel


def bolt(s, rgb):
    pts = [(29, 12), (20, 28), (26, 28), (23, 40), (33, 23), (27, 23), (31, 12)]
    poly = [(x * s, y * s) for x, y in pts]

    def inside(x, y):
        hit = False
        j = len(poly) - 1
        for i in range(len(poly)):
            xi, yi = poly[i]
            xj, yj = poly[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return lambda x, y: (*rgb, 255 * coverage(inside, x, y))


def flash_off(s):
    return layered(bolt(s, WHITE), lines_of([(15 * s, 13 * s, 38 * s, 39 * s)], 2.2 * s, WHITE))


def flash_auto(s):
    a = [(36 * s, 26 * s, 39.5 * s, 16 * s), (39.5 * s, 16 * s, 43 * s, 26 * s), (37.2 * s, 22.5 * s, 41.8 * s, 22.5 * s)]
    return layered(bolt(s, WHITE), lines_of(a, 1.6 * s, WHITE))


def switch_camera(s, rgb):
    body = [(14 * s, 22 * s, 42 * s, 22 * s), (42 * s, 22 * s, 42 * s, 40 * s), (42 * s, 40 * s, 14 * s, 40 * s),
            (14 * s, 40 * s, 14 * s, 22 * s), (22 * s, 22 * s, 25 * s, 17 * s), (25 * s, 17 * s, 31 * s, 17 * s),
            (31 * s, 17 * s, 34 * s, 22 * s)]
    arcs = []
    c, r = (28 * s, 31 * s), 5 * s
    for start, end in ((200, 340), (20, 160)):
        steps = 8
        for i in range(steps):
            a0 = math.radians(start + (end - start) * i / steps)
            a1 = math.radians(start + (end - start) * (i + 1) / steps)
            arcs.append((c[0] + r * math.cos(a0), c[1] + r * math.sin(a0), c[0] + r * math.cos(a1), c[1] + r * math.sin(a1)))
    heads = [(c[0] + r * math.cos(math.radians(340)), c[1] + r * math.sin(math.radians(340)), 35.5 * s, 27 * s),
             (c[0] + r * math.cos(math.radians(160)), c[1] + r * math.sin(math.radians(160)), 20.5 * s, 35 * s)]
    return lines_of(body + arcs + heads, 1.8 * s, rgb)


def chevron(s, rgb):
    return lines_of([(16 * s, 17.5 * s, 25 * s, 8.5 * s), (16 * s, 17.5 * s, 25 * s, 26.5 * s)], 2.4 * s, rgb)


def shutter_button(s, pressed):
    r = 26 * s

    def pixel(x, y):
        d = math.hypot(x + 0.5 - r, y + 0.5 - r)
        if r - 3 * s <= d <= r - 0.5 * s:
            return (255, 255, 255, 255)
        if d <= r - 6 * s:
            return (236, 120, 170, 255) if pressed else (255, 255, 255, 255)
        return (0, 0, 0, 0)
    return pixel


ART = [
    ("duijiao", 76, 76, focus_mark),
    ("paizhaoTitleBarBg", 12, 44, lambda s: bar(44 * s, False)),
    ("paizhaoTabBarBg", 12, 52, lambda s: bar(52 * s, True)),
    ("flashing_off", 52, 52, flash_off),
    ("flashing_on", 52, 52, lambda s: bolt(s, YELLOW)),
    ("flashing_auto", 52, 52, flash_auto),
    ("switch_camera", 56, 56, lambda s: switch_camera(s, WHITE)),
    ("switch_camera_h", 56, 56, lambda s: switch_camera(s, GREY)),
    ("baseBack", 40, 35, lambda s: chevron(s, WHITE)),
    ("baseBackSelect", 40, 35, lambda s: chevron(s, GREY)),
    ("paizhaoBtn_normal", 52, 52, lambda s: shutter_button(s, False)),
    ("paizhaoBtn_hit", 52, 52, lambda s: shutter_button(s, True)),
]

if __name__ == "__main__":
    for name, w, h, make in ART:
        write_scaled(ROOT, name, w, h, make)
