#!/usr/bin/env python3
"""Draws the artwork of the common controls.

Writes, below resources/images/:
  networktype@2x           60 x 60 pt  the floating environment button (a globe)
  3tag_shre_bg@2x          60 x 70 pt  dark bubble of the pop-up menu, arrow at the top right
                                       (stretchable: caps top 50, left 10, bottom 10, right 40)
  order_cycle_normal@2x     7 x 7 pt   page dot of the banner
  order_cycle_select@2x     7 x 7 pt   current page dot of the banner
  3tagMeRightArrow         20 x 20 pt  grey chevron of a form row (@2x, @3x)
  3tagStar                  6 x 6 pt   red required-field star of a form row (@2x, @3x)
  balance_help_4@2x, _5@2x, _6@2x, _6+@3x   help overlay of the balance, one per screen size
  scan_help_4@2x, _5@2x, _6@2x, _6+@3x      help overlay of scanning, one per screen size
                                            (the Me page dimmed but for the entry, with its words)
Only the standard library is used (PNG through zlib), and pango-view for the overlays' words.
Run: python3 tools/art/controls.py [resources-folder]
"""
import math
import os

from png import coverage, resources_root, text_mask, write_png

ROOT = resources_root()
PINK = (255, 71, 112)


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def globe(s):
    side = 60 * s

    def pixel(x, y):
        u, v = (x + 0.5) / side - 0.5, (y + 0.5) / side - 0.5
        r = math.hypot(u, v)
        if r > 0.36:
            return (0, 0, 0, 0)
        ring = r > 0.33 or abs(u) < 0.012 or abs(v) < 0.012 or abs(math.hypot(u / 0.45, v) - 0.33) < 0.012
        return (255, 255, 255, 255) if ring else (*PINK, 255)
    return pixel


def bubble(s):
    w, h = 60 * s, 70 * s
    body = rounded(0, 9 * s, w, h, 4 * s)

    def arrow(x, y):
        tip = w - 22 * s
        return y <= 9 * s and abs(x - tip) <= (y / (9 * s)) * 8 * s

    def inside(x, y):
        return body(x, y) or arrow(x, y)
    return lambda x, y: (0, 0, 0, 215 * coverage(inside, x, y))


def dot(s, rgb, alpha):
    side = 7 * s

    def inside(x, y):
        return (x - side / 2) ** 2 + (y - side / 2) ** 2 <= (side / 2 - 0.5) ** 2
    return lambda x, y: (*rgb, alpha * coverage(inside, x, y))


def chevron(s):
    side = 20 * s

    def inside(x, y):
        u, v = x / side, y / side
        return 0.35 <= u <= 0.65 and abs((v - 0.5) - (u - 0.35) * 0) < 0.3 and abs(abs(v - 0.5) - (0.65 - u)) < 0.06
    return lambda x, y: (187, 187, 187, 255 * coverage(inside, x, y))


def star(s):
    side = 6 * s

    def inside(x, y):
        u, v = x / side - 0.5, 0.5 - y / side
        a = math.atan2(v, u)
        r = math.hypot(u, v)
        k = math.cos(math.pi / 5) / math.cos((a - math.pi / 2) % (2 * math.pi / 5) - math.pi / 5)
        return r <= 0.5 * (0.5 + 0.5 * (k - 0.8) / 0.2 if k > 0.8 else 0.5) * 1.0
    return lambda x, y: (*PINK, 255 * coverage(inside, x, y))


# What each help overlay explains, where that entry sits on the Me page (points; its header is
# 237 high, the balance row lies under it, the scan button at the bar's right) and its words.
HELP = {
    "balance": ("我的余额", ["充值卡充值、退款都会存入余额，", "付款时可以直接用余额支付"]),
    "scan": ("扫一扫", ["扫好友的二维码名片加关注，", "扫店铺的支付码直接付款"]),
}


def help_picture(w, h, scale, kind):
    """The screen dimmed but for the entry the overlay explains, ringed in pink, and a white card
    with its name and what it does, joined to the entry by a pink pointer."""
    s = scale
    W = w / s
    title, lines = HELP[kind]
    if kind == "balance":
        spot = rounded(6 * s, 249 * s, (W - 6) * s, 291 * s, 8 * s)
        ring = rounded(3 * s, 246 * s, (W - 3) * s, 294 * s, 11 * s)
        tip_x, tip_y, card_y = 0.5 * W, 294, 330
    else:
        cx, cy = (W - 25) * s, 42 * s
        spot = lambda x, y: math.hypot(x - cx, y - cy) <= 22 * s
        ring = lambda x, y: math.hypot(x - cx, y - cy) <= 25 * s
        tip_x, tip_y, card_y = W - 25, 67, 110
    card_h = 40 + 24 * len(lines) + 34
    card = rounded(28 * s, card_y * s, (W - 28) * s, (card_y + card_h) * s, 10 * s)
    words = [(text_mask(title, 17, s), W / 2, card_y + 26, PINK)]
    words += [(text_mask(t, 13, s), W / 2, card_y + 56 + 24 * k, (102, 102, 102)) for k, t in enumerate(lines)]
    words.append((text_mask("点击任意处关闭", 11, s), W / 2, card_y + card_h - 18, (170, 170, 170)))
    # The pointer: from the card's top edge up to the ring, with a head at the ring.
    foot_x = min(max(tip_x, 40), W - 40)

    def pointer(x, y):
        u, v = x / s, y / s
        if not (tip_y <= v <= card_y):
            return False
        t = (v - tip_y) / max(card_y - tip_y, 1)
        mid = tip_x + (foot_x - tip_x) * t
        head = v - tip_y < 10 and abs(u - mid) <= (v - tip_y) * 0.6
        return abs(u - mid) <= 1.2 or head

    def pixel(x, y):
        if card(x, y):
            out = (255, 255, 255)
            for mask, tx, ty, colour in words:
                c = mask(x - tx * s, y - ty * s)
                if c > 0:
                    out = tuple(colour[i] * c + out[i] * (1 - c) for i in range(3))
            return (*out, 255)
        if spot(x, y):
            return (0, 0, 0, 0)
        if ring(x, y) or coverage(pointer, x, y, 2) > 0.5:
            return (*PINK, 255)
        return (0, 0, 0, 170)
    return pixel


SCREENS = [("_4@2x", 640, 960, 2), ("_5@2x", 640, 1136, 2), ("_6@2x", 750, 1334, 2), ("_6+@3x", 1242, 2208, 3)]


def out(name):
    return os.path.join(ROOT, "images", name + ".png")


if __name__ == "__main__":
    write_png(out("networktype@2x"), 120, 120, globe(2))
    write_png(out("3tag_shre_bg@2x"), 120, 140, bubble(2))
    write_png(out("order_cycle_normal@2x"), 14, 14, dot(2, (255, 255, 255), 200))
    write_png(out("order_cycle_select@2x"), 14, 14, dot(2, PINK, 255))
    for s in (2, 3):
        write_png(out("3tagMeRightArrow@%dx" % s), 20 * s, 20 * s, chevron(s))
        write_png(out("3tagStar@%dx" % s), 6 * s, 6 * s, star(s))
    for kind in ("balance", "scan"):
        for suffix, w, h, s in SCREENS:
            write_png(out("%s_help%s" % (kind, suffix)), w, h, help_picture(w, h, s, kind))
