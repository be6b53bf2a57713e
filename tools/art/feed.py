#!/usr/bin/env python3
"""Draws the artwork of the picture feeds: the card marks, the selection marks, the placeholders of
avatars and of the Find tab's tiles, its icons, the topic tile's frame and hot mark and the search
field's magnifier (the channel card's play mark is the tutorials' play button, drawn by tutorial.py).

Writes, below resources/images/ (@2x, and @3x where the screen-scale rule asks for it):
  3tagCustomLike 12 x 11, 3tag_comment 11 x 12, baseBask 28 x 22, collected / un_collected 8 x 8,
  3tagSelectedShowNormal / 3tagSelectedShowHit 28 x 28 (the first also by its plain name), 3tagBaseHeader 40 x 40, 3tag_shop_default 34 x 34,
  3-1tag_findIcon 25 x 25, 3-1tagTopicIcon / 3-1tagFashionIcon 14 x 14, topic_hot 33 x 33,
  3-1tag_findTopicBack 111 x 131, 3tag_search 14 x 14,
  the six channel placeholders (176 x 89) and the six topic placeholders (65 x 65).
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/feed.py [resources-folder]
"""
import math
import os

from png import coverage, resources_root, write_png, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
GREY = (153, 153, 153)
LINE = (233, 233, 233)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shape(colour, *insides):
    """A picture of one colour wherever any of the shapes covers the pixel."""

    def make(s):
        def pixel(x, y):
            a = coverage(lambda px, py: any(f(px / s, py / s) for f in insides), x, y)
            return colour + (255 * a,)

        return pixel

    return make


def heart(w, h):
    r = w / 4
    top = h * 0.35

    def inside(x, y):
        if disc(w / 4, top, r)(x, y) or disc(3 * w / 4, top, r)(x, y):
            return True
        # the point: below the circles' centres, inside the lines to the bottom middle
        return top <= y <= h - 0.5 and abs(x - w / 2) <= (h - 0.5 - y) * (w / 2) / (h - 0.5 - top)

    return inside


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d1, d2, d3 = side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))

    return inside


def layered(w, h, layers):
    """Paints (colour, inside) layers in order, each over the ones before."""

    def make(s):
        def pixel(x, y):
            out = (0, 0, 0, 0)
            for colour, inside in layers:
                a = coverage(lambda px, py: inside(px / s, py / s), x, y)
                if a > 0:
                    r0, g0, b0, a0 = out
                    a0 /= 255
                    na = a + a0 * (1 - a)
                    mix = [(c * a + c0 * a0 * (1 - a)) / na for c, c0 in zip(colour, (r0, g0, b0))]
                    out = (mix[0], mix[1], mix[2], 255 * na)
            return out

        return pixel

    return make


def gradient(w, h, top, bottom):
    def make(s):
        def pixel(x, y):
            t = y / (h * s)
            return tuple(a + (b - a) * t for a, b in zip(top, bottom)) + (255,)

        return pixel

    return make


