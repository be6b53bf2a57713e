#!/usr/bin/env python3
"""Draws the artwork of the shop red packets: the red card of a packet that can be taken
(store_red, a rose card with a light scalloped band at its top), the grey card of one that is gone
or taken (3tag_nored_card), the grey close cross of the red-packet sheet (closeFork) and the
cards of a red-packet row with a select mark: a light ticket with a coloured end, rose while the
packet can be used (3tagRedPacketBackAble), grey while it cannot (3tagRedPacketBackUnable) and
rose with a rose outline while it is chosen (red_selected).

Writes, below resources/images/ (@2x and @3x):
  store_red / 3tag_nored_card 90 x 51, closeFork 44 x 44,
  3tagRedPacketBackAble / 3tagRedPacketBackUnable / red_selected 270 x 68.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/promo.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
ROSE = (255, 71, 112)
ROSE_LIGHT = (255, 128, 158)
GREY = (196, 196, 196)
GREY_LIGHT = (216, 216, 216)
CROSS = (153, 153, 153)


def card(body, band):
    """A 90 x 51 card with rounded corners, a scalloped band along its top and two notches."""
    w, h = 90, 51
    shape = rounded(w, h, 4)

    def notch(x, y):
        return math.hypot(x, y - h * 0.62) < 4 or math.hypot(x - w, y - h * 0.62) < 4

    def in_band(x, y):
        return y < 8 + 2 * math.cos(x / w * 2 * math.pi * 5)

    def make(s):
        def pixel(x, y):
            a = coverage(lambda px, py: shape(px / s, py / s) and not notch(px / s, py / s), x, y)
            colour = band if in_band((x + 0.5) / s, (y + 0.5) / s) else body
            return colour + (round(255 * a),)

        return pixel

    return w, h, make


def ticket(end, outline):
    """A 270 x 68 ticket: a light body, a coloured end from 64% of its width behind a dashed
    line, half-round notches on the dashed line and, when `outline` is set, a 1.5-point rim."""
    w, h = 270, 68
    shape = rounded(w, h, 4)
    cut = w * 0.64
    light = (255, 250, 251)

    def notch(x, y):
        return math.hypot(x - cut, y) < 5 or math.hypot(x - cut, y - h) < 5

    def make(s):
        def pixel(x, y):
            px, py = (x + 0.5) / s, (y + 0.5) / s
            a = coverage(lambda qx, qy: shape(qx / s, qy / s) and not notch(qx / s, qy / s), x, y)
            rim = outline and (px < 1.5 or py < 1.5 or px > w - 1.5 or py > h - 1.5)
            if rim:
                colour = outline
            elif px >= cut:
                colour = end
            elif px > cut - 1 and int(py / 4) % 2 == 0:
                colour = GREY
            else:
                colour = light
            return colour + (round(255 * a),)

        return pixel

    return w, h, make


def cross(x, y):
    """Two 1.5-point strokes of 16 points crossing at the centre of a 44-point square."""
    cx = cy = 22
    u, v = x - cx, y - cy
    for a, b in ((u + v, u - v), (u - v, u + v)):
        if abs(a) / math.sqrt(2) <= 0.75 and abs(b) / math.sqrt(2) <= 8:
            return True
    return False


def main():
    for name, body, band in (("store_red", ROSE, ROSE_LIGHT), ("3tag_nored_card", GREY, GREY_LIGHT)):
        w, h, make = card(body, band)
        write_scaled(ROOT, name, w, h, make)

    def make_cross(s):
        def pixel(x, y):
            return CROSS + (round(255 * coverage(lambda px, py: cross(px / s, py / s), x, y)),)

        return pixel

    write_scaled(ROOT, "closeFork", 44, 44, make_cross)
    for name, end, outline in (
        ("3tagRedPacketBackAble", ROSE, None),
        ("3tagRedPacketBackUnable", GREY, None),
        ("red_selected", ROSE, ROSE),
    ):
        w, h, make = ticket(end, outline)
        write_scaled(ROOT, name, w, h, make)


if __name__ == "__main__":
    main()
