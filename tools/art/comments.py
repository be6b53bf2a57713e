#!/usr/bin/env python3
"""Draws the artwork of the comment screens: the picture button of the comment input bar, the
speech-bubble mark after "回复", the flag inside the "举报" button, the exclamation mark of a
deleted floor and the small triangle above a floor's replies.

Writes, below resources/images/ (@2x, and @3x for the input bar's button):
  3tagCommentCamera 26 x 21, 3tagDetailCommentIcon 15 x 13, 3_1tagReportIcon 13 x 16,
  3_1tagTanhao 14 x 14, 3_1tagShangSanjiao 9 x 6.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/comments.py [resources-folder]
"""
from png import coverage, resources_root, write_scaled

ROOT = resources_root()
GREY = (153, 153, 153)
PALE = (172, 172, 172)
BAND = (244, 244, 245)
WHITE = (255, 255, 255)


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    return inside


def painter(colour, shape, hole=None):
    """make(s): a pixel painter of the shape (in points) minus the hole, at scale s."""

    def make(s):
        def pixel(x, y):
            def at(px, py):
                return shape(px / s, py / s) and not (hole and hole(px / s, py / s))

            a = coverage(at, x, y)
            return colour + (int(round(255 * a)),)

        return pixel

    return make


def camera():
    body = rounded(1, 4, 25, 20, 3)
    bump = rounded(8, 1, 18, 6, 1.5)
    lens = lambda x, y: (x - 13) ** 2 + (y - 12) ** 2 <= 25 and (x - 13) ** 2 + (y - 12) ** 2 > 9
    hole = lambda x, y: body(x, y) and not bump(x, y) and not lens(x, y) and rounded(2.5, 5.5, 23.5, 18.5, 2)(x, y)
    return painter(GREY, lambda x, y: body(x, y) or bump(x, y), hole)


def bubble():
    body = rounded(0.5, 0.5, 14.5, 9.5, 2.5)
    tail = polygon([(3, 9), (7, 9), (3, 12.5)])
    inner = rounded(2, 2, 13, 8, 1.5)
    return painter(GREY, lambda x, y: body(x, y) or tail(x, y), inner)


def flag():
    pole = rounded(1, 1, 2.6, 15.5, 0.8)
    cloth = polygon([(2.6, 1.5), (12.5, 1.5), (10, 5), (12.5, 8.5), (2.6, 8.5)])
    return painter(GREY, lambda x, y: pole(x, y) or cloth(x, y))


def exclamation():
    ring = disc(7, 7, 7)
    bar = rounded(6.1, 2.8, 7.9, 8.8, 0.9)
    dot = disc(7, 10.9, 1.0)
    return painter(PALE, ring, lambda x, y: bar(x, y) or dot(x, y))


def triangle():
    return painter(BAND, polygon([(0, 6), (4.5, 0), (9, 6)]))


write_scaled(ROOT, "3tagCommentCamera", 26, 21, camera())
write_scaled(ROOT, "3tagDetailCommentIcon", 15, 13, bubble(), scales=(2,))
write_scaled(ROOT, "3_1tagReportIcon", 13, 16, flag(), scales=(2,))
write_scaled(ROOT, "3_1tagTanhao", 14, 14, exclamation(), scales=(2,))
write_scaled(ROOT, "3_1tagShangSanjiao", 9, 6, triangle(), scales=(2,))
