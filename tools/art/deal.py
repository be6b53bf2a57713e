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

from png import coverage, resources_root, rounded, write_scaled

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


# The group-deal page's own marks and buttons.
DARK_PINK = (217, 58, 94)
ORANGE = (255, 153, 51)
MID_GREY = (172, 172, 172)


def filled(colour, inside, letters=None):
    """A one-colour shape with white letters (text, cell size, box width, box height) cut in."""

    def make(s):
        def pixel(x, y):
            def ink(px, py):
                return inside(px / s, py / s)

            def hole(px, py):
                if not letters:
                    return False
                text, cell, w, h = letters
                return lettered(text, cell, w, h)(px / s, py / s)

            c = coverage(ink, x, y)
            white = coverage(hole, x, y)
            r, g, b = [v * (1 - white) + 255 * white for v in colour]
            return (r, g, b, 255 * c)

        return pixel

    return make


def lettered(text, cell, w, h):
    """The inside test of the text in the 3 x 5 face, centred in a w x h box."""
    gap = cell

    def inside(x, y):
        width = sum(3 * cell if c != " " else 2 * cell for c in text) + gap * (len(text) - 1)
        left, top = (w - width) / 2, (h - 5 * cell) / 2
        for c in text:
            if c == " ":
                left += 2 * cell + gap
                continue
            if left <= x < left + 3 * cell and top <= y < top + 5 * cell:
                col, row = int((x - left) / cell), int((y - top) / cell)
                return LETTERS[c][row][col] == "1"
            left += 3 * cell + gap
        return False

    return inside


def scaled(inside, from_w, to_w):
    """The shape drawn for a from_w box, drawn into a to_w box."""
    k = from_w / to_w
    return lambda x, y: inside(x * k, y * k)


def clock(x, y):
    """A 13 x 13 ring with two hands."""
    d = math.hypot(x - 6.5, y - 6.5)
    ring = 5.0 <= d <= 6.3
    hand = (abs(x - 6.5) <= 0.7 and 3.0 <= y <= 6.9) or (abs(y - 6.5) <= 0.7 and 6.1 <= x <= 9.5)
    return ring or hand


def packet(x, y):
    """A 13 x 13 red packet: a rounded body with a round clasp cut out."""
    body = rounded(11, 13, 2)(x - 1, y)
    clasp = math.hypot(x - 6.5, y - 5.5) <= 1.8
    return body and not clasp


def pin(x, y):
    """A 9 x 14 map pin with a hole."""
    head = math.hypot(x - 4.5, y - 4.5) <= 4.3
    tip = 4.5 <= y <= 13.5 and abs(x - 4.5) <= 3.6 * (13.5 - y) / 9
    hole = math.hypot(x - 4.5, y - 4.5) <= 1.6
    return (head or tip) and not hole


def outlined_button(icon):
    """A 128 x 30 pink-outlined button with an icon in its middle."""

    def inside(x, y):
        outer = rounded(128, 30, 4)(x, y)
        inner = rounded(126, 28, 3)(x - 1, y - 1)
        return (outer and not inner) or icon(x - 54, y - 5)

    return inside


def bubble(x, y):
    """A 20 x 20 speech bubble."""
    body = rounded(20, 15, 4)(x, y)
    tail = 13 <= y <= 19 and 4 <= x <= 4 + (19 - y)
    dots = any(math.hypot(x - cx, y - 7.5) <= 1.3 for cx in (5.5, 10, 14.5))
    return (body or tail) and not dots


def handset(x, y):
    """A 20 x 20 telephone handset: two ear pieces joined by a curved grip."""
    ends = math.hypot(x - 4, y - 15) <= 3.4 or math.hypot(x - 15, y - 4) <= 3.4
    grip = abs(math.hypot(x - 20, y - 20) - 14.5) <= 1.6 and x <= 16 and y <= 16
    return ends or grip


def page_art():
    write_scaled(ROOT, "3tagMoney", 13, 17, shape(PINK, yuan(13, 17, 1.8)))
    write_scaled(ROOT, "3tag_buy_nor", 94, 35, shape(PINK, rounded(94, 35, 4)))
    write_scaled(ROOT, "3tag_buy_hit", 94, 35, shape(DARK_PINK, rounded(94, 35, 4)))
    write_scaled(ROOT, "sold_out", 94, 35, filled(LIGHT, rounded(94, 35, 4), ("SOLD OUT", 2.4, 94, 35)))
    write_scaled(ROOT, "voucher_mark", 13, 13, shape(GREEN, scaled(tick_disc, 18, 13)))
    write_scaled(ROOT, "support_red", 13, 13, shape(PINK, packet))
    write_scaled(ROOT, "count_limt", 13, 13, shape(ORANGE, clock))
    write_scaled(ROOT, "other_arrow", 12, 18, shape(LIGHT, scaled(chevron_right, 8, 12)))
    write_scaled(ROOT, "3tag_into", 7, 13, shape(LIGHT, scaled(chevron_right, 8, 7)))
    write_scaled(ROOT, "3tag_distance", 9, 14, shape(MID_GREY, pin))
    write_scaled(ROOT, "online_service", 128, 30, shape(PINK, outlined_button(bubble)))
    write_scaled(ROOT, "3tagPayShopPhone", 128, 30, shape(PINK, outlined_button(handset)))


def main():
    write_scaled(ROOT, "3tag_money", 13, 17, shape(PINK, yuan(13, 17, 1.8)))
    write_scaled(ROOT, "3tag_voucherpro", 18, 18, shape(GREEN, tick_disc))
    write_scaled(ROOT, "baseRight", 8, 13, shape(LIGHT, chevron_right))
    write_scaled(ROOT, "3tag_money_gray", 7, 9, shape(GREY, yuan(7, 9, 1.0)))
    write_scaled(ROOT, "sold_out_list", 55, 19, shape(GREY, stamp))
    write_scaled(ROOT, "3tag_showall", 10, 6, shape(GREY, chevron(False)))
    write_scaled(ROOT, "3tag_hideall", 10, 6, shape(GREY, chevron(True)))
    page_art()


if __name__ == "__main__":
    main()
