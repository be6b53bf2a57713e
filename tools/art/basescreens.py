#!/usr/bin/env python3
"""Draws the artwork of the base screens and list screens.

Writes, below resources/images/:
  3tagBackNromal@2x, 3tagBackHit@2x   22 x 22 pt  back arrow of the navigation bar (normal, pressed)
  3tag_nodata@2x, empty_happy@2x     140 x 100 pt empty-state pictures (no data, cheerful)
  noNet1, noNet3, noNet2  (@2x, @3x)  96 x 81, 246 x 50, 90 x 23 pt  the no-network placeholder
  to_top (@2x, @3x)                   41 x 41 pt  the back-to-top button
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/basescreens.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
ACCENT = (255, 71, 112)
GREY = (190, 190, 190)


def near_segment(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2 <= r * r


def back_arrow(w, h, rgb):
    def inside(x, y):
        return (near_segment(x, y, 0.62 * w, 0.18 * h, 0.3 * w, 0.5 * h, 0.06 * w)
                or near_segment(x, y, 0.3 * w, 0.5 * h, 0.62 * w, 0.82 * h, 0.06 * w))
    return lambda x, y: (*rgb, 255 * coverage(inside, x, y))


def face(w, h, happy):
    cx, cy, r = w / 2, h * 0.48, h * 0.38

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        ring = r * 0.9 <= d <= r
        eye = math.hypot(x - (cx - r * 0.35), y - (cy - r * 0.25)) < r * 0.1 or \
            math.hypot(x - (cx + r * 0.35), y - (cy - r * 0.25)) < r * 0.1
        mouth_y = cy + r * 0.35
        u = (x - cx) / (r * 0.45)
        if abs(u) <= 1:
            curve = mouth_y + (0.15 * r if happy else -0.1 * r) * (1 - u * u)
            mouth = abs(y - curve) < r * 0.05
        else:
            mouth = False
        return ring or eye or mouth
    rgb = ACCENT if happy else GREY
    return lambda x, y: (*rgb, 255 * coverage(inside, x, y))


def cloud(w, h):
    def inside(x, y):
        blobs = [(0.35, 0.55, 0.22), (0.55, 0.42, 0.26), (0.72, 0.6, 0.18)]
        body = any(math.hypot(x / w - bx, (y / h - by) * h / w) < br for bx, by, br in blobs)
        slash = near_segment(x, y, 0.25 * w, 0.9 * h, 0.8 * w, 0.1 * h, 0.03 * w)
        return body and not slash
    return lambda x, y: (*GREY, 255 * coverage(inside, x, y))


def bars(w, h, count):
    def inside(x, y):
        gap = h * 0.25
        bar = (h - gap * (count - 1)) / count if count > 1 else h * 0.6
        top = 0 if count > 1 else h * 0.2
        for k in range(count):
            y0 = top + k * (bar + gap)
            if y0 <= y <= y0 + bar and w * 0.05 <= x <= w * (0.95 - 0.2 * k):
                return True
        return False
    return lambda x, y: (*GREY, 255 * coverage(inside, x, y))


def to_top(w, h):
    def inside(x, y):
        return math.hypot(x - w / 2, y - h / 2) <= w / 2

    def arrow(x, y):
        return (near_segment(x, y, 0.3 * w, 0.55 * h, 0.5 * w, 0.35 * h, 0.05 * w)
                or near_segment(x, y, 0.5 * w, 0.35 * h, 0.7 * w, 0.55 * h, 0.05 * w)
                or near_segment(x, y, 0.5 * w, 0.37 * h, 0.5 * w, 0.72 * h, 0.05 * w))

    def pixel(x, y):
        if coverage(arrow, x, y) > 0.5:
            return (255, 255, 255, 255)
        return (0, 0, 0, 120 * coverage(inside, x, y))
    return pixel


# name, width, height (points), painter(scale), scales
ART = [
    ("3tagBackNromal", 22, 22, lambda s: back_arrow(22 * s, 22 * s, (0x33, 0x33, 0x33)), (2,)),
    ("3tagBackHit", 22, 22, lambda s: back_arrow(22 * s, 22 * s, (0x99, 0x99, 0x99)), (2,)),
    ("3tag_nodata", 140, 100, lambda s: face(140 * s, 100 * s, False), (2,)),
    ("empty_happy", 140, 100, lambda s: face(140 * s, 100 * s, True), (2,)),
    ("noNet1", 96, 81, lambda s: cloud(96 * s, 81 * s), (2, 3)),
    ("noNet3", 246, 50, lambda s: bars(246 * s, 50 * s, 2), (2, 3)),
    ("noNet2", 90, 23, lambda s: bars(90 * s, 23 * s, 1), (2, 3)),
    ("to_top", 41, 41, lambda s: to_top(41 * s, 41 * s), (2, 3)),
]

if __name__ == "__main__":
    for name, w, h, make, scales in ART:
        write_scaled(ROOT, name, w, h, make, scales)
