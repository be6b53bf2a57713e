#!/usr/bin/env python3
"""Draws the artwork of the post tag picker and the shop picker: the tag buttons of a facet row
(class_btnnor normal, class_btnhit chosen), the chip of a chosen tag (flagbtn, stretched between
caps of 10 and 45 points), the icons of the four known facets (search_type1 colour, search_type2
style, search_type3 scene, search_type4 craft) and the check mark of the picked shop (shop_check).

Writes, below resources/images/ (@2x and @3x):
  class_btnnor / class_btnhit 100 x 28, flagbtn 70 x 27, search_type1..4 18 x 18, shop_check 20 x 20.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/tags.py [resources-folder]
"""
from png import coverage, resources_root, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
LINE = (221, 221, 221)


def pill(w, h, fill, border):
    """A rounded bar, filled, with a one-point border."""

    def make(s):
        def inside(x, y, inset):
            r = h / 2 - inset
            cx = min(max(x, h / 2), w - h / 2)
            return (x - cx) ** 2 + (y - h / 2) ** 2 <= r * r

        def pixel(x, y):
            outer = coverage(lambda px, py: inside(px / s, py / s, 0), x, y)
            inner = coverage(lambda px, py: inside(px / s, py / s, 1), x, y)
            colour = tuple(round(b + (f - b) * inner) for f, b in zip(fill, border))
            return colour + (255 * outer,)

        return pixel

    return make


def chip(s):
    """A pink label with rounded left corners and a notched tag end with a hole at the right."""

    def inside(x, y):
        r = 4
        if x < r:
            cy = min(max(y, r), 27 - r)
            return 0 <= y <= 27 and (x - r) ** 2 + (y - cy) ** 2 <= r * r
        body = x <= 58 and 0 <= y <= 27
        point = 58 < x <= 70 and abs(y - 13.5) <= (70 - x) * 13.5 / 12
        hole = (x - 60) ** 2 + (y - 13.5) ** 2 <= 4
        return (body or point) and not hole

    def pixel(x, y):
        return PINK + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

    return pixel


def facet_icon(colour, glyph):
    def make(s):
        def pixel(x, y):
            disc = coverage(lambda px, py: (px / s - 9) ** 2 + (py / s - 9) ** 2 <= 81, x, y)
            mark = coverage(lambda px, py: glyph(px / s - 9, py / s - 9), x, y)
            c = tuple(round(v + (255 - v) * mark) for v in colour)
            return c + (255 * disc,)

        return pixel

    return make


def drop(x, y):
    return x * x + (y - 1.5) ** 2 <= 16 or (abs(x) <= (y + 6) * 0.5 and -6 <= y <= 0)


def nail(x, y):
    return abs(x) <= 3.5 and -5 <= y <= 5 and not (y < -2 and x * x + (y + 2) ** 2 > 12.25)


def star(x, y):
    return (abs(x) <= 1.3 and abs(y) <= 5.5) or (abs(y) <= 1.3 and abs(x) <= 5.5) or (abs(abs(x) - abs(y)) <= 1 and abs(x) <= 3.5)


def brush(x, y):
    return (abs(x + y) <= 1.4 and -5 <= x <= 3) or ((x - 4) ** 2 + (y + 4) ** 2 <= 5)


def check(s):
    def inside(x, y):
        return (abs((y - 10) - (x - 3)) <= 1.6 and 3 <= x <= 8) or (abs((y - 15) + (x - 8)) <= 1.6 and 8 <= x <= 17)

    def pixel(x, y):
        return PINK + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

    return pixel


def main():
    write_scaled(ROOT, "class_btnnor", 100, 28, pill(100, 28, (255, 255, 255), LINE))
    write_scaled(ROOT, "class_btnhit", 100, 28, pill(100, 28, (255, 228, 235), PINK))
    write_scaled(ROOT, "flagbtn", 70, 27, chip)
    write_scaled(ROOT, "search_type1", 18, 18, facet_icon((255, 112, 140), drop))
    write_scaled(ROOT, "search_type2", 18, 18, facet_icon((255, 170, 60), nail))
    write_scaled(ROOT, "search_type3", 18, 18, facet_icon((90, 170, 240), star))
    write_scaled(ROOT, "search_type4", 18, 18, facet_icon((120, 200, 140), brush))
    write_scaled(ROOT, "shop_check", 20, 20, check)


if __name__ == "__main__":
    main()
