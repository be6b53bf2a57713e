#!/usr/bin/env python3
"""Draws the guide pictures, the launch pictures and the small guide artwork.

Writes, below resources/images/:
  guide1_1 guide3_1 guide2_1 guide5_1 (.jpg, 750 x 1334 px)      pages of the guide screen
  4guide1_1@2x ... 4guide5_1@2x (.jpg, 640 x 960 px)              the same for 640 x 960 screens
  guide1_960@2x ... guide4_2208@3x (.jpg, one set per screen size) pages of the first-launch slides
  Default@2x, Default-568h@2x (.png, 640 x 960 / 640 x 1136 px)  launch pictures
  pageNormal, pageSelected (7 x 7 pt), guideNormalDot, guideDot (6 x 6 pt)  page dots, @2x and @3x
  hand (120 x 120 pt), rightArrowWhite (16 x 16 pt), @2x and @3x
Only the standard library is used, so the output is the same everywhere.
Run: python3 tools/art/guide.py [resources-folder]
"""
import os

from jpeg import write_jpeg
from png import resources_root, write_png

ROOT = resources_root()
IMAGES = os.path.join(ROOT, "images")

ACCENT = (0xFF, 0x47, 0x70)
PAGE_COLOURS = [(0xFD, 0xE8, 0xEE), (0xE8, 0xF1, 0xFD), (0xEE, 0xFB, 0xEA), (0xFF, 0x47, 0x70)]


def page_picture(page, w, h):
    """A flat page with a round emblem and a few text bars; the emblem has `page + 1` nail dots."""
    bg = PAGE_COLOURS[page]
    fg = (255, 255, 255) if page == 3 else ACCENT
    cx, cy, r = w / 2, h * 0.4, w * 0.22
    bar_w = w * 0.5
    bars = [(h * 0.66, bar_w), (h * 0.71, bar_w * 0.7)]
    dots = [(cx + (i - page / 2) * r * 0.45, cy - r * 1.45) for i in range(page + 1)]
    dot_r = r * 0.12

    def pixel(x, y):
        dx, dy = x - cx, y - cy
        if dx * dx + dy * dy <= r * r:
            inner = dx * dx + dy * dy <= (r * 0.8) ** 2
            return bg if inner else fg
        for (px, py) in dots:
            if (x - px) ** 2 + (y - py) ** 2 <= dot_r * dot_r:
                return fg
        for (by, bw) in bars:
            if abs(y - by) <= h * 0.012 and abs(x - cx) <= bw / 2:
                return fg
        return bg

    return pixel


def launch_picture(w, h):
    cx, cy, r = w / 2, h * 0.42, w * 0.12

    def pixel(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return ACCENT + (255,)
        return (0xF2, 0xF2, 0xF2, 255)

    return pixel


def dot(size, rgb, alpha):
    def pixel(x, y):
        d = ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5
        a = max(0.0, min(1.0, size / 2 - d + 0.5))
        return rgb + (alpha * a,)

    return pixel


def hand(size):
    """A white pointing finger with a rounded tip, pointing down, on transparent ground."""
    s = size / 120.0

    def pixel(x, y):
        x, y = x / s, y / s
        finger = 48 <= x <= 72 and 10 <= y <= 90
        tip = (x - 60) ** 2 + (y - 90) ** 2 <= 12 ** 2
        palm = 30 <= x <= 90 and 10 <= y <= 45
        if finger or tip or palm:
            return (255, 255, 255, 235)
        return (0, 0, 0, 0)

    return pixel


def arrow(size):
    """A white chevron pointing right."""
    s = size / 16.0

    def pixel(x, y):
        x, y = (x + 0.5) / s, (y + 0.5) / s
        d = abs(x - 6 - (8 - abs(y - 8)) * 0.5)
        return (255, 255, 255, 255 if d <= 1.0 and 3 <= y <= 13 else 0)

    return pixel


def main():
    jpg = lambda name, w, h, page: write_jpeg(os.path.join(IMAGES, name + ".jpg"), w, h, page_picture(page, w, h))
    # The guide screen: pages 0..3 show guide1_1, guide3_1, guide2_1, guide5_1.
    for page, name in enumerate(["guide1_1", "guide3_1", "guide2_1", "guide5_1"]):
        jpg(name, 750, 1334, page)
        jpg("4" + name + "@2x", 640, 960, page)
    # The first-launch slides, one set per screen size.
    for tag, (w, h), suffix in [("960", (640, 960), "@2x"), ("1136", (640, 1136), "@2x"),
                                ("1334", (750, 1334), "@2x"), ("2208", (1242, 2208), "@3x")]:
        for i in range(1, 5):
            jpg("guide%d_%s%s" % (i, tag, suffix), w, h, i - 1)
    write_png(os.path.join(IMAGES, "Default@2x.png"), 640, 960, launch_picture(640, 960))
    write_png(os.path.join(IMAGES, "Default-568h@2x.png"), 640, 1136, launch_picture(640, 1136))
    for scale in (2, 3):
        sx = "@%dx" % scale
        write_png(os.path.join(IMAGES, "pageNormal%s.png" % sx), 7 * scale, 7 * scale, dot(7 * scale, (255, 255, 255), 150))
        write_png(os.path.join(IMAGES, "pageSelected%s.png" % sx), 7 * scale, 7 * scale, dot(7 * scale, ACCENT, 255))
        write_png(os.path.join(IMAGES, "guideNormalDot%s.png" % sx), 6 * scale, 6 * scale, dot(6 * scale, (255, 255, 255), 150))
        write_png(os.path.join(IMAGES, "guideDot%s.png" % sx), 6 * scale, 6 * scale, dot(6 * scale, ACCENT, 255))
        write_png(os.path.join(IMAGES, "hand%s.png" % sx), 120 * scale, 120 * scale, hand(120 * scale))
        write_png(os.path.join(IMAGES, "rightArrowWhite%s.png" % sx), 16 * scale, 16 * scale, arrow(16 * scale))


if __name__ == "__main__":
    main()
