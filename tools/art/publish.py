#!/usr/bin/env python3
"""Draws the artwork of the publish page: the picture grid's add tile, the tags row's tag mark and
the title mark of a topic post.

Writes, below resources/images/ (@2x and @3x):
  3tag_addimage 70 x 70, flag_icon 20 x 20, title_header 20 x 20.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/publish.py [resources-folder]
"""
from png import coverage, resources_root, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
GREY = (204, 204, 204)
PAPER = (247, 247, 247)


def add_tile(s):
    """A light tile with a thin frame and a plus in the middle."""

    def frame(x, y):
        return x < 1 or y < 1 or x > 69 or y > 69

    def plus(x, y):
        return (abs(x - 35) <= 1 and abs(y - 35) <= 12) or (abs(y - 35) <= 1 and abs(x - 35) <= 12)

    def pixel(x, y):
        line = coverage(lambda px, py: frame(px / s, py / s) or plus(px / s, py / s), x, y)
        return tuple(round(p + (g - p) * line) for p, g in zip(PAPER, GREY)) + (255,)

    return pixel


def tag_mark(s):
    """A price-tag shape pointing left, with a hole."""

    def inside(x, y):
        body = 7 <= x <= 18 and 4 <= y <= 16
        point = 2 <= x < 7 and abs(y - 10) <= (x - 2) * 6 / 5
        hole = (x - 8) ** 2 + (y - 10) ** 2 <= 2.2
        return (body or point) and not hole

    def pixel(x, y):
        return PINK + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

    return pixel


def title_mark(s):
    """A rounded pink square with a white T."""

    def square(x, y):
        r = 4
        cx = min(max(x, r), 20 - r)
        cy = min(max(y, r), 20 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def letter(x, y):
        return (5 <= x <= 15 and 5 <= y <= 7.5) or (8.75 <= x <= 11.25 and 5 <= y <= 15.5)

    def pixel(x, y):
        a = coverage(lambda px, py: square(px / s, py / s), x, y)
        t = coverage(lambda px, py: letter(px / s, py / s), x, y)
        colour = tuple(round(p + (255 - p) * t) for p in PINK)
        return colour + (255 * a,)

    return pixel


def main():
    write_scaled(ROOT, "3tag_addimage", 70, 70, add_tile)
    write_scaled(ROOT, "flag_icon", 20, 20, tag_mark)
    write_scaled(ROOT, "title_header", 20, 20, title_mark)


if __name__ == "__main__":
    main()
