#!/usr/bin/env python3
"""Draws the artwork of the albums: the name bar's divider and edit pencil of an own album card, the
new-album mark of the album-choice card, and the place pin and phone of the shop header's rows.

Writes, below resources/images/ (@2x and @3x):
  3tagAlbumLine 1 x 28, 3tagAlbumEdit 19 x 20, collectAddHit 69 x 69, shopPlace1 7 x 10,
  shopPhoneBtn 13 x 14.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/album.py [resources-folder]
"""
from png import coverage, resources_root, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
GREY = (153, 153, 153)
PINK = (255, 71, 112)


def shape(colour, inside, alpha=1.0):
    def make(s):
        def pixel(x, y):
            return colour + (255 * alpha * coverage(lambda px, py: inside(px / s, py / s), x, y),)

        return pixel

    return make


def pencil(x, y):
    # A slanted bar from the lower left to the upper right with its point at the lower left, and a
    # line under it.
    u, v = (x - 3) * 0.7071 + (y - 17) * -0.7071, (x - 3) * 0.7071 + (y - 17) * 0.7071
    bar = 2.5 <= u <= 17 and abs(v) <= 2.2
    point = 0 <= u < 2.5 and abs(v) <= u * 0.88
    base = 18.6 <= y <= 19.6 and 1 <= x <= 18
    return bar or point or base


def plus(x, y):
    ring = 30 ** 2 <= (x - 34.5) ** 2 + (y - 34.5) ** 2 <= 32 ** 2
    cross = (abs(x - 34.5) <= 1.5 and 18 <= y <= 51) or (abs(y - 34.5) <= 1.5 and 18 <= x <= 51)
    return ring or cross


def pin(x, y):
    head = (x - 3.5) ** 2 + (y - 3.5) ** 2 <= 3.4 ** 2 and not (x - 3.5) ** 2 + (y - 3.5) ** 2 <= 1.3 ** 2
    tail = 3.5 <= y <= 10 and abs(x - 3.5) <= (10 - y) * 0.5
    return head or tail


def phone(x, y):
    # A handset: two rounded ends joined by a bent grip.
    top = (x - 3) ** 2 + (y - 2.5) ** 2 <= 2.6 ** 2
    bottom = (x - 10) ** 2 + (y - 11.5) ** 2 <= 2.6 ** 2
    grip = 2.2 <= ((x - 13) ** 2 + (y + 1) ** 2) ** 0.5 - 10 <= 4.2 and x <= 11 and y >= 1
    return top or bottom or grip


def main():
    write_scaled(ROOT, "3tagAlbumLine", 1, 28, shape(WHITE, lambda x, y: True, 0.6))
    write_scaled(ROOT, "3tagAlbumEdit", 19, 20, shape(WHITE, pencil))
    write_scaled(ROOT, "collectAddHit", 69, 69, shape(WHITE, plus))
    write_scaled(ROOT, "shopPlace1", 7, 10, shape(PINK, pin))
    write_scaled(ROOT, "shopPhoneBtn", 13, 14, shape(PINK, phone))


if __name__ == "__main__":
    main()
