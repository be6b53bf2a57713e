#!/usr/bin/env python3
"""Draws the artwork of the post pager and the post page: the action bar's icons, the heart that
pops on a like, the follow button, the tag chips' backgrounds, the price and shop marks, the thin
separator, the likers strip's ellipsis, the role badges of the user rows, the menu button with its
two row icons and the QQ-zone entry of the share sheet.

Writes, below resources/images/ (@2x, and @3x where the screen-scale rule asks for it):
  3tagDetailLike / 3tagDetailLikeHit / 3tagDetailComment / 3tagDetailCollect / 3tagDetailCollectHit /
  3tagDetailShare 21 x 21 (the bar fits them into its 21 x 35 icon frames), likehongxinpop 75 x 75,
  3tagDetailFellowNormal / 3tagDetailFellowHit / 3tagDetailFellowed 68 x 28,
  3tagTagBack and 3tagTagBack1..3 40 x 20, 3tagGroupMoney 9 x 12, 3tagDetailStore 12 x 12,
  3tagbaseLine 32 x 1 (also by its plain name), Detail_shenglve 22 x 4, 3tagNailer / 3tagShopKeeper 16 x 16,
  3tag_diangray 22 x 22, dele / report 18 x 18, qqSpaceIcon 50 x 50.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/post.py [resources-folder]
"""
import math
import os

from png import coverage, resources_root, write_png, write_scaled

ROOT = resources_root()
PINK = (255, 71, 112)
GREY = (153, 153, 153)
DARK = (102, 102, 102)
LINE = (233, 233, 233)
WHITE = (255, 255, 255)
CHIPS = [(255, 71, 112), (255, 148, 0), (83, 164, 60)]


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def outline(x0, y0, x1, y1, r, width):
    outer = rounded(x0, y0, x1, y1, r)
    inner = rounded(x0 + width, y0 + width, x1 - width, y1 - width, max(r - width, 0))
    return lambda x, y: outer(x, y) and not inner(x, y)


def segment(ax, ay, bx, by, half):
    """A stroke of half-width `half` from (ax, ay) to (bx, by)."""

    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half

    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    return inside


def heart(cx, cy, size):
    """A heart whose width is `size`, centred on (cx, cy)."""
    r = size / 4
    top = cy - size * 0.15

    def inside(x, y):
        if disc(cx - r, top, r)(x, y) or disc(cx + r, top, r)(x, y):
            return True
        bottom = cy + size * 0.42
        return top <= y <= bottom and abs(x - cx) <= (bottom - y) * (2 * r) / (bottom - top)

    return inside


def star(cx, cy, outer, inner):
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(points)


def either(*insides):
    return lambda x, y: any(f(x, y) for f in insides)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def layered(layers):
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


def person_plus(colour, x0):
    """A small person with a plus beside it, starting at x0, for a 28-point-high button."""
    return [(colour, disc(x0 + 6, 10, 3.2)),
            (colour, minus(disc(x0 + 6, 21, 6.5), lambda x, y: y > 19)),
            (colour, segment(x0 + 15, 14, x0 + 23, 14, 1.1)),
            (colour, segment(x0 + 19, 10, x0 + 19, 18, 1.1))]


def bar_icons():
    write_scaled(ROOT, "3tagDetailLike", 21, 21, layered([(GREY, minus(heart(10.5, 10.5, 19), heart(10.5, 10.8, 15.5)))]))
    write_scaled(ROOT, "3tagDetailLikeHit", 21, 21, layered([(PINK, heart(10.5, 10.5, 19))]))
    bubble = outline(1.5, 2.5, 19.5, 15.5, 3, 1.5)
    write_scaled(ROOT, "3tagDetailComment", 21, 21,
                 layered([(GREY, either(bubble, minus(polygon([(5, 15), (10, 15), (5, 19.5)]),
                                                      rounded(3, 4, 18, 14, 2)))),
                          (GREY, disc(6.5, 9, 1.2)), (GREY, disc(10.5, 9, 1.2)), (GREY, disc(14.5, 9, 1.2))]))
    write_scaled(ROOT, "3tagDetailCollect", 21, 21, layered([(GREY, minus(star(10.5, 11, 10, 4.2), star(10.5, 11.3, 7.6, 3.0)))]))
    write_scaled(ROOT, "3tagDetailCollectHit", 21, 21, layered([(PINK, star(10.5, 11, 10, 4.2))]))
    box = either(segment(3, 9, 3, 19, 0.8), segment(3, 19, 18, 19, 0.8), segment(18, 19, 18, 9, 0.8))
    arrow = either(segment(10.5, 2, 10.5, 14, 0.8), segment(10.5, 2, 6.5, 6, 0.8), segment(10.5, 2, 14.5, 6, 0.8))
    write_scaled(ROOT, "3tagDetailShare", 21, 21, layered([(GREY, either(box, arrow))]))
    write_png(os.path.join(ROOT, "images", "likehongxinpop@2x.png"), 150, 150,
              layered([(PINK, heart(37.5, 38, 70)), (WHITE, disc(24, 24, 5))])(2))