def main():
    write_scaled(ROOT, "3tagCustomLike", 12, 11, shape(PINK, heart(12, 11)))
    bubble = rounded(0.5, 0.5, 10.5, 9, 2)
    write_scaled(ROOT, "3tag_comment", 11, 12, shape(GREY, lambda x, y: bubble(x, y) and not rounded(1.5, 1.5, 9.5, 8, 1.5)(x, y),
                                                     triangle(3, 8.5, 6, 8.5, 3, 11.5)))
    write_scaled(ROOT, "baseBask", 28, 22, layered(28, 22, [(PINK, rounded(0, 0, 28, 22, 3)),
                                                            ((255, 255, 255), rounded(7, 9, 21, 13, 1))]), (2,))
    write_scaled(ROOT, "collected", 8, 8, shape(PINK, heart(8, 8)), (2,))
    write_scaled(ROOT, "un_collected", 8, 8, shape(GREY, heart(8, 8)), (2,))
    write_scaled(ROOT, "3tagSelectedShowNormal", 28, 28,
                 layered(28, 28, [((0, 0, 0), disc(14, 14, 13.5)), ((255, 255, 255), ring(14, 14, 13.5, 1.5))]), (2,))
    write_scaled(ROOT, "3tagSelectedShowHit", 28, 28,
                 layered(28, 28, [(PINK, disc(14, 14, 13.5)), ((255, 255, 255), ring(14, 14, 13.5, 1.5)),
                                  ((255, 255, 255), lambda x, y: abs((y - 18) + (x - 12)) < 1.3 and 8 <= x <= 12
                                   or abs((y - 18) - (x - 12) * 1.4) < 1.6 and 12 <= x <= 20)]), (2,))
    # The selection mode's first mark is read by its plain name as well.
    normal = layered(28, 28, [((0, 0, 0), disc(14, 14, 13.5)), ((255, 255, 255), ring(14, 14, 13.5, 1.5))])
    write_png(os.path.join(ROOT, "images", "3tagSelectedShowNormal.png"), 28, 28, normal(1))
    head = [((221, 221, 221), disc(20, 20, 20)), ((255, 255, 255), disc(20, 15, 7)),
            ((255, 255, 255), lambda x, y: (x - 20) ** 2 / 144 + (y - 34) ** 2 / 100 <= 1)]
    write_scaled(ROOT, "3tagBaseHeader", 40, 40, layered(40, 40, head), (2,))
    write_scaled(ROOT, "3tag_shop_default", 34, 34,
                 layered(34, 34, [((255, 196, 208), disc(17, 17, 17)), (PINK, rounded(9, 13, 25, 25, 1)),
                                  (PINK, triangle(7, 14, 27, 14, 17, 7))]))
    write_scaled(ROOT, "3-1tag_findIcon", 25, 25,
                 layered(25, 25, [(PINK, disc(12.5, 12.5, 12.5)), ((255, 255, 255), ring(12.5, 12.5, 7, 2)),
                                  ((255, 255, 255), disc(12.5, 12.5, 2))]))
    write_scaled(ROOT, "3-1tagTopicIcon", 14, 14, shape(PINK, rounded(0, 0, 14, 14, 3)))
    write_scaled(ROOT, "3-1tagFashionIcon", 14, 14, shape((255, 160, 60), disc(7, 7, 7)))
    write_scaled(ROOT, "topic_hot", 33, 33, layered(33, 33, [((229, 2, 2), triangle(0, 0, 33, 0, 0, 33)),
                                                             ((255, 255, 255), disc(8, 8, 3))]))
    write_scaled(ROOT, "3-1tag_findTopicBack", 111, 131,
                 layered(111, 131, [(LINE, rounded(0, 0, 111, 131, 3)),
                                    ((255, 255, 255), rounded(1, 1, 110, 130, 2.5))]), (2,))
    write_scaled(ROOT, "3tag_search", 14, 14, shape(GREY, ring(6, 6, 5.5, 1.5),
                                                    lambda x, y: abs((x - 11) - (y - 11)) < 1.2 and 9 <= x <= 13.5))
    channels = ["3-1tag_fashion", "3-1tag_nailCourse", "3-1tag_starNailer", "3-1tag_goodShop",
                "3-1tag_wonderfulActivity", "3-1tag_nailBaby"]
    topics = ["3-1tag_job", "3-1tag_used", "3-1tag_nailTech", "3-1tag_shopRun", "3-1tag_productMessage",
              "3-1tag_exchange"]
    tones = [((255, 214, 224), (255, 150, 175)), ((214, 232, 255), (150, 190, 255)), ((255, 236, 204), (255, 196, 120)),
             ((214, 245, 230), (140, 210, 175)), ((236, 220, 255), (190, 160, 240)), ((255, 224, 214), (250, 160, 140))]
    for name, (top, bottom) in zip(channels, tones):
        write_png(os.path.join(ROOT, "images", name + "@2x.png"), 176 * 2, 89 * 2, gradient(176, 89, top, bottom)(2))
    for name, (top, bottom) in zip(topics, tones):
        write_png(os.path.join(ROOT, "images", name + "@2x.png"), 65 * 2, 65 * 2, gradient(65, 65, top, bottom)(2))


if __name__ == "__main__":
    main()
