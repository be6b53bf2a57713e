#!/usr/bin/env python3
"""Draws the artwork of the search screens: the headings of the word lists (hot_search a flame,
search_history a clock), the clear button's bin (search_garbage), the clock of a history row
(history), the magnifier of the search bars and headers (3_1tagSearchIcon) and the clear mark of a
search field (clear_x); and those of the bars and the filter panel: the sort bar's sliding
underline (select_view), its price arrows (price_mode chosen, price_no at rest) and drop-down
arrows (3tagStoreRedDrop open, 3tagStoreGrayDrop closed), the filter panel's activities icon
(gift) and service-mode icons (tostore, tohome), and the text bar's magnifier (tagSearchIconmid);
the filter pop-up's pointer (trangele) and the user rows' follow button (user_follow a pink pill
with a plus, user_unfollow a grey outlined pill with a tick).

Writes, below resources/images/ (@2x and @3x):
  hot_search, search_history, history 13 x 13, search_garbage 14 x 16, 3_1tagSearchIcon 25 x 13,
  clear_x 14 x 14; select_view 20 x 2, price_mode, price_no 8 x 12, 3tagStoreRedDrop,
  3tagStoreGrayDrop 10 x 6, gift 19 x 18, tostore, tohome 20 x 25, tagSearchIconmid 13 x 13,
  trangele 21 x 12, user_follow, user_unfollow 63 x 27.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/search.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
GREY = (153, 153, 153)
LIGHT = (176, 176, 176)
FLAME = (255, 107, 74)
PINK = (255, 71, 112)
ORANGE = (255, 121, 13)


def shape(colour, inside):
    """A one-colour mark: inside(x, y) in points."""

    def make(s):
        def pixel(x, y):
            return colour + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

        return pixel

    return make


def flame(x, y):
    """A drop pointing up with a small inner tongue cut out."""
    cx, cy = 6.5, 8.2
    body = (x - cx) ** 2 + (y - cy) ** 2 <= 4.3 ** 2 or (abs(x - cx) <= (y - 1) * 0.62 and 1 <= y <= cy)
    tongue = (x - cx) ** 2 + (y - 9.6) ** 2 <= 1.7 ** 2 or (abs(x - cx) <= (y - 6) * 0.45 and 6 <= y <= 9.6)
    return body and not tongue


def clock(x, y):
    d = math.hypot(x - 6.5, y - 6.5)
    ring = 4.9 <= d <= 6.2
    hour = abs(x - 6.5) <= 0.65 and 2.8 <= y <= 6.9
    minute = abs(y - 6.5) <= 0.65 and 6.1 <= x <= 9.6
    return ring or hour or minute


def bin_(x, y):
    lid = 1.5 <= x <= 12.5 and 2.2 <= y <= 3.4
    handle = 5 <= x <= 9 and 0.6 <= y <= 2.4 and not (6.2 <= x <= 7.8 and y >= 1.6)
    body = 2.8 <= x <= 11.2 and 4.2 <= y <= 15.4
    inner = 4.0 <= x <= 10.0 and 4.2 <= y <= 14.2
    slats = any(abs(x - sx) <= 0.5 for sx in (5.6, 7.0, 8.4)) and 5.6 <= y <= 12.8
    return lid or handle or (body and not inner) or slats


def magnifier(x, y):
    """A lens on the right of a 25 x 13 box, so the mark sits next to the text after it."""
    d = math.hypot(x - 17.5, y - 5.5)
    lens = 3.4 <= d <= 4.6
    along = (x - 17.5 + y - 5.5) / math.sqrt(2)
    across = (x - 17.5 - (y - 5.5)) / math.sqrt(2)
    handle = 4.4 <= along <= 8.2 and abs(across) <= 0.8
    return lens or handle


def clear_mark(s):
    def pixel(x, y):
        disc = coverage(lambda a, b: math.hypot(a / s - 7, b / s - 7) <= 7, x, y)
        cross = coverage(lambda a, b: abs(abs(a / s - 7) - abs(b / s - 7)) <= 0.8 and abs(a / s - 7) <= 3.4, x, y)
        shade = tuple(round(c + (255 - c) * cross) for c in LIGHT)
        return shade + (255 * disc,)

    return pixel


# ---- The sort bar, the filter panel and the text bar ----


def bar(x, y):
    return True


def triangle_down(w, h):
    return lambda x, y: 0 <= y <= h and abs(x - w / 2) <= (h - y) * (w / 2) / h


def price_arrows(chosen):
    """Two small triangles, up over down; the lower one pink while the price order is chosen."""

    def make(s):
        def pixel(x, y):
            up = coverage(lambda a, b: 1 <= b / s <= 5 and abs(a / s - 4) <= (b / s - 1) * 0.9, x, y)
            down = coverage(lambda a, b: 7 <= b / s <= 11 and abs(a / s - 4) <= (11 - b / s) * 0.9, x, y)
            if down:
                return (PINK if chosen else GREY) + (255 * down,)
            return GREY + (255 * up,)

        return pixel

    return make


def gift(x, y):
    box = 3 <= x <= 16 and 8 <= y <= 17
    lid = 2 <= x <= 17 and 5 <= y <= 8
    gap = abs(x - 9.5) <= 0.6 and 5 <= y <= 17
    bow = math.hypot(x - 7, y - 3) <= 2 or math.hypot(x - 12, y - 3) <= 2
    return ((box or lid) and not gap) or bow


def shop(x, y):
    awning = 2 <= y <= 8 and abs(x - 10) <= 9 - (8 - y) * 0.3
    body = 3 <= x <= 17 and 8 <= y <= 22
    door = 8 <= x <= 12 and 15 <= y <= 22
    return (awning or body) and not door


def house(x, y):
    roof = 3 <= y <= 12 and abs(x - 10) <= (y - 3) * 1.05
    body = 4 <= x <= 16 and 12 <= y <= 22
    door = 8.5 <= x <= 11.5 and 16 <= y <= 22
    return (roof or body) and not door


def small_lens(x, y):
    d = math.hypot(x - 5.5, y - 5.5)
    along = (x - 5.5 + y - 5.5) / math.sqrt(2)
    across = (x - 5.5 - (y - 5.5)) / math.sqrt(2)
    return 3.3 <= d <= 4.5 or (4.3 <= along <= 7.8 and abs(across) <= 0.8)


WHITE = (255, 255, 255)


def pointer(x, y):
    """A triangle pointing up, its tip at the top centre."""
    return 0 <= y <= 12 and abs(x - 10.5) <= y * 10.5 / 12


def pill(x, y, inset=0.0):
    r = 13.5 - inset
    cx = min(max(x, 13.5), 63 - 13.5)
    return math.hypot(x - cx, y - 13.5) <= r


def follow_button(s):
    def pixel(x, y):
        inside = coverage(lambda a, b: pill(a / s, b / s), x, y)
        plus = coverage(lambda a, b: (abs(a / s - 31.5) <= 1 and abs(b / s - 13.5) <= 7)
                        or (abs(b / s - 13.5) <= 1 and abs(a / s - 31.5) <= 7), x, y)
        if plus:
            return WHITE + (255 * inside,)
        return PINK + (255 * inside,)

    return pixel


def unfollow_button(s):
    def pixel(x, y):
        ring = coverage(lambda a, b: pill(a / s, b / s) and not pill(a / s, b / s, 1.2), x, y)
        tick = coverage(lambda a, b: (abs((a / s - 27) - (b / s - 13.5)) <= 1.1 and 27 <= a / s <= 31)
                        or (abs((a / s - 31) + (b / s - 17.5)) <= 1.1 and 31 <= a / s <= 38), x, y)
        return GREY + (255 * max(ring, tick),)

    return pixel


def popup_and_rows():
    write_scaled(ROOT, "trangele", 21, 12, shape(WHITE, pointer))
    write_scaled(ROOT, "user_follow", 63, 27, follow_button)
    write_scaled(ROOT, "user_unfollow", 63, 27, unfollow_button)


def bars_main():
    write_scaled(ROOT, "select_view", 20, 2, shape(PINK, bar))
    write_scaled(ROOT, "price_mode", 8, 12, price_arrows(True))
    write_scaled(ROOT, "price_no", 8, 12, price_arrows(False))
    write_scaled(ROOT, "3tagStoreRedDrop", 10, 6, shape(PINK, triangle_down(10, 6)))
    write_scaled(ROOT, "3tagStoreGrayDrop", 10, 6, shape(GREY, triangle_down(10, 6)))
    write_scaled(ROOT, "gift", 19, 18, shape(ORANGE, gift))
    write_scaled(ROOT, "tostore", 20, 25, shape(PINK, shop))
    write_scaled(ROOT, "tohome", 20, 25, shape(PINK, house))
    write_scaled(ROOT, "tagSearchIconmid", 13, 13, shape(GREY, small_lens))


def main():
    write_scaled(ROOT, "hot_search", 13, 13, shape(FLAME, flame))
    write_scaled(ROOT, "search_history", 13, 13, shape(GREY, clock))
    write_scaled(ROOT, "history", 13, 13, shape(LIGHT, clock))
    write_scaled(ROOT, "search_garbage", 14, 16, shape(GREY, bin_))
    write_scaled(ROOT, "3_1tagSearchIcon", 25, 13, shape(GREY, magnifier))
    write_scaled(ROOT, "clear_x", 14, 14, clear_mark)
    bars_main()
    popup_and_rows()


if __name__ == "__main__":
    main()
