#!/usr/bin/env python3
"""Draws the icons of the five tabs of the root tab bar.

Writes, below resources/images/ (each at @2x and @3x), 75 x 49 pt, one glyph centred in the
upper part of the button, grey when not selected and the accent colour when selected:
  3tagTabHomeNormal / 3tagTabHomeSelected  a house
  3tagTabPicNormal  / 3tagTabPicSelected   a framed picture
  3tagTabShowNormal / 3tagTabShowSelected  a round publish button with a plus
  3tagTabFindNormal / 3tagTabFindSelected  a compass
  3tagTabMeNormal   / 3tagTabMeSelected    a person
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/tabs.py [resources-folder]
"""
import math
import os

from png import coverage, resources_root, write_png

ROOT = resources_root()

W, H = 75, 49
GREY = (153, 153, 153)
ACCENT = (255, 71, 112)  # 0xFF4770
CX, CY, R = W / 2, 22, 11  # glyph centre and radius in points


def ring(px, py, cx, cy, r, t):
    d = math.hypot(px - cx, py - cy)
    return r - t <= d <= r


def segment(px, py, ax, ay, bx, by, t):
    vx, vy = bx - ax, by - ay
    k = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - k * vx, py - ay - k * vy) <= t / 2


def house(x, y):
    t = 1.6
    roof = segment(x, y, CX - R, CY - 1, CX, CY - R, t) or segment(x, y, CX, CY - R, CX + R, CY - 1, t)
    walls = (segment(x, y, CX - R + 3, CY - 3, CX - R + 3, CY + R, t)
             or segment(x, y, CX + R - 3, CY - 3, CX + R - 3, CY + R, t)
             or segment(x, y, CX - R + 3, CY + R, CX + R - 3, CY + R, t))
    door = segment(x, y, CX, CY + 4, CX, CY + R, 3)
    return roof or walls or door


def picture(x, y):
    t = 1.6
    l, r, top, b = CX - R, CX + R, CY - R + 2, CY + R - 2
    frame = (segment(x, y, l, top, r, top, t) or segment(x, y, l, b, r, b, t)
             or segment(x, y, l, top, l, b, t) or segment(x, y, r, top, r, b, t))
    hill = segment(x, y, l + 2, b - 2, CX - 2, CY, t) or segment(x, y, CX - 2, CY, r - 2, b - 2, t)
    sun = math.hypot(x - (CX + 4), y - (CY - 4)) <= 2
    return frame or hill or sun


def show(x, y):
    disc = math.hypot(x - CX, y - CY) <= R + 3
    plus = abs(x - CX) <= 1.2 and abs(y - CY) <= 6 or abs(y - CY) <= 1.2 and abs(x - CX) <= 6
    return disc and not plus


def compass(x, y):
    # a diamond needle pointing to the upper right, its northern half filled
    a = ((x - CX) - (y - CY)) / math.sqrt(2)  # along the needle
    b = ((x - CX) + (y - CY)) / math.sqrt(2)  # across it
    outline = abs(a) / 7.5 + abs(b) / 3 <= 1 and not (abs(a) / 7.5 + abs(b) / 3 <= 0.75 and a < 0)
    return ring(x, y, CX, CY, R, 1.6) or outline


def person(x, y):
    head = math.hypot(x - CX, y - (CY - 5)) <= 5
    body = ring(x, y, CX, CY + 13, 10, 1.8) and y <= CY + 9
    return head or body


GLYPHS = [("Home", house), ("Pic", picture), ("Show", show), ("Find", compass), ("Me", person)]


def icon(glyph, rgb, s):
    return lambda x, y: (*rgb, 255 * coverage(lambda u, v: glyph(u / s, v / s), x, y))


if __name__ == "__main__":
    for name, glyph in GLYPHS:
        for state, rgb in (("Normal", GREY), ("Selected", ACCENT)):
            for s in (2, 3):
                path = os.path.join(ROOT, "images", "3tagTab%s%s@%dx.png" % (name, state, s))
                write_png(path, W * s, H * s, icon(glyph, rgb, s))
