#!/usr/bin/env python3
"""Draws the artwork of the evaluation pages: the pink background of the write page's submit button
(3tag_summit_orderNor, a rounded bar stretched to the button), the result page's mark of a
finished evaluation (evalutionSuccess, a pink disc with a white tick) and the dashed line of the
compact evaluation row (3tag_line_xu, grey dashes of 3 points with gaps of 2).

Writes, below resources/images/ (@2x and @3x):
  3tag_summit_orderNor 60 x 44, evalutionSuccess 44 x 44, 3tag_line_xu 10 x 1.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/evaluation.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
WHITE = (255, 255, 255)


def submit(s):
    inside = rounded(60, 44, 4)

    def pixel(x, y):
        return PINK + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

    return pixel


def near_segment(x, y, a, b, half):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half


def tick(x, y):
    return near_segment(x, y, (12, 23), (19, 30), 2.2) or near_segment(x, y, (19, 30), (33, 15), 2.2)


def success(s):
    def disc(px, py):
        return math.hypot(px - 22, py - 22) <= 21.5

    def pixel(x, y):
        a = coverage(lambda px, py: disc(px / s, py / s), x, y)
        w = coverage(lambda px, py: disc(px / s, py / s) and tick(px / s, py / s), x, y)
        if a == 0:
            return (0, 0, 0, 0)
        k = w / a
        colour = tuple(p * (1 - k) + q * k for p, q in zip(PINK, WHITE))
        return colour + (255 * a,)

    return pixel


def dashes(s):
    def pixel(x, y):
        on = (x / s) % 5 < 3
        return (204, 204, 204, 255 if on else 0)

    return pixel


write_scaled(ROOT, "3tag_summit_orderNor", 60, 44, submit)
write_scaled(ROOT, "3tag_line_xu", 10, 1, dashes)
write_scaled(ROOT, "evalutionSuccess", 44, 44, success)
