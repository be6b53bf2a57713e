#!/usr/bin/env python3
"""Draws the artwork of the booking screens that resources/images/ lacks: the map pin of the service
address (address_selectAddress), the map's back-to-my-position button (address_pic, pressed
address_selected_pic), the edit mark of an address card (edit_address), the lace stripe over the
chosen address card (orderResultLaceTop) and the four icons of the at-home information rows
(order_person, order_phone, order_time, order_address), the mark before "推荐" on the book-at-home
bar (recommend_home), the address-book button of booking for another person (3_5tagLinkMan) and the
search icon of the style-or-shop choice's top bar (search_goodsAndStore).

Writes, below resources/images/ (@2x and @3x):
  address_selectAddress 32 x 35, address_pic and address_selected_pic 38 x 38, edit_address 12 x 12,
  orderResultLaceTop 375 x 3, order_person, order_phone, order_time and order_address 18 x 18,
  recommend_home 2 x 11, 3_5tagLinkMan 22 x 22, search_goodsAndStore 20 x 20.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/booking.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
BLUE = (0, 146, 255)
GREY = (153, 153, 153)
WHITE = (255, 255, 255)
CLEAR = (0, 0, 0, 0)


def painter(layers):
    """A pixel function for scale s from (inside(x, y) in points, colour) layers, last on top."""

    def make(s):
        def pixel(x, y):
            out = CLEAR
            for inside, colour in layers:
                c = coverage(lambda px, py: inside(px / s, py / s), x, y)
                if c == 0:
                    continue
                if out[3] == 0:
                    out = colour + (255 * c,)
                else:
                    out = tuple(out[i] * (1 - c) + colour[i] * c for i in range(3)) + (max(out[3], 255 * c),)
            return out

        return pixel

    return make


def pin(x, y):
    """A teardrop: a disc over a point at the bottom centre."""
    head = (x - 16) ** 2 + (y - 13) ** 2 <= 11 ** 2
    tail = y >= 13 and abs(x - 16) <= 11 * (34 - y) / 21
    return head or tail


def pin_hole(x, y):
    return (x - 16) ** 2 + (y - 13) ** 2 <= 4.5 ** 2


def button(x, y):
    return (x - 19) ** 2 + (y - 19) ** 2 <= 18 ** 2


def ring(x, y):
    d = math.hypot(x - 19, y - 19)
    cross = (abs(x - 19) <= 0.8 and (d >= 5 and d <= 12)) or (abs(y - 19) <= 0.8 and (d >= 5 and d <= 12))
    return 6.5 <= d <= 8.5 or cross


def pencil(x, y):
    # A slanted bar from the lower left to the upper right, with its tip at the lower left.
    u, v = (x + y - 12) / math.sqrt(2), (x - y) / math.sqrt(2)
    return abs(u) <= 1.3 and -6.5 <= v <= 6.5 and not (v < -5 and abs(u) > (v + 6.5))


def lace(x, y):
    # Scallops every 6 points along the bottom, alternately pink and blue stripes.
    return y <= 1.5 + 1.5 * abs(math.sin(math.pi * x / 6))


def lace_colour(x):
    return PINK if int(x // 12) % 2 == 0 else BLUE


def lace_make(s):
    def pixel(x, y):
        c = coverage(lambda px, py: lace(px / s, py / s), x, y)
        return lace_colour(x / s) + (255 * c,)

    return pixel


def person(x, y):
    head = (x - 9) ** 2 + (y - 6) ** 2 <= 3.5 ** 2
    body = y >= 11 and (x - 9) ** 2 / 36 + (y - 17) ** 2 / 36 <= 1
    return head or body


def phone(x, y):
    return rounded(9, 15, 2)(x - 4.5, y - 1.5) and not (6 <= x <= 12 and 4 <= y <= 13)


def clock(x, y):
    d = math.hypot(x - 9, y - 9)
    hands = (abs(x - 9) <= 0.8 and 4 <= y <= 9) or (abs(y - 9) <= 0.8 and 9 <= x <= 13)
    return (6.5 <= d <= 8) or hands


def place(x, y):
    head = (x - 9) ** 2 + (y - 7) ** 2 <= 6 ** 2
    tail = y >= 7 and abs(x - 9) <= 6 * (17 - y) / 10
    hole = (x - 9) ** 2 + (y - 7) ** 2 <= 2.2 ** 2
    return (head or tail) and not hole


def mark(x, y):
    return 0 <= x <= 2 and 0 <= y <= 11


def contact_card(x, y):
    """An address book: a rounded card with a person on it and two tabs on its right edge."""
    card = rounded(16, 20, 2)(x - 2, y - 1)
    head = (x - 10) ** 2 + (y - 8) ** 2 <= 2.6 ** 2
    body = y >= 12.5 and y <= 16.5 and (x - 10) ** 2 / 20 + (y - 16.5) ** 2 / 16 <= 1
    tabs = 18 <= x <= 20 and (5 <= y <= 8 or 13 <= y <= 16)
    return (card and not (head or body)) or tabs


def lens(x, y):
    """A magnifier: a ring with a handle to the lower right, in a 20 x 20 box."""
    d = math.hypot(x - 8.5, y - 8.5)
    ring_ = 5.6 <= d <= 7.4
    # The handle: a thick stroke along the diagonal from the ring outwards.
    t = ((x - 8.5) + (y - 8.5)) / 2
    off = abs((x - 8.5) - (y - 8.5)) / math.sqrt(2)
    handle = 5.0 <= t <= 9.5 and off <= 1.3
    return ring_ or handle


def main():
    write_scaled(ROOT, "address_selectAddress", 32, 35, painter([(pin, PINK), (pin_hole, WHITE)]))
    write_scaled(ROOT, "address_pic", 38, 38, painter([(button, WHITE), (ring, GREY)]))
    write_scaled(ROOT, "address_selected_pic", 38, 38, painter([(button, WHITE), (ring, BLUE)]))
    write_scaled(ROOT, "edit_address", 12, 12, painter([(pencil, (51, 51, 51))]))
    write_scaled(ROOT, "orderResultLaceTop", 375, 3, lace_make)
    write_scaled(ROOT, "order_person", 18, 18, painter([(person, PINK)]))
    write_scaled(ROOT, "order_phone", 18, 18, painter([(phone, PINK)]))
    write_scaled(ROOT, "order_time", 18, 18, painter([(clock, PINK)]))
    write_scaled(ROOT, "order_address", 18, 18, painter([(place, PINK)]))
    write_scaled(ROOT, "recommend_home", 2, 11, painter([(mark, PINK)]))
    write_scaled(ROOT, "3_5tagLinkMan", 22, 22, painter([(contact_card, PINK)]))
    write_scaled(ROOT, "search_goodsAndStore", 20, 20, painter([(lens, (141, 136, 138))]))


if __name__ == "__main__":
    main()
