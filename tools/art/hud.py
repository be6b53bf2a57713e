#!/usr/bin/env python3
"""Draws the artwork of the loading views and tips and the image placeholders.

Writes, below resources/images/ (each at @2x and @3x):
  tishi_bg1   155 x 62 pt  dark rounded panel of the plain loading view
  tishi_bg2   155 x 62 pt  dark rounded panel of the cancellable loading view and the success tip
  tishi_bg3   174 x 68 pt  dark rounded panel of the error and text tips
  tishi_chacha 20 x 20 pt  white cross of the loading view's close button
  empty_picture 100 x 100 pt  grey picture placeholder of the photo browser
  LaunchImage-700, LaunchImage-700-568h  320 x 480 / 320 x 568 pt launch pictures
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/hud.py [resources-folder]
"""
from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()


def panel(w, h, radius, rgb, alpha):
    shape = rounded(w, h, radius)
    return lambda x, y: (*rgb, alpha * coverage(shape, x, y))


def cross(w, h, thickness):
    def inside(x, y):
        u, v = x / w - 0.5, y / h - 0.5
        if abs(u) > 0.4 or abs(v) > 0.4:
            return False
        t = thickness / w
        return abs(u - v) < t or abs(u + v) < t
    return lambda x, y: (255, 255, 255, 255 * coverage(inside, x, y))


def picture(w, h):
    frame = rounded(w, h, w * 0.08)

    def pixel(x, y):
        if not frame(x + 0.5, y + 0.5):
            return (0, 0, 0, 0)
        u, v = x / w, y / h
        # a sun and a hill, light grey on a lighter ground
        if (u - 0.68) ** 2 + (v - 0.32) ** 2 < 0.01:
            return (200, 200, 200, 255)
        if v > 0.75 - 0.3 * (0.5 - abs(u - 0.4)):
            return (205, 205, 205, 255)
        return (232, 232, 232, 255)
    return pixel


def launch(w, h):
    return lambda x, y: (251, 43 + int(60 * y / h), 93, 255)


ART = [
    ("tishi_bg1", 155, 62, lambda s: panel(155 * s, 62 * s, 6 * s, (0, 0, 0), 200)),
    ("tishi_bg2", 155, 62, lambda s: panel(155 * s, 62 * s, 6 * s, (0, 0, 0), 200)),
    ("tishi_bg3", 174, 68, lambda s: panel(174 * s, 68 * s, 3 * s, (0, 0, 0), 200)),
    ("tishi_chacha", 20, 20, lambda s: cross(20 * s, 20 * s, 2 * s)),
    ("empty_picture", 100, 100, lambda s: picture(100 * s, 100 * s)),
    ("LaunchImage-700", 320, 480, lambda s: launch(320 * s, 480 * s)),
    ("LaunchImage-700-568h", 320, 568, lambda s: launch(320 * s, 568 * s)),
]

if __name__ == "__main__":
    for name, w, h, make in ART:
        write_scaled(ROOT, name, w, h, make)
