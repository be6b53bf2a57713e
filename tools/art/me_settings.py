#!/usr/bin/env python3
"""Draws the artwork of the profile, scanner and about pages.

Writes, below resources/images/:
  3tagPersonCode@2x   20 x 20 pt   grey QR-code mark of the invitation and QR-card rows
  3tagSexRight@2x     20 x 20 pt   pink check of the chosen sex
  pick_bg@2x          280 x 280 pt white corner marks of the scanner's frame
  Icon@2x             57 x 57 pt   the application's icon on the about page: a pink rounded
                                   square with a white nail
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/me_settings.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
GREY = (153, 153, 153)
PINK = (255, 71, 112)


def painter(s, w, h, inside, rgb):
    def pixel(x, y):
        return (*rgb, 255 * coverage(lambda u, v: inside(u / (w * s), v / (h * s)), x, y))
    return pixel


def qr_mark(u, v):
    def finder(cx, cy):
        d = max(abs(u - cx), abs(v - cy))
        return d <= 0.06 or 0.12 <= d <= 0.18
    corners = finder(0.25, 0.25) or finder(0.75, 0.25) or finder(0.25, 0.75)
    cells = 0.58 <= u <= 0.92 and 0.58 <= v <= 0.92 and (int(u * 12) + int(v * 12)) % 2 == 0
    return corners or cells


def check(u, v):
    def near(ax, ay, bx, by):
        t = max(0, min(1, ((u - ax) * (bx - ax) + (v - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(u - (ax + t * (bx - ax)), v - (ay + t * (by - ay))) <= 0.07
    return near(0.18, 0.52, 0.42, 0.76) or near(0.42, 0.76, 0.84, 0.28)


def frame_corners(u, v):
    arm, width = 0.14, 0.018
    on_x = u <= width or u >= 1 - width
    on_y = v <= width or v >= 1 - width
    near_x = u <= arm or u >= 1 - arm
    near_y = v <= arm or v >= 1 - arm
    return (on_x and near_y) or (on_y and near_x)


def icon(s):
    side = 57 * s
    face = rounded(side, side, 12 * s)

    def nail(u, v):
        return math.hypot((u - 0.5) / 0.17, (v - 0.5) / 0.26) <= 1 and v >= 0.3

    def pixel(x, y):
        a = coverage(face, x, y)
        m = coverage(lambda p, q: face(p, q) and nail(p / side, q / side), x, y)
        r, g, b = PINK
        k = m / max(a, 1e-9)
        return (r + (255 - r) * k, g + (255 - g) * k, b + (255 - b) * k, 255 * a)
    return pixel


if __name__ == "__main__":
    write_scaled(ROOT, "3tagPersonCode", 20, 20, lambda s: painter(s, 20, 20, qr_mark, GREY), scales=(2,))
    write_scaled(ROOT, "3tagSexRight", 20, 20, lambda s: painter(s, 20, 20, check, PINK), scales=(2,))
    write_scaled(ROOT, "pick_bg", 280, 280, lambda s: painter(s, 280, 280, frame_corners, (255, 255, 255)),
                 scales=(2,))
    write_scaled(ROOT, "Icon", 57, 57, icon, scales=(2,))
