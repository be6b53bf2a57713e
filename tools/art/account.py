#!/usr/bin/env python3
"""Draws the artwork of the account screens.

Writes, below resources/images/:
  3tag_user_name@2x   22 x 22 pt  grey person of the account and phone rows
  3tag_password@2x    22 x 22 pt  grey padlock of the password rows
  3tag_code_icon@2x   22 x 22 pt  grey speech bubble of the code row
  qqIcon              50 x 50 pt  QQ button of the social row: a blue disc with a white ring (@2x, @3x)
  sinaIcon            50 x 50 pt  Weibo button: a red disc with a white eye (@2x, @3x)
  facebookIcon        50 x 50 pt  Facebook button: a blue disc with a white "f" (@2x, @3x)
  verify_pull_down    14 x 14 pt  white arrow of the get-code button, pointing right at rest
  3tagBtnBackGround   300 x 41 pt pink rounded face of the save buttons
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/account.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
GREY = (170, 170, 170)


def shape(s, side, inside, rgb):
    def pixel(x, y):
        return (*rgb, 255 * coverage(lambda u, v: inside(u / (side * s), v / (side * s)), x, y))
    return pixel


def person(u, v):
    head = math.hypot(u - 0.5, v - 0.32) <= 0.17
    body = v >= 0.58 and v <= 0.9 and math.hypot((u - 0.5) / 0.34, (v - 0.9) / 0.32) <= 1
    return head or body


def padlock(u, v):
    body = 0.2 <= u <= 0.8 and 0.45 <= v <= 0.9
    r = math.hypot(u - 0.5, v - 0.45)
    shackle = v <= 0.45 and 0.17 <= r <= 0.25
    hole = math.hypot(u - 0.5, v - 0.64) <= 0.06
    return (body or shackle) and not hole


def bubble(u, v):
    oval = math.hypot((u - 0.5) / 0.4, (v - 0.45) / 0.3) <= 1
    tail = 0.25 <= u <= 0.4 and 0.65 <= v <= 0.85 and (v - 0.65) <= (0.4 - u) * 1.3
    dots = any(math.hypot(u - cx, v - 0.45) <= 0.05 for cx in (0.33, 0.5, 0.67))
    return (oval or tail) and not dots


def disc(s, rgb, mark):
    side = 50 * s

    def pixel(x, y):
        def inside_disc(u, v):
            return math.hypot(u / side - 0.5, v / side - 0.5) <= 0.48

        def inside_mark(u, v):
            return inside_disc(u, v) and mark(u / side, v / side)
        a = coverage(inside_disc, x, y)
        m = coverage(inside_mark, x, y)
        r, g, b = rgb
        return (r + (255 - r) * m / max(a, 1e-9), g + (255 - g) * m / max(a, 1e-9),
                b + (255 - b) * m / max(a, 1e-9), 255 * a)
    return pixel


def ring(u, v):
    return 0.2 <= math.hypot(u - 0.5, v - 0.5) <= 0.28


def eye(u, v):
    outer = math.hypot((u - 0.5) / 0.3, (v - 0.5) / 0.2) <= 1
    pupil = math.hypot(u - 0.5, v - 0.5) <= 0.09
    return outer and not pupil


def letter_f(u, v):
    stem = 0.44 <= u <= 0.55 and 0.3 <= v <= 0.82
    top = 0.44 <= u <= 0.66 and 0.24 <= v <= 0.33 and math.hypot(u - 0.58, v - 0.33) <= 0.12
    bar = 0.36 <= u <= 0.64 and 0.45 <= v <= 0.53
    return stem or top or bar


def arrow_right(u, v):
    return 0.35 <= u <= 0.7 and abs(v - 0.5) <= (0.7 - u) * 0.9


def rounded_face(w, h, radius):
    def inside(u, v):
        x, y = u * w, v * h
        cx = min(max(x, radius), w - radius)
        cy = min(max(y, radius), h - radius)
        return math.hypot(x - cx, y - cy) <= radius
    return inside


def stretched(s, w, h, inside, rgb):
    def pixel(x, y):
        return (*rgb, 255 * coverage(lambda a, b: inside(a / (w * s), b / (h * s)), x, y))
    return pixel


if __name__ == "__main__":
    write_scaled(ROOT, "3tag_user_name", 22, 22, lambda s: shape(s, 22, person, GREY), scales=(2,))
    write_scaled(ROOT, "3tag_password", 22, 22, lambda s: shape(s, 22, padlock, GREY), scales=(2,))
    write_scaled(ROOT, "3tag_code_icon", 22, 22, lambda s: shape(s, 22, bubble, GREY), scales=(2,))
    write_scaled(ROOT, "qqIcon", 50, 50, lambda s: disc(s, (18, 150, 219), ring))
    write_scaled(ROOT, "sinaIcon", 50, 50, lambda s: disc(s, (230, 22, 45), eye))
    write_scaled(ROOT, "facebookIcon", 50, 50, lambda s: disc(s, (59, 89, 152), letter_f))
    write_scaled(ROOT, "verify_pull_down", 14, 14, lambda s: shape(s, 14, arrow_right, (255, 255, 255)), scales=(2,))
    write_scaled(ROOT, "3tagBtnBackGround", 300, 41,
                 lambda s: stretched(s, 300, 41, rounded_face(300, 41, 2), (255, 71, 112)), scales=(2,))
