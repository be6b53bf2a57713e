#!/usr/bin/env python3
"""Draws the artwork of the pay-password sheet: the green shield of its keyboard caption
(pay_safety_icon).

Writes, below resources/images/ (@2x and @3x):
  pay_safety_icon 14 x 16.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/paypassword.py [resources-folder]
"""
from png import coverage, resources_root, write_scaled

ROOT = resources_root()
GREEN = (113, 181, 104)
WHITE = (255, 255, 255)


def shield(x, y):
    """A shield 14 wide and 16 high: straight sides, a pointed bottom."""
    if y < 1 or y > 15.5:
        return False
    if y <= 9:
        return 1 <= x <= 13
    half = 6 * (15.5 - y) / 6.5
    return abs(x - 7) <= half


def tick(x, y):
    """The white check mark inside the shield."""
    on_short = abs((y - 8.5) - (x - 4.5)) <= 0.9 and 4.5 <= x <= 6.5
    on_long = abs((y - 10.5) + (x - 6.5) * 1.1) <= 0.9 and 6.2 <= x <= 10
    return on_short or on_long


def icon(s):
    def pixel(x, y):
        body = coverage(lambda px, py: shield(px / s, py / s), x, y)
        if body == 0:
            return (0, 0, 0, 0)
        mark = coverage(lambda px, py: shield(px / s, py / s) and tick(px / s, py / s), x, y)
        t = mark / body
        return tuple(GREEN[i] * (1 - t) + WHITE[i] * t for i in range(3)) + (255 * body,)

    return pixel


def main():
    write_scaled(ROOT, "pay_safety_icon", 14, 16, icon)


if __name__ == "__main__":
    main()
