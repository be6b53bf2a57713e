#!/usr/bin/env python3
"""Draws the artwork of the tutorials: the play button laid over a video's still in the article, over
the recommended video tutorial and over a video row's cover in the tutorial list (and the Find tab's
channel card).

Writes, below resources/images/ (@2x and @3x, as the screen-scale rule reads them):
  3tagDetailVideo 47 x 47: a dark translucent disc, a white ring and a white triangle pointing right.
The tutorial page's other pictures are shared with the post page and drawn by post.py (the follow
button, the separator, the bar's icons) and feed.py (the avatar placeholder, the like and comment
marks of a row); the linked-goods strip has no picture of its own: its thumbnail comes from the
service and its box is drawn by the renderer.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/tutorial.py [resources-folder]
"""
from png import coverage, resources_root, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
SHADE = (0, 0, 0)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d1, d2, d3 = side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))

    return inside


def layered(layers):
    """Paints (colour, opacity, inside) layers in order, each over the ones before (straight alpha)."""

    def make(s):
        def pixel(x, y):
            r0, g0, b0, a0 = 0.0, 0.0, 0.0, 0.0
            for colour, opacity, inside in layers:
                a = opacity * coverage(lambda px, py: inside(px / s, py / s), x, y)
                if a <= 0:
                    continue
                na = a + a0 * (1 - a)
                r0, g0, b0 = [(c * a + c0 * a0 * (1 - a)) / na for c, c0 in zip(colour, (r0, g0, b0))]
                a0 = na
            return (r0, g0, b0, 255 * a0)

        return pixel

    return make


def play_button():
    c = 23.5
    return layered([
        (SHADE, 0.45, disc(c, c, 22.5)),
        (WHITE, 1.0, ring(c, c, 22.5, 2)),
        # The triangle's centre of mass sits on the disc's centre.
        (WHITE, 1.0, triangle(18.5, 14, 18.5, 33, 33.5, c)),
    ])


if __name__ == "__main__":
    write_scaled(ROOT, "3tagDetailVideo", 47, 47, play_button())
