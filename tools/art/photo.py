#!/usr/bin/env python3
"""Draws the artwork of the photo pages.

Writes, below resources/images/ (each at @2x and @3x):
  3tagMoveCollectNormal  50 x 30 pt  the album list's back arrow: a dark chevron at the left
  xuanzhong              21 x 21 pt  the picker's tick: a white check on a pink disc
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/photo.py [resources-folder]
"""
from png import coverage, resources_root, write_scaled

ROOT = resources_root()


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def chevron(s):
    # In points: from (20, 7) to (11, 15) to (20, 23), 2 points thick.
    def inside(x, y):
        u, v = x / s, y / s
        return min(segment_distance(u, v, 20, 7, 11, 15), segment_distance(u, v, 11, 15, 20, 23)) <= 1.0
    return lambda x, y: (51, 51, 51, 255 * coverage(inside, x, y))


def tick(s):
    def disc(x, y):
        return (x / s - 10.5) ** 2 + (y / s - 10.5) ** 2 <= 10.0 ** 2

    def check(x, y):
        u, v = x / s, y / s
        return min(segment_distance(u, v, 5.5, 11, 9, 14.5), segment_distance(u, v, 9, 14.5, 15.5, 7)) <= 1.1

    def pixel(x, y):
        d = coverage(disc, x, y)
        c = coverage(check, x, y)
        r, g, b = (255 * c + 255 * (1 - c), 255 * c + 71 * (1 - c), 255 * c + 112 * (1 - c))
        return (r, g, b, 255 * d)
    return pixel


if __name__ == "__main__":
    write_scaled(ROOT, "3tagMoveCollectNormal", 50, 30, chevron)
    write_scaled(ROOT, "xuanzhong", 21, 21, tick)
