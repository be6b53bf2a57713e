#!/usr/bin/env python3
"""Draws the artwork of the order pages that resources/images/ lacks: the small badge behind the
free accident-insurance offer of the commit-order form (free_tip, a pink tag with a white gift).

Writes, below resources/images/ (@2x and @3x):
  free_tip 28 x 15.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/order.py [resources-folder]
"""
from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
PINK = (255, 71, 112)


def gift(x, y):
    """A gift box with its ribbon, in the tag's left half (points)."""
    box = 4 <= x <= 12 and 6.5 <= y <= 12
    lid = 3.5 <= x <= 12.5 and 4.5 <= y <= 6
    ribbon = 7.4 <= x <= 8.6 and 4.5 <= y <= 12
    bow = ((x - 6.2) ** 2 + (y - 3.4) ** 2 <= 1.6) or ((x - 9.8) ** 2 + (y - 3.4) ** 2 <= 1.6)
    return (box or lid or bow) and not ribbon


def stripes(x, y):
    """Three short lines of 'free' text, drawn as bars in the tag's right half."""
    return 15 <= x <= 25 and any(abs(y - c) <= 0.7 for c in (4.5, 7.5, 10.5))


def free_tip(s):
    tag = rounded(28, 15, 3)

    def pixel(x, y):
        inside = coverage(lambda px, py: tag(px / s, py / s), x, y)
        if inside == 0:
            return (0, 0, 0, 0)
        mark = coverage(lambda px, py: tag(px / s, py / s) and (gift(px / s, py / s) or stripes(px / s, py / s)), x, y)
        t = mark / inside
        colour = tuple(PINK[i] * (1 - t) + WHITE[i] * t for i in range(3))
        return colour + (255 * inside,)

    return pixel


def main():
    write_scaled(ROOT, "free_tip", 28, 15, free_tip)


if __name__ == "__main__":
    main()
