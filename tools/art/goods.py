#!/usr/bin/env python3
"""Draws the artwork of the goods lists and cards that no other script draws.

Writes, below resources/images/ (the names carry their scale, as the views load them by name):
  star_activity@2x, @3x   30 x 45 pt  the goods card's activity ribbon over the picture's corner:
                                      a pink ribbon with a swallowtail end and a white star
  price_down@2x, @3x      8 x 12 pt   the price segment sorted by rising price: two small
                                      triangles, up over down, the upper one pink (the other
                                      states' arrows, price_mode and price_no, come from search.py)
And the goods page's artwork:
  order_to_store@2x, @3x  21 x 13 pt  the "at the shop" booking mark: a pink tag with a shop front
  order_to_home@2x, @3x   21 x 13 pt  the "at home" booking mark: an orange tag with a house
  brightSpotService@2x    14 x 14 pt  a service highlight: a pink disc with a white tick
  goodsRedBack1..3@2x     40 x 20 pt  the red-packet chips' backgrounds: pink, orange and red
  contactService@2x, @3x  20 x 20 pt  the bottom bar's contact button: a grey speech bubble
  order_trad_area@2x, @3x 14 x 12 pt  the business districts' icon: a grey map pin over a ring
  arrowUp@2x, @3x         11 x 6 pt   collapse the districts: a grey chevron pointing up
  share_white_icon@2x, @3x 22 x 22 pt the top bar's share button over pictures: a white arrow
                                      leaving a tray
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


ORANGE = (255, 148, 0)
RED = (236, 65, 55)
DARK_GREY = (102, 102, 102)


def painted(s, inside, rgb):
    """Paints the shape inside(u, v) (in points) in one colour with antialiased edges."""
    def pixel(px, py):
        a = coverage(lambda u, v: inside(u / s, v / s), px, py)
        return rgb + (255 * a,) if a > 0 else (0, 0, 0, 0)

    return pixel


def in_round_rect(u, v, x0, y0, x1, y1, r):
    if not (x0 <= u <= x1 and y0 <= v <= y1):
        return False
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return math.hypot(u - cx, v - cy) <= r


def mark(rgb, symbol):
    """A 21 x 13 pt tag in the colour with a white symbol cut out of it."""
    def make(s):
        def pixel(px, py):
            a = coverage(lambda u, v: in_round_rect(u / s, v / s, 0, 0, 21, 13, 2.5), px, py)
            if a <= 0:
                return (0, 0, 0, 0)
            w = coverage(lambda u, v: symbol(u / s, v / s), px, py)
            t = w / a
            return tuple(c * (1 - t) + 255 * t for c in rgb) + (255 * a,)

        return pixel

    return make


def shop_front(u, v):
    """A small shop: an awning over a body with a door."""
    awning = 3 <= v <= 5.5 and 5 <= u <= 16
    body = 5.5 <= v <= 10.5 and 6 <= u <= 15 and not (9.5 <= u <= 11.5 and 7.5 <= v <= 10.5)
    return awning or body


def house(u, v):
    """A small house: a roof over a body with a door."""
    roof = 2 <= v <= 6.5 and abs(u - 10.5) <= (v - 2) * 1.4
    body = 6 <= v <= 11 and 6.5 <= u <= 14.5 and not (9.5 <= u <= 11.5 and 8 <= v <= 11)
    return roof or body


def highlight(s):
    def pixel(px, py):
        a = coverage(lambda u, v: math.hypot(u / s - 7, v / s - 7) <= 7, px, py)
        if a <= 0:
            return (0, 0, 0, 0)

        def tick(u, v):
            u, v = u / s, v / s
            d1 = abs((v - 7.5) - (u - 6) * 1.0) / math.sqrt(2) if 3.5 <= u <= 6.2 else 9
            d2 = abs((v - 7.5) + (u - 6) * 0.8) / math.sqrt(1.64) if 5.8 <= u <= 10.5 else 9
            return min(d1, d2) <= 0.9

        t = coverage(tick, px, py) / a
        return tuple(c * (1 - t) + 255 * t for c in PINK) + (255 * a,)

    return pixel


def chip(rgb):
    return lambda s: painted(s, lambda u, v: in_round_rect(u, v, 0, 0, 40, 20, 10), rgb)


def bubble(u, v):
    body = in_round_rect(u, v, 2, 3, 18, 14, 3)
    tail = 14 <= v <= 18 and 5 <= u <= 9 and (u - 5) >= (v - 14)
    hollow = in_round_rect(u, v, 3.6, 4.6, 16.4, 12.4, 1.6)
    dots = any(math.hypot(u - x, v - 8.5) <= 1 for x in (6.5, 10, 13.5))
    return (body or tail) and (not hollow or dots)


def pin(u, v):
    head = math.hypot(u - 7, v - 4.5) <= 3.6 and math.hypot(u - 7, v - 4.5) >= 1.5
    point = 4.5 <= v <= 9.5 and abs(u - 7) <= (9.5 - v) * 0.6
    ring = 1 <= abs(math.hypot((u - 7) / 6.5, (v - 10) / 1.8) - 1) * 6 <= 1.6 and v >= 10
    return head or point or (ring and not (4 <= u <= 10))


def chevron_up(u, v):
    d = abs(v - (6 - 5 * (1 - abs(u - 5.5) / 5.5)))
    return 0 <= u <= 11 and d <= 0.8


def share_arrow(u, v):
    stem = abs(u - 11) <= 0.9 and 4 <= v <= 14
    head = 3 <= v <= 8 and abs(abs(u - 11) - (v - 3)) <= 0.9 and abs(u - 11) <= 4.5
    tray = (abs(v - 19) <= 0.9 and 4 <= u <= 18) or (abs(u - 4) <= 0.9 and 11 <= v <= 19) or (
        abs(u - 18) <= 0.9 and 11 <= v <= 19)
    return stem or head or tray


def goods_page_art():
    write_scaled(ROOT, "order_to_store", 21, 13, mark(PINK, shop_front))
    write_scaled(ROOT, "order_to_home", 21, 13, mark(ORANGE, house))
    write_scaled(ROOT, "brightSpotService", 14, 14, highlight, scales=(2,))
    for k, rgb in ((1, PINK), (2, ORANGE), (3, RED)):
        write_scaled(ROOT, "goodsRedBack%d" % k, 40, 20, chip(rgb), scales=(2,))
    write_scaled(ROOT, "contactService", 20, 20, lambda s: painted(s, bubble, DARK_GREY))
    write_scaled(ROOT, "order_trad_area", 14, 12, lambda s: painted(s, pin, GREY))
    write_scaled(ROOT, "arrowUp", 11, 6, lambda s: painted(s, chevron_up, GREY))
    write_scaled(ROOT, "share_white_icon", 22, 22, lambda s: painted(s, share_arrow, WHITE))


def main():
    write_scaled(ROOT, "star_activity", 30, 45, ribbon)
    write_scaled(ROOT, "price_down", 8, 12, price_rising)
    goods_page_art()


if __name__ == "__main__":
    main()
