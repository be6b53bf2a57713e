#!/usr/bin/env python3
"""Draws the artwork of publishing: the picture grid's add tile, the tags row's tag mark, the title
mark of a topic post, and the entry sheet's three round entries (album, camera, order sharing)
and its cancel cross.

Writes, below resources/images/ (@2x and @3x):
  3tag_addimage 70 x 70, flag_icon 20 x 20, title_header 20 x 20,
  3_1tagAlbum / 3_1tagCamera / 3_1tagOrderShare 73 x 98, 3_1tagPostCancle 16 x 16,
  and the save-and-share page's check mark share_saved 39 x 39, its button share_continue 139 x 44
  and the button marks share_camera / share_back 20 x 20.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/publish.py [resources-folder]
"""
from png import coverage, resources_root, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
GREY = (204, 204, 204)
PAPER = (247, 247, 247)


def add_tile(s):
    """A light tile with a thin frame and a plus in the middle."""

    def frame(x, y):
        return x < 1 or y < 1 or x > 69 or y > 69

    def plus(x, y):
        return (abs(x - 35) <= 1 and abs(y - 35) <= 12) or (abs(y - 35) <= 1 and abs(x - 35) <= 12)

    def pixel(x, y):
        line = coverage(lambda px, py: frame(px / s, py / s) or plus(px / s, py / s), x, y)
        return tuple(round(p + (g - p) * line) for p, g in zip(PAPER, GREY)) + (255,)

    return pixel


def tag_mark(s):
    """A price-tag shape pointing left, with a hole."""

    def inside(x, y):
        body = 7 <= x <= 18 and 4 <= y <= 16
        point = 2 <= x < 7 and abs(y - 10) <= (x - 2) * 6 / 5
        hole = (x - 8) ** 2 + (y - 10) ** 2 <= 2.2
        return (body or point) and not hole

    def pixel(x, y):
        return PINK + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

    return pixel


def title_mark(s):
    """A rounded pink square with a white T."""

    def square(x, y):
        r = 4
        cx = min(max(x, r), 20 - r)
        cy = min(max(y, r), 20 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def letter(x, y):
        return (5 <= x <= 15 and 5 <= y <= 7.5) or (8.75 <= x <= 11.25 and 5 <= y <= 15.5)

    def pixel(x, y):
        a = coverage(lambda px, py: square(px / s, py / s), x, y)
        t = coverage(lambda px, py: letter(px / s, py / s), x, y)
        colour = tuple(round(p + (255 - p) * t) for p in PINK)
        return colour + (255 * a,)

    return pixel


def entry(colour, glyph):
    """A round entry of the sheet: a coloured disc 73 across at the top with a white glyph."""

    def make(s):
        def pixel(x, y):
            disc = coverage(lambda px, py: (px / s - 36.5) ** 2 + (py / s - 36.5) ** 2 <= 36 ** 2, x, y)
            mark = coverage(lambda px, py: glyph(px / s - 36.5, py / s - 36.5), x, y)
            c = tuple(round(v + (255 - v) * mark) for v in colour)
            return c + (255 * disc,)

        return pixel

    return make


def album_glyph(x, y):
    """A framed picture with a mountain and a sun."""
    frame = abs(x) <= 16 and abs(y) <= 12 and not (abs(x) <= 13.5 and abs(y) <= 9.5)
    mountain = y <= 9.5 and abs(y) <= 12 and y >= 9.5 - (11 - abs(x + 3)) and abs(x) <= 13.5
    sun = (x - 7) ** 2 + (y + 3) ** 2 <= 9
    return frame or mountain or sun


def camera_glyph(x, y):
    """A camera body with a lens and a viewfinder bump."""
    body = abs(x) <= 17 and -9 <= y <= 13
    bump = abs(x) <= 7 and -14 <= y < -9
    lens = x ** 2 + (y - 2) ** 2 <= 64
    hole = x ** 2 + (y - 2) ** 2 <= 25
    return (body or bump) and not (lens and not hole)


def order_glyph(x, y):
    """A receipt with three lines and an arrow out of its corner."""
    paper = abs(x + 3) <= 11 and abs(y) <= 15
    lines = any(abs(y - k) <= 1 and abs(x + 3) <= 7 for k in (-8, -2, 4))
    arrow = (abs(x - 11 - (y + 11)) <= 1.6 and -11 <= y <= -2) or (12 <= x <= 20 and abs(y + 11) <= 1.5) or (
        abs(x - 20) <= 1.5 and -11 <= y <= -3)
    return (paper and not lines) or arrow


def cross(s):
    def inside(x, y):
        return (abs(x - y) <= 1.3 or abs(x + y - 16) <= 1.3) and 1 <= x <= 15 and 1 <= y <= 15

    def pixel(x, y):
        return (102, 102, 102) + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

    return pixel


def white(inside):
    def make(s):
        def pixel(x, y):
            return (255, 255, 255) + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

        return pixel

    return make


def saved_mark(x, y):
    ring = 17 ** 2 <= (x - 19.5) ** 2 + (y - 19.5) ** 2 <= 19.5 ** 2
    tick = (abs((y - 20) - (x - 10)) <= 1.6 and 10 <= x <= 17) or (abs((y - 27) + (x - 17)) <= 1.6 and 17 <= x <= 29)
    return ring or tick


def button_back(s):
    def inside(x, y):
        r = 6
        cx = min(max(x, r), 139 - r)
        cy = min(max(y, r), 44 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def pixel(x, y):
        return PINK + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

    return pixel


def small_camera(x, y):
    body = 1 <= x <= 19 and 5 <= y <= 17
    bump = 7 <= x <= 13 and 2 <= y < 5
    lens = (x - 10) ** 2 + (y - 11) ** 2 <= 16
    hole = (x - 10) ** 2 + (y - 11) ** 2 <= 6
    return (body or bump) and not (lens and not hole)


def back_arrow(x, y):
    head = abs(y - 10) <= (x - 2) * 0.9 and x <= 10
    shaft = 8 <= x <= 18 and abs(y - 10) <= 1.6
    return head or shaft


def main():
    write_scaled(ROOT, "3tag_addimage", 70, 70, add_tile)
    write_scaled(ROOT, "flag_icon", 20, 20, tag_mark)
    write_scaled(ROOT, "title_header", 20, 20, title_mark)
    write_scaled(ROOT, "3_1tagAlbum", 73, 98, entry((255, 112, 140), album_glyph))
    write_scaled(ROOT, "3_1tagCamera", 73, 98, entry((255, 170, 60), camera_glyph))
    write_scaled(ROOT, "3_1tagOrderShare", 73, 98, entry((90, 170, 240), order_glyph))
    write_scaled(ROOT, "3_1tagPostCancle", 16, 16, cross)
    write_scaled(ROOT, "share_saved", 39, 39, white(saved_mark))
    write_scaled(ROOT, "share_continue", 139, 44, button_back)
    write_scaled(ROOT, "share_camera", 20, 20, white(small_camera))
    write_scaled(ROOT, "share_back", 20, 20, white(back_arrow))


if __name__ == "__main__":
    main()