def follow_buttons():
    pill = rounded(0.5, 0.5, 67.5, 27.5, 13.5)
    write_scaled(ROOT, "3tagDetailFellowNormal", 68, 28,
                 layered([(PINK, outline(0.5, 0.5, 67.5, 27.5, 13.5, 1)), *person_plus(PINK, 22)]))
    write_scaled(ROOT, "3tagDetailFellowHit", 68, 28, layered([(PINK, pill), *person_plus(WHITE, 22)]))
    tick = either(segment(24, 14.5, 30, 20, 1.2), segment(30, 20, 44, 8, 1.2))
    write_scaled(ROOT, "3tagDetailFellowed", 68, 28,
                 layered([(GREY, outline(0.5, 0.5, 67.5, 27.5, 13.5, 1)), (GREY, tick)]))


def tag_chips():
    def chip(colour):
        fill = tuple(255 - (255 - c) * 0.1 for c in colour)
        return layered([(fill, rounded(0.5, 0.5, 39.5, 19.5, 9.5)), (colour, outline(0.5, 0.5, 39.5, 19.5, 9.5, 0.8))])

    for i, colour in enumerate(CHIPS):
        write_scaled(ROOT, "3tagTagBack%d" % (i + 1), 40, 20, chip(colour), (2,))
    write_scaled(ROOT, "3tagTagBack", 40, 20, chip(GREY), (2,))


def marks():
    yen = either(segment(1.5, 1, 4.5, 5.5, 0.8), segment(7.5, 1, 4.5, 5.5, 0.8), segment(4.5, 5.5, 4.5, 11.5, 0.8),
                 segment(1.5, 6.5, 7.5, 6.5, 0.7), segment(1.5, 9, 7.5, 9, 0.7))
    write_scaled(ROOT, "3tagGroupMoney", 9, 12, layered([(PINK, yen)]), (2,))
    shop = either(polygon([(0.5, 5), (2, 1), (10, 1), (11.5, 5)]),
                  minus(rounded(1.5, 5, 10.5, 11.5, 0.5), rounded(4.5, 7.5, 7.5, 11.6, 0.3)))
    write_scaled(ROOT, "3tagDetailStore", 12, 12, layered([(PINK, shop)]), (2,))
    line = layered([(LINE, lambda x, y: True)])
    write_scaled(ROOT, "3tagbaseLine", 32, 1, line, (2,))
    write_png(os.path.join(ROOT, "images", "3tagbaseLine.png"), 32, 1, line(1))
    write_scaled(ROOT, "Detail_shenglve", 22, 4,
                 layered([(GREY, disc(3, 2, 2)), (GREY, disc(11, 2, 2)), (GREY, disc(19, 2, 2))]), (2,))
    nail = polygon([(5, 12.5), (5, 7), (6, 4.5), (8, 3.5), (10, 4.5), (11, 7), (11, 12.5)])
    write_scaled(ROOT, "3tagNailer", 16, 16, layered([(PINK, disc(8, 8, 8)), (WHITE, nail)]), (2,))
    roof = polygon([(3, 7), (4.5, 3.5), (11.5, 3.5), (13, 7)])
    walls = minus(rounded(4, 7, 12, 12.5, 0.3), rounded(6.8, 9, 9.2, 12.6, 0.2))
    write_scaled(ROOT, "3tagShopKeeper", 16, 16, layered([((255, 148, 0), disc(8, 8, 8)), (WHITE, either(roof, walls))]), (2,))


def menu():
    write_scaled(ROOT, "3tag_diangray", 22, 22,
                 layered([(GREY, disc(4.5, 11, 2)), (GREY, disc(11, 11, 2)), (GREY, disc(17.5, 11, 2))]), (2,))
    can = either(segment(3, 4.5, 15, 4.5, 0.8), segment(7, 2.5, 11, 2.5, 0.8),
                 minus(polygon([(4, 5.5), (14, 5.5), (13, 16.5), (5, 16.5)]), polygon([(5.6, 6.5), (12.4, 6.5), (11.6, 15), (6.4, 15)])),
                 segment(7.5, 8, 7.7, 13.5, 0.5), segment(10.5, 8, 10.3, 13.5, 0.5))
    write_scaled(ROOT, "dele", 18, 18, layered([(DARK, can)]), (2,))
    sign = polygon([(9, 1.5), (17, 16), (1, 16)])
    write_scaled(ROOT, "report", 18, 18,
                 layered([(DARK, sign), (WHITE, segment(9, 6.5, 9, 11, 0.9)), (WHITE, disc(9, 13.5, 1))]), (2,))


def share_entry():
    write_scaled(ROOT, "qqSpaceIcon", 50, 50,
                 layered([((255, 196, 0), disc(25, 25, 25)), (WHITE, star(25, 26.5, 17, 7.5))]))


def main():
    bar_icons()
    follow_buttons()
    tag_chips()
    marks()
    menu()
    share_entry()


if __name__ == "__main__":
    main()
