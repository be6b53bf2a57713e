#!/usr/bin/env python3
"""Draws the artwork of another user's page and details that the resources lack.

Writes, below resources/images/ (@2x and @3x):
  3tagOtherBackNor     40 x 40 pt  white back chevron on a dark round veil (over the cover)
  3tagOtherBackHit     40 x 40 pt  dark back chevron (on the white bar)
  3tag_follow          125 x 31 pt pink rounded button with a white plus (follow)
  3tag_followed        125 x 31 pt white-edged translucent button with a tick (following)
  3tagPersonalMessage  125 x 31 pt white-edged translucent button with a speech bubble
  3tagMeCode           34 x 18 pt  small grey QR sign of the QR-card row
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/people.py [resources-folder]
"""
from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
WHITE = (255, 255, 255)
DARK = (51, 51, 51)
GREY = (153, 153, 153)


def segment(px, py, ax, ay, bx, by, width):
    """Whether (px, py) lies within width/2 of the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return (px - cx) ** 2 + (py - cy) ** 2 <= (width / 2.0) ** 2


def over(bottom, top, a):
    """top colour with alpha a over bottom (r, g, b, alpha)."""
    out_a = a + bottom[3] / 255.0 * (1 - a)
    if out_a <= 0:
        return (0, 0, 0, 0)
    mix = [(top[i] * a + bottom[i] * bottom[3] / 255.0 * (1 - a)) / out_a for i in range(3)]
    return (mix[0], mix[1], mix[2], 255 * out_a)


def back(chevron, veil):
    def make(s):
        def pixel(x, y):
            c = (0, 0, 0, 0)
            if veil:
                a = coverage(lambda u, v: (u - 20 * s) ** 2 + (v - 20 * s) ** 2 <= (15 * s) ** 2, x, y)
                c = over(c, (0, 0, 0), 0.3 * a)
            arm = lambda u, v: (segment(u, v, 23 * s, 12 * s, 15 * s, 20 * s, 2.5 * s)
                                or segment(u, v, 15 * s, 20 * s, 23 * s, 28 * s, 2.5 * s))
            return over(c, chevron, coverage(arm, x, y))
        return pixel
    return make


def button(fill, fill_alpha, edge, sign):
    def make(s):
        w, h, r = 125 * s, 31 * s, 15.5 * s
        outer = rounded(w, h, r)
        inner = lambda u, v: rounded(w - 2 * s, h - 2 * s, r - s)(u - s, v - s)

        def pixel(x, y):
            c = (0, 0, 0, 0)
            body = coverage(outer, x, y)
            ring = body - coverage(inner, x, y)
            c = over(c, fill, fill_alpha * (body - ring))
            c = over(c, edge, ring)
            return over(c, WHITE, coverage(lambda u, v: sign(u / s, v / s), x, y))
        return pixel
    return make


def plus(u, v):
    return segment(u, v, 62.5, 9.5, 62.5, 21.5, 2) or segment(u, v, 56.5, 15.5, 68.5, 15.5, 2)


def tick(u, v):
    return segment(u, v, 56, 15.5, 61, 20.5, 2) or segment(u, v, 61, 20.5, 69, 10.5, 2)


def bubble(u, v):
    ring = ((u - 62.5) / 8.0) ** 2 + ((v - 14.5) / 6.0) ** 2
    return 0.7 <= ring <= 1.0 or segment(u, v, 58, 19.5, 56, 23.5, 1.6)


def code(s):
    cells = {(0, 0), (2, 0), (4, 0), (1, 1), (3, 1), (0, 2), (2, 2), (4, 2), (1, 3), (0, 4), (2, 4), (3, 4), (4, 3)}

    def pixel(x, y):
        u, v = x / s - 8.5, y / s - 0.5
        if 0 <= u < 17 and 0 <= v < 17 and (int(u // 3.4), int(v // 3.4)) in cells:
            return GREY + (255,)
        return (0, 0, 0, 0)
    return pixel


if __name__ == "__main__":
    write_scaled(ROOT, "3tagOtherBackNor", 40, 40, back(WHITE, True))
    write_scaled(ROOT, "3tagOtherBackHit", 40, 40, back(DARK, False))
    write_scaled(ROOT, "3tag_follow", 125, 31, button(PINK, 1.0, PINK, plus))
    write_scaled(ROOT, "3tag_followed", 125, 31, button((0, 0, 0), 0.25, WHITE, tick))
    write_scaled(ROOT, "3tagPersonalMessage", 125, 31, button((0, 0, 0), 0.25, WHITE, bubble))
    write_scaled(ROOT, "3tagMeCode", 34, 18, code)
