#!/usr/bin/env python3
"""Draws the artwork of the wallet pages: the balance block's background (balance_rechargeableBG,
a soft pink band with two pale rings), the icons of its buttons (balance_rechargeable, a coin with
a plus; balance_withdraw, a coin with an arrow out), the icons of the balance page's rows
(balance_detail, a list sheet; balance_manage, a shield), the mark beside "充值说明" on the recharge
cards page (balance_introl, a question mark in a ring) and the success mark of the recharge success
page (rechargeCard_succee, a pink disc with a white tick).

Writes, below resources/images/ (@2x and @3x):
  balance_rechargeableBG 375 x 200, balance_rechargeable, balance_withdraw 22 x 22,
  balance_detail, balance_manage 20 x 20, balance_introl 14 x 14, rechargeCard_succee 22 x 22.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/wallet.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
PINK = (255, 71, 112)
LIGHT_PINK = (255, 236, 241)
PALE_PINK = (255, 246, 248)
GOLD = (250, 176, 40)
GREY = (153, 153, 153)


def background(s):
    """A band from pale to light pink, top to bottom, with two faint rings at the right (no alpha)."""
    height = 200 * s

    def pixel(x, y):
        t = y / height
        colour = [PALE_PINK[i] * (1 - t) + LIGHT_PINK[i] * t for i in range(3)]
        px, py = x / s, y / s
        for cx, cy, r in ((330, 40, 70), (300, 170, 45)):
            d = abs(math.hypot(px - cx, py - cy) - r)
            if d < 6:
                k = 0.18 * (1 - d / 6)
                colour = [colour[i] * (1 - k) + WHITE[i] * k for i in range(3)]
        return tuple(colour) + (255,)

    return pixel


def shape(colour, inside):
    """A one-colour mark: inside(x, y) in points."""

    def make(s):
        def pixel(x, y):
            return colour + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

        return pixel

    return make


def near(x, y, ax, ay, bx, by, width):
    """Whether (x, y) lies within width / 2 of the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2


def coin_plus(x, y):
    """A coin (ring) with a plus inside, 22 x 22."""
    r = math.hypot(x - 11, y - 11)
    return (8.2 <= r <= 10) or near(x, y, 11, 6.5, 11, 15.5, 1.8) or near(x, y, 6.5, 11, 15.5, 11, 1.8)


def coin_out(x, y):
    """A coin (ring, open at the upper right) with an arrow leaving through the gap, 22 x 22."""
    r = math.hypot(x - 11, y - 11)
    gap = x > 13 and y < 9
    ring = 8.2 <= r <= 10 and not gap
    arrow = near(x, y, 9, 13, 18, 4, 1.8) or near(x, y, 18, 4, 13, 4, 1.8) or near(x, y, 18, 4, 18, 9, 1.8)
    return ring or arrow


def sheet(x, y):
    """A sheet with three lines of text cut out, 20 x 20."""
    body = rounded(14, 17, 2)(x - 3, y - 1.5)
    lines = any(6 <= x <= 14 and abs(y - ly) <= 0.8 for ly in (6, 10, 14))
    return body and not lines


def shield(x, y):
    """A shield with a tick cut out, 20 x 20."""
    if y < 2 or y > 18.5:
        return False
    half = 7.5 if y <= 10 else 7.5 * (1 - ((y - 10) / 8.5) ** 1.6)
    inside = abs(x - 10) <= half
    tick = near(x, y, 6.5, 10, 9, 12.8, 1.6) or near(x, y, 9, 12.8, 13.8, 7.2, 1.6)
    return inside and not tick


def question(x, y):
    """A ring with a question mark, 14 x 14."""
    r = math.hypot(x - 7, y - 7)
    ring = 5.6 <= r <= 6.6
    hook = 1.6 <= math.hypot(x - 7, y - 5.4) <= 2.7 and not (x < 6.2 and y > 5.4)
    stem = near(x, y, 7, 7.6, 7, 8.6, 1.2)
    dot = math.hypot(x - 7, y - 10.3) <= 0.75
    return ring or hook or stem or dot


def success(x, y):
    """A disc with a tick cut out, 22 x 22."""
    if math.hypot(x - 11, y - 11) > 10.5:
        return False
    return not (near(x, y, 6, 11.2, 9.6, 14.8, 2.2) or near(x, y, 9.6, 14.8, 16.2, 7.8, 2.2))


def main():
    write_scaled(ROOT, "balance_rechargeableBG", 375, 200, background)
    write_scaled(ROOT, "balance_rechargeable", 22, 22, shape(PINK, coin_plus))
    write_scaled(ROOT, "balance_withdraw", 22, 22, shape(GOLD, coin_out))
    write_scaled(ROOT, "balance_detail", 20, 20, shape(PINK, sheet))
    write_scaled(ROOT, "balance_manage", 20, 20, shape(GOLD, shield))
    write_scaled(ROOT, "balance_introl", 14, 14, shape(GREY, question))
    write_scaled(ROOT, "rechargeCard_succee", 22, 22, shape(PINK, success))


if __name__ == "__main__":
    main()
