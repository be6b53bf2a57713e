#!/usr/bin/env python3
"""Draws the artwork of the group-deal blocks, cards and list: the pink yuan mark in front of a
bought voucher's amount (3tag_money), the green tick of its refund promises (3tag_voucherpro), the
grey arrow of a code row (baseRight), the grey yuan mark of a market price (3tag_money_gray), the
sold-out stamp of a deal card (sold_out_list, "SOLD OUT" in a grey frame) and the arrows of a shop
section's footer (3tag_showall down, 3tag_hideall up).

Writes, below resources/images/ (@2x and @3x):
  3tag_money 13 x 17, 3tag_voucherpro 18 x 18, baseRight 8 x 13, 3tag_money_gray 7 x 9,
  sold_out_list 55 x 19, 3tag_showall / 3tag_hideall 10 x 6.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/deal.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
GREEN = (101, 192, 122)
GREY = (153, 153, 153)
LIGHT = (190, 190, 190)


def shape(colour, inside):
    """A one-colour mark: inside(x, y) in points."""

    def make(s):
        def pixel(x, y):
            return colour + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

        return pixel

    return make


def yuan(w, h, stroke):
    """The yuan sign filling a w x h box: two arms meeting at the middle, a stem and two bars."""
    cx, mid = w / 2, h * 0.48

    def inside(x, y):
        if y <= mid:
            t = y / mid
            for side in (-1, 1):
                ax = cx + side * (w / 2 - stroke / 2) * (1 - t)
                if abs(x - ax) <= stroke * 0.6 and y >= 0:
                    return True
        stem = abs(x - cx) <= stroke / 2 and mid - stroke / 2 <= y <= h
        bar1 = abs(y - (mid + h * 0.08)) <= stroke / 2 and abs(x - cx) <= w * 0.38
        bar2 = abs(y - (mid + h * 0.3)) <= stroke / 2 and abs(x - cx) <= w * 0.38
        return stem or bar1 or bar2

    return inside


def tick_disc(x, y):
    """A green disc with a white tick cut out."""
    d = math.hypot(x - 9, y - 9)
    if d > 8.5:
        return False
    # The tick: a short stroke down to (7.8, 12.2), a long one up to (13.4, 6).
    def near(ax, ay, bx, by):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - ax - t * vx, y - ay - t * vy) <= 1.1

    return not (near(4.8, 9.2, 7.8, 12.2) or near(7.8, 12.2, 13.4, 6.0))


def chevron_right(x, y):
    """A thin arrow pointing right in an 8 x 13 box."""
    along = abs(y - 6.5)
    return abs(x - (6.2 - along * 0.75)) <= 0.9 and along <= 5.6


def chevron(up):
    """A 10 x 6 arrow, pointing down (or up)."""

    def inside(x, y):
        yy = 6 - y if up else y
        return abs(yy - (4.8 - abs(x - 5) * 0.85)) <= 0.8 and abs(x - 5) <= 4.6

    return inside


# A 3 x 5 pixel face for the stamp's letters, one string per row.
LETTERS = {
    "S": ["111", "100", "111", "001", "111"],
    "O": ["111", "101", "101", "101", "111"],
    "L": ["100", "100", "100", "100", "111"],
    "D": ["110", "101", "101", "101", "110"],
    "U": ["101", "101", "101", "101", "111"],
    "T": ["111", "010", "010", "010", "010"],
}


def stamp(x, y):
    """A grey rounded frame, 55 x 19, with "SOLD OUT" across it."""
    inset = 1.0
    r = 3.0
    cx = min(max(x, r + inset), 55 - r - inset)
    cy = min(max(y, r + inset), 19 - r - inset)
    d = math.hypot(x - cx, y - cy)
    frame = r - 1.0 <= d <= r and inset <= x <= 55 - inset and inset <= y <= 19 - inset
    text = "SOLD OUT"
    cell, gap = 1.6, 1.6
    width = sum(3 * cell if c != " " else 2 * cell for c in text) + gap * (len(text) - 1)
    left, top = (55 - width) / 2, (19 - 5 * cell) / 2
    for c in text:
        if c == " ":
            left += 2 * cell + gap
            continue
        if left <= x < left + 3 * cell and top <= y < top + 5 * cell:
            col, row = int((x - left) / cell), int((y - top) / cell)
            if LETTERS[c][row][col] == "1":
                return True
        left += 3 * cell + gap
    return frame


def main():
    write_scaled(ROOT, "3tag_money", 13, 17, shape(PINK, yuan(13, 17, 1.8)))
    write_scaled(ROOT, "3tag_voucherpro", 18, 18, shape(GREEN, tick_disc))
    write_scaled(ROOT, "baseRight", 8, 13, shape(LIGHT, chevron_right))
    write_scaled(ROOT, "3tag_money_gray", 7, 9, shape(GREY, yuan(7, 9, 1.0)))
    write_scaled(ROOT, "sold_out_list", 55, 19, shape(GREY, stamp))
    write_scaled(ROOT, "3tag_showall", 10, 6, shape(GREY, chevron(False)))
    write_scaled(ROOT, "3tag_hideall", 10, 6, shape(GREY, chevron(True)))


if __name__ == "__main__":
    main()
