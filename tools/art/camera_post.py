#!/usr/bin/env python3
"""Draws the artwork of the camera-result post page: the banner's bottom shade, the add-tag button,
the three tag chip backgrounds and the six share toggle marks.

Writes, below resources/images/ (@2x and @3x):
  post_alpha 16 x 71 (stretched across the banner), post_addFlag 87 x 26,
  post_flag_0 / post_flag_1 / post_flag_2 30 x 22 (stretched, caps of 10),
  synchronous_weixin_(un)selected, synchronous_friends_(un)selected,
  synchronous_weibo_(un)selected 80 x 26: a mark 26 across at the right end of a clear strip. The
  toggles centre image and title together and then move the image left by its insets, so the
  clear strip is what slides out of the button and the mark lands about 19 points from its edge.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/camera_post.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
CHIP_COLOURS = [(255, 71, 112), (255, 148, 0), (83, 164, 60)]
OFF = (128, 127, 128)
WECHAT = (9, 187, 7)
MOMENTS = (255, 170, 60)
WEIBO = (230, 22, 45)


def shade(s):
    """Transparent at the top, a soft dark veil at the bottom, so the fields read below the banner."""

    def pixel(x, y):
        t = y / (71 * s)
        return (24, 20, 26, 200 * t * t)

    return pixel


def outlined(w, h, r, line, fill):
    """A rounded shape with a one-point frame of the colour `line` around the colour `fill` (RGBA)."""

    def make(s):
        outer = rounded(w, h, r)
        inner = rounded(w - 2, h - 2, r - 1)

        def pixel(x, y):
            o = coverage(lambda px, py: outer(px / s, py / s), x, y)
            i = coverage(lambda px, py: inner(px / s - 1, py / s - 1), x, y)
            frame = max(0.0, o - i)
            alpha = frame * line[3] + i * fill[3]
            if alpha <= 0:
                return (0, 0, 0, 0)
            rgb = tuple((frame * line[3] * lc + i * fill[3] * fc) / alpha for lc, fc in zip(line[:3], fill[:3]))
            return rgb + (min(255, alpha),)

        return pixel

    return make


def mark(colour, glyph):
    """A disc of the network's colour with a white glyph, at the right end of a clear strip."""

    def make(s):
        def pixel(x, y):
            disc = coverage(lambda px, py: (px / s - 67) ** 2 + (py / s - 13) ** 2 <= 12.5 ** 2, x, y)
            g = coverage(lambda px, py: glyph(px / s - 67, py / s - 13), x, y)
            c = tuple(round(v + (255 - v) * g) for v in colour)
            return c + (255 * disc,)

        return pixel

    return make


def chat_glyph(x, y):
    """Two speech bubbles."""
    big = ((x + 2) / 7.5) ** 2 + ((y + 1.5) / 6) ** 2 <= 1
    small = ((x - 4) / 6) ** 2 + ((y - 3.5) / 5) ** 2 <= 1
    edge = ((x - 4) / 7) ** 2 + ((y - 3.5) / 6) ** 2 <= 1
    return (big and not edge) or small


def aperture_glyph(x, y):
    """A ring cut into six blades."""
    r = math.hypot(x, y)
    if not 3 <= r <= 8.5:
        return False
    angle = math.atan2(y, x) % (math.pi / 3)
    return angle < math.pi / 3 - 0.25


def eye_glyph(x, y):
    """An eye-like ellipse with a dark pupil."""
    white = (x / 8.5) ** 2 + (y / 5.5) ** 2 <= 1
    pupil = x ** 2 + y ** 2 <= 7
    return white and not pupil


def main():
    write_scaled(ROOT, "post_alpha", 16, 71, shade)
    write_scaled(ROOT, "post_addFlag", 87, 26, outlined(87, 26, 13, (205, 205, 205, 255), (245, 245, 245, 255)))
    for i, colour in enumerate(CHIP_COLOURS):
        write_scaled(ROOT, "post_flag_%d" % i, 30, 22, outlined(30, 22, 11, colour + (255,), colour + (31,)))
    for name, colour, glyph in (("weixin", WECHAT, chat_glyph), ("friends", MOMENTS, aperture_glyph),
                                ("weibo", WEIBO, eye_glyph)):
        write_scaled(ROOT, "synchronous_%s_selected" % name, 80, 26, mark(colour, glyph))
        write_scaled(ROOT, "synchronous_%s_unselected" % name, 80, 26, mark(OFF, glyph))


if __name__ == "__main__":
    main()
