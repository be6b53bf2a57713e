#!/usr/bin/env python3
"""Draws the artwork of the shop views.

Writes, below resources/images/ (the names carry their scale, as the views load them by file):
  filter_no@2x                 20 x 20 pt  the filter row's empty check mark: a grey ring
  filter_hit@2x                20 x 20 pt  the filter row's check mark: a pink disc with a white tick
  3tagDetailDownloadBlack@2x   31 x 31 pt  the QR card's save button: a dark arrow into a tray
  3tag_ka_drop@2x              16 x 16 pt  filter icon "group deals": a ticket with its notch
  3tag_red_drop@2x             16 x 16 pt  filter icon "red packets": a red envelope
  store_star@2x                16 x 16 pt  filter icon "star shops": a star
  b27_icon_star_gray@2x        20 x 20 pt  the star rating's unlit star: a light grey star
  b27_icon_star_yellow@2x      20 x 20 pt  the star rating's lit star: a yellow star
The shop list, its rows and the merchant block:
  3tag_pro_drop@2x             16 x 16 pt  the row picture's verified mark: a blue disc with a white tick
  3tagStoreBasedPost@2x        90 x 70 pt  the row picture's placeholder: a shop front under a striped awning
  trangele@2x                  21 x 12 pt  the filter panel's pointer: a white triangle
  3tagStoreRedUp@2x, @3x       10 x 6 pt   the open area drop-down's arrow: a pink triangle pointing up
  3tagShopLocation@2x, @3x     10 x 13 pt  the merchant block's address pin: a grey pin
The booking icons "tostore" and "tohome" of the filter rows come from tools/art/search.py.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/shop.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
PINK = (255, 71, 112)
LINE_GREY = (190, 190, 190)
DARK = (51, 51, 51)


def shape(s, side, inside, rgb):
    """A single-colour shape drawn in unit coordinates on a side x side point square."""
    def pixel(x, y):
        return (*rgb, 255 * coverage(lambda u, v: inside(u / (side * s), v / (side * s)), x, y))
    return pixel


def two_colour(s, side, outer, mark, rgb, mark_rgb=WHITE):
    """A shape with a mark of another colour cut into it."""
    def pixel(x, y):
        a = coverage(lambda u, v: outer(u / (side * s), v / (side * s)), x, y)
        m = coverage(lambda u, v: outer(u / (side * s), v / (side * s)) and mark(u / (side * s), v / (side * s)), x, y)
        if a <= 0:
            return (0, 0, 0, 0)
        t = m / a
        return tuple(c * (1 - t) + k * t for c, k in zip(rgb, mark_rgb)) + (255 * a,)
    return pixel


def ring(u, v):
    return 0.39 <= math.hypot(u - 0.5, v - 0.5) <= 0.46


def disc(u, v):
    return math.hypot(u - 0.5, v - 0.5) <= 0.46


def tick(u, v):
    d1 = abs((v - 0.52) - (u - 0.28)) <= 0.07 and 0.24 <= u <= 0.46
    d2 = abs((v - 0.72) + (u - 0.46) * 1.1) <= 0.07 and 0.42 <= u <= 0.76
    return d1 or d2


def download(u, v):
    shaft = abs(u - 0.5) <= 0.05 and 0.14 <= v <= 0.58
    head = v <= 0.68 and v >= 0.42 and abs(u - 0.5) <= (0.68 - v) * 0.9
    tray_bottom = 0.78 <= v <= 0.86 and 0.16 <= u <= 0.84
    tray_sides = 0.56 <= v <= 0.86 and (0.16 <= u <= 0.24 or 0.76 <= u <= 0.84)
    return shaft or head or tray_bottom or tray_sides


def ticket(u, v):
    body = 0.22 <= v <= 0.78 and 0.06 <= u <= 0.94
    notches = math.hypot(u - 0.06, v - 0.5) <= 0.12 or math.hypot(u - 0.94, v - 0.5) <= 0.12
    return body and not notches


def ticket_line(u, v):
    return abs(u - 0.62) <= 0.025 and int(v * 12) % 2 == 0


def envelope(u, v):
    return 0.1 <= v <= 0.9 and 0.16 <= u <= 0.84


def envelope_seal(u, v):
    return math.hypot(u - 0.5, v - 0.42) <= 0.11


def star(u, v):
    x, y = u - 0.5, 0.53 - v
    angle = math.atan2(y, x) - math.pi / 2
    r = math.hypot(x, y)
    k = math.cos(math.pi / 5) / math.cos((angle % (2 * math.pi / 5)) - math.pi / 5)
    return r <= 0.48 * (0.45 + 0.55 * (k - math.cos(math.pi / 5)) / (1 - math.cos(math.pi / 5)))


# The shop list, its rows and the merchant block.
def box_pixel(s, w, h, paint):
    """A w x h point picture whose colour at a point (in points) is paint(x, y) -> (r, g, b, a) or None."""
    def pixel(x, y):
        c = paint((x + 0.5) / s, (y + 0.5) / s)
        return c if c else (0, 0, 0, 0)
    return pixel


def covered(s, w, h, inside, rgb):
    """A single-colour shape given in point coordinates on a w x h point picture."""
    def pixel(x, y):
        return (*rgb, 255 * coverage(lambda u, v: inside(u / s, v / s), x, y))
    return pixel


def up_triangle(w, h):
    return lambda x, y: y >= 0 and y <= h and abs(x - w / 2) <= (y / h) * (w / 2)


def pin(x, y):
    head = (x - 5) ** 2 + (y - 5) ** 2 <= 4.6 ** 2
    tail = 5 <= y <= 12.6 and abs(x - 5) <= (12.6 - y) * 0.62
    hole = (x - 5) ** 2 + (y - 5) ** 2 <= 1.7 ** 2
    return (head or tail) and not hole


def shop_front(s):
    awning = [(255, 71, 112), (255, 255, 255)]

    def paint(x, y):
        if 14 <= y < 24 and 20 <= x < 70:
            return (*awning[int((x - 20) // 5) % 2], 255)
        if 24 <= y < 54 and 24 <= x < 66:
            if 34 <= y < 54 and 38 <= x < 52:
                return (214, 200, 205, 255)  # the door
            return (250, 244, 246, 255)
        return (238, 232, 234, 255)
    return box_pixel(s, 90, 70, paint)


def list_artwork():
    write_scaled(ROOT, "3tag_pro_drop", 16, 16, lambda s: two_colour(s, 16, disc, tick, (40, 140, 240)), scales=(2,))
    write_scaled(ROOT, "3tagStoreBasedPost", 90, 70, shop_front, scales=(2,))
    write_scaled(ROOT, "trangele", 21, 12, lambda s: covered(s, 21, 12, up_triangle(21, 12), WHITE), scales=(2,))
    write_scaled(ROOT, "3tagStoreRedUp", 10, 6, lambda s: covered(s, 10, 6, up_triangle(10, 6), PINK))
    write_scaled(ROOT, "3tagShopLocation", 10, 13, lambda s: covered(s, 10, 13, pin, (153, 153, 153)))


if __name__ == "__main__":
    def once(name, side, make):
        write_scaled(ROOT, name, side, side, make, scales=(2,))

    # write_scaled appends "@2x" itself; the views ask for these names with the suffix.
    once("filter_no", 20, lambda s: shape(s, 20, ring, LINE_GREY))
    once("filter_hit", 20, lambda s: two_colour(s, 20, disc, tick, PINK))
    once("3tagDetailDownloadBlack", 31, lambda s: shape(s, 31, download, DARK))
    once("3tag_ka_drop", 16, lambda s: two_colour(s, 16, ticket, ticket_line, (255, 128, 64)))
    once("3tag_red_drop", 16, lambda s: two_colour(s, 16, envelope, envelope_seal, (229, 2, 2), (255, 210, 80)))
    once("store_star", 16, lambda s: shape(s, 16, star, (255, 180, 0)))
    # The star rating view loads these by path with the scale in the name.
    once("b27_icon_star_gray", 20, lambda s: shape(s, 20, star, (221, 221, 221)))
    once("b27_icon_star_yellow", 20, lambda s: shape(s, 20, star, (255, 190, 0)))
    list_artwork()
