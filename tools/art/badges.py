#!/usr/bin/env python3
"""Draws the artwork of the segment control's badge and the titled card's line.

Writes, below resources/images/:
  messageCenter@2x   20 x 21 pt  red round badge behind a segment's number
  3tag_line          10 x 0.5 pt light grey hairline under a card's title (@2x, @3x; stretched)
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/badges.py [resources-folder]
"""
import os

from png import coverage, resources_root, write_png

ROOT = resources_root()
RED = (255, 71, 112)


def badge(scale):
    w, h = 20 * scale, 21 * scale
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 0.5 * scale

    def inside(x, y):
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def pixel(x, y):
        return RED + (255 * coverage(inside, x, y),)

    write_png(os.path.join(ROOT, "images", "messageCenter@%dx.png" % scale), w, h, pixel)


def line(scale):
    w, h = 10 * scale, max(1, scale // 2)
    write_png(os.path.join(ROOT, "images", "3tag_line@%dx.png" % scale), w, h, lambda x, y: (0xDF, 0xDF, 0xDF, 255))


if __name__ == "__main__":
    badge(2)
    for s in (2, 3):
        line(s)
