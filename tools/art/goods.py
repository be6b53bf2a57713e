#!/usr/bin/env python3
"""Draws the artwork of the goods lists and cards that no other script draws.

Writes, below resources/images/ (the names carry their scale, as the views load them by name):
  star_activity@2x, @3x   30 x 45 pt  the goods card's activity ribbon over the picture's corner:
                                      a pink ribbon with a swallowtail end and a white star
  price_down@2x, @3x      8 x 12 pt   the price segment sorted by rising price: two small
                                      triangles, up over down, the upper one pink (the other
                                      states' arrows, price_mode and price_no, come from search.py)
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/goods.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
GREY = (153, 153, 153)
WHITE = (255, 255, 255)


def in_star(x, y, cx, cy, r_out, r_in):
    """Inside a five-pointed star centred at (cx, cy), one point up."""
    a = math.atan2(x - cx, -(y - cy))
    d = math.hypot(x - cx, y - cy)
    sector = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    t = abs(sector - 0.5) * 2  # 1 at a point, 0 between two points
    return d <= r_in + (r_out - r_in) * t ** 2


def ribbon(s):
    """A 30 x 45 pt ribbon hanging from the top edge, notched at its foot, with a star on it."""
    def body(x, y):
        if not (3 <= x <= 27 and 0 <= y <= 44):
            return False
        notch = 44 - 8 * (1 - abs(x - 15) / 12)  # the swallowtail: the middle is cut 8 pt higher
        return y <= notch

    def pixel(px, py):
        a = coverage(lambda u, v: body(u / s, v / s), px, py)
        if a <= 0:
            return (0, 0, 0, 0)
        m = coverage(lambda u, v: body(u / s, v / s) and in_star(u / s, v / s, 15, 17, 8, 3.4), px, py)
        t = m / a
        return tuple(c * (1 - t) + w * t for c, w in zip(PINK, WHITE)) + (255 * a,)

    return pixel


def price_rising(s):
    def pixel(x, y):
        up = coverage(lambda a, b: 1 <= b / s <= 5 and abs(a / s - 4) <= (b / s - 1) * 0.9, x, y)
        down = coverage(lambda a, b: 7 <= b / s <= 11 and abs(a / s - 4) <= (11 - b / s) * 0.9, x, y)
        if up:
            return PINK + (255 * up,)
        return GREY + (255 * down,)

    return pixel


def main():
    write_scaled(ROOT, "star_activity", 30, 45, ribbon)
    write_scaled(ROOT, "price_down", 8, 12, price_rising)


if __name__ == "__main__":
    main()
