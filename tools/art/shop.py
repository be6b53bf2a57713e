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
The shop page (header, floating buttons, menu icons, technician cards):
  store_idenmark               28 x 14 pt  verified-shop mark: a blue tab with a white tick
  store_message, store_unfollow, store_followed, manageMyStore   the header's button faces (the
                                           words are the buttons' titles): a white outline, a pink
                                           pill, a pale pill, a pink pill
  store_address                14 x 14 pt  the address strip's pin
  store_phone                  50 x 38 pt  the call button's handset
  3tag_header_bg               375 x 220   the header's background before a logo: a pink dusk
  store_back, 3tag_dian        44 x 44 pt  back and menu over the header: white on a dark disc
  store_BackNromal, store_diangray  44 x 44 pt  the same on the shown bar: dark grey, no disc
  3tag_share, 3tag_shensu, 3tag_code  20 x 20 pt  the menu's icons
  3tagStoreNailAdd             47 x 47 pt  the join card's pink disc with a plus
  3tagStoreOwnerIdentifier     31 x 15 pt  the owner mark: an amber tab with a crown
  3tagNailStoreIdentity        51 x 15 pt  the certified-technician mark: a pink tab with a tick
The booking icons "tostore" and "tohome" of the filter rows come from tools/art/search.py.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/shop.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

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

    # The shop page.
    def paint(w, h, layers):
        """Shapes in point coordinates painted in order: (inside(x, y), rgb, alpha 0..1)."""
        def make(s):
            def pixel(x, y):
                r = g = b = 0.0
                a = 0.0
                for inside, rgb, alpha in layers:
                    c = coverage(lambda u, v: inside(u / s, v / s), x, y) * alpha
                    if c <= 0:
                        continue
                    na = c + a * (1 - c)
                    r = (rgb[0] * c + r * a * (1 - c)) / na
                    g = (rgb[1] * c + g * a * (1 - c)) / na
                    b = (rgb[2] * c + b * a * (1 - c)) / na
                    a = na
                return (r, g, b, 255 * a)
            return pixel
        return make

    def pill(w, h):
        return rounded(w, h, h / 2)

    def outline(w, h, t):
        outer, inner = rounded(w, h, h / 2), rounded(w - 2 * t, h - 2 * t, h / 2 - t)
        return lambda x, y: outer(x, y) and not inner(x - t, y - t)

    def tick_in(x0, y0, side):
        return lambda x, y: tick((x - x0) / side, (y - y0) / side)

    def chevron(cx, cy, size, t):
        def inside(x, y):
            dx, dy = x - cx, y - cy
            return abs(dy) <= size and abs(dx - (abs(dy) - size / 2)) <= t
        return inside

    def dots(cx, cy, r, gap):
        return lambda x, y: any(math.hypot(x - (cx + k * gap), y - cy) <= r for k in (-1, 0, 1))

    def disc_at(cx, cy, r):
        return lambda x, y: math.hypot(x - cx, y - cy) <= r

    def write(name, w, h, layers):
        write_scaled(ROOT, name, w, h, paint(w, h, layers), scales=(2,))

    BLUE = (54, 140, 240)
    AMBER = (255, 170, 30)
    PALE = (255, 255, 255)
    write("store_idenmark", 28, 14, [(rounded(28, 14, 3), BLUE, 1), (tick_in(7, 0, 14), WHITE, 1)])
    write("store_message", 125, 31, [(outline(125, 31, 1), WHITE, 1), (pill(125, 31), DARK, 0.15)])
    write("store_unfollow", 125, 31, [(pill(125, 31), PINK, 1)])
    write("store_followed", 125, 31, [(pill(125, 31), PALE, 0.35), (outline(125, 31, 1), WHITE, 1)])
    write("manageMyStore", 137, 31, [(pill(137, 31), PINK, 1)])
    write("store_address", 14, 14, [
        (lambda x, y: math.hypot(x - 7, y - 5.5) <= 4.5 or (y >= 5.5 and abs(x - 7) <= (13 - y) * 0.55 and y <= 13),
         PINK, 1), (disc_at(7, 5.5, 1.8), WHITE, 1)])

    def handset(x, y):
        u, v = (x - 15) / 20, (y - 9) / 20
        if not (0 <= u <= 1 and 0 <= v <= 1):
            return False
        ring_ = 0.5 <= math.hypot(u - 1, v - 1) <= 0.8 and u <= 0.75 and v <= 0.75
        ends = math.hypot(u - 0.12, v - 0.72) <= 0.16 or math.hypot(u - 0.72, v - 0.12) <= 0.16
        return ring_ or ends

    write("store_phone", 50, 38, [(handset, PINK, 1)])
    write("3tagStoreNailAdd", 47, 47, [
        (disc_at(23.5, 23.5, 23), PINK, 1),
        (lambda x, y: (abs(x - 23.5) <= 1.8 and abs(y - 23.5) <= 11) or (abs(y - 23.5) <= 1.8 and abs(x - 23.5) <= 11),
         WHITE, 1)])

    def crown(x, y):
        u, v = (x - 3) / 9, (y - 3) / 9
        if not (0 <= u <= 1 and 0 <= v <= 1):
            return False
        spikes = v >= 0.35 and v <= 0.8 and (v >= 0.9 - abs(((u * 2) % 1) - 0.5) * 1.6 or v >= 0.6)
        return spikes or (0.82 <= v <= 1)

    write("3tagStoreOwnerIdentifier", 31, 15, [(rounded(31, 15, 3), AMBER, 1), (crown, WHITE, 1),
                                               (disc_at(22, 7.5, 3.5), WHITE, 1)])
    write("3tagNailStoreIdentity", 51, 15, [(rounded(51, 15, 3), PINK, 1), (tick_in(3, 0.5, 14), WHITE, 1),
                                            (lambda x, y: 20 <= x <= 46 and abs(y - 7.5) <= 1, WHITE, 0.9)])
    write("store_back", 44, 44, [(disc_at(22, 22, 15), DARK, 0.35), (chevron(20, 22, 7, 1.4), WHITE, 1)])
    write("3tag_dian", 44, 44, [(disc_at(22, 22, 15), DARK, 0.35), (dots(22, 22, 2, 6), WHITE, 1)])
    write("store_BackNromal", 44, 44, [(chevron(20, 22, 7, 1.4), DARK, 1)])
    write("store_diangray", 44, 44, [(dots(22, 22, 2, 6), (120, 120, 120), 1)])
    write("3tag_share", 20, 20, [(lambda x, y: (math.hypot(x - 14, y - 5) <= 2.6 or math.hypot(x - 5, y - 10) <= 2.6
                                                or math.hypot(x - 14, y - 15) <= 2.6
                                                or (abs((y - 10) - (x - 5) * -5 / 9) <= 0.8 and 5 <= x <= 14)
                                                or (abs((y - 10) - (x - 5) * 5 / 9) <= 0.8 and 5 <= x <= 14)),
                                  WHITE, 1)])
    write("3tag_shensu", 20, 20, [(lambda x, y: (3 <= x <= 17 and 3 <= y <= 17)
                                   and not (4.5 <= x <= 15.5 and 4.5 <= y <= 15.5), WHITE, 1),
                                  (lambda x, y: abs(x - 10) <= 1 and 6 <= y <= 11.5, WHITE, 1),
                                  (disc_at(10, 13.8, 1.1), WHITE, 1)])
    write("3tag_code", 20, 20, [(lambda x, y: any(
        (x0 <= x <= x0 + 6 and y0 <= y <= y0 + 6) and not (x0 + 1.3 <= x <= x0 + 4.7 and y0 + 1.3 <= y <= y0 + 4.7)
        for x0, y0 in ((3, 3), (11, 3), (3, 11))) or (11 <= x <= 17 and 11 <= y <= 17 and (int(x) + int(y)) % 3 == 0),
        WHITE, 1)])

    # The header's background: rows of one colour, no shapes to sample.
    def dusk(s):
        def pixel(x, y):
            t = y / (220 * s)
            k = x / (375 * s)
            return (230 - 40 * t + 10 * k, 110 - 30 * t, 150 + 40 * t - 20 * k, 255)
        return pixel

    write_scaled(ROOT, "3tag_header_bg", 375, 220, dusk, scales=(2,))
