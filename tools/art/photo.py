#!/usr/bin/env python3
"""Draws the artwork of the photo pages.

Writes, below resources/images/ (each at @2x and @3x):
  3tagMoveCollectNormal  50 x 30 pt  the album list's back arrow: a dark chevron at the left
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


if __name__ == "__main__":
    write_scaled(ROOT, "3tagMoveCollectNormal", 50, 30, chevron)
