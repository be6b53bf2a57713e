#!/usr/bin/env python3
"""Writes the development service's sample data: seed/seed.json and the pictures in seed/pictures/.

Post pictures are the try-on's results on the CC0 hand photographs (each design drawn on each
hand by the built `lacquer-tryon`); the banners are fingertips with lacquered nails, the shops'
pictures and environment photos corners of a salon with shelves of lacquer, the avatars portraits
in tops of the designs, and channels, topic icons and the start advertisement patterns, painted
with the nail designs of tools/art. Times are ages in seconds before the service's first start, so
that relative times read fresh whenever it starts.
Only the standard library is used.

Run: python3 tools/devservice/make_seed.py --tryon build/release/tools/lacquer-tryon \
         --hands ../shared/fixtures/hands
"""
import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))
import nails  # noqa: E402  (the design painters)
from png import text_mask, write_png  # noqa: E402

SEED = os.path.join(HERE, "seed")
PICTURES = os.path.join(SEED, "pictures")
# Photographs of the back of a hand (CC0, kind "dorsal" in the manifest of the hands folder); only
# those on which the try-on paints the design are kept. hand-018 and hand-022 are left out: a
# phone's watermark is stamped over them.
HANDS = ["hand-002.jpg", "hand-004.jpg", "hand-006.jpg", "hand-008.jpg", "hand-010.jpg", "hand-012.jpg",
         "hand-014.jpg", "hand-016.jpg", "hand-020.jpg"]
# Post pictures larger than this are left out, to keep the sample data small.
LARGEST_PHOTO_BYTES = 128 * 1024
DAY = 86400
# The catalogue's tags that describe each design (by its key); a post of the design carries one of
# them and one of the scenes.
DESIGN_TAGS = {"sakura": ["粉色", "纯色"], "lilac": ["紫色", "渐变"], "french": ["法式", "裸色"],
               "dots": ["波点", "蓝色"], "stripes": ["条纹", "红色"]}
SCENES = ["日常", "约会", "婚礼", "职场"]
# Designs whose pattern repeats by itself; the others are mirrored from tile to tile, so that no
# picture painted with them shows a seam.
PERIODIC = {"sakura", "dots", "stripes"}

NICKS = ["小甲酱", "糖果指尖", "晴天美甲", "莓莓", "指尖小确幸", "阿狸的甲", "橘子汽水", "樱桃小丸子", "薄荷绿",
         "月光宝盒", "奶茶不加糖", "兔兔美甲师", "海盐芝士", "小鹿斑比", "星空紫", "焦糖玛奇朵", "栀子花开",
         "蜜桃乌龙", "一颗柠檬", "喵小姐"]
SIGNATURES = ["每天换一款美甲", "爱生活爱美甲", "手残党的自救", "指尖上的艺术", "", "只做简约款",
              "周末去做指甲", "收集一切好看的颜色"]
CITIES = ["上海", "北京", "杭州", "广州", "成都", "南京"]
TEXTS = ["今天做了{d}，特别显白", "{d}配夏天刚刚好", "第一次尝试{d}，姐妹们觉得怎么样？", "{d}真的百看不厌",
         "周末的{d}，心情都变好了", "店里新出的{d}，推荐给大家", "自己在家做的{d}，手残党也能学会",
         "{d}和新裙子很配", "闺蜜说这款{d}很温柔", "上班族也能做的{d}"]
COMMENTS = ["好好看！", "求店铺地址", "这个颜色太美了", "显手白吗？", "同款已做", "收藏了", "手好漂亮",
            "想要同款", "这个多少钱呀", "下周就去做"]
REPLIES = ["谢谢喜欢～", "在徐汇那家店做的", "超级显白！", "大概一百多", "一起美美哒"]


def tile_coordinates(key, x, y, w, h):
    """The nail coordinates (u across, -1..1; v along, 0..1) of a pattern of tiles w x h at pixel
    (x, y): the tiles repeat a periodic design as it runs on, and mirror the others."""
    u = x / (w / 2.0) - 1
    if key in PERIODIC:  # one scale across and along, so that dots stay round
        return u, y / (w / 2.0) * nails.NAIL_W / nails.NAIL_LEN / 2
    v = y / float(h)
    def mirror(t):  # 0..1..0, period 2
        t %= 2.0
        return t if t <= 1 else 2 - t
    return mirror((u + 1) / 2) * 2 - 1, mirror(v)


def painted(path, w, h, design, tint=0.0, tiles=2):
    """A pattern picture: the design painted in tiles by tiles, lightened by tint."""
    key, painter = design

    def pixel(x, y):
        u, v = tile_coordinates(key, x, y, w / float(tiles), h / float(tiles))
        return nails.mix(painter(u, v, 1), (255, 255, 255), tint) + (255,)
    write_png(path, w, h, pixel)


# The fingers of a banner's hand: each one's centre across the picture and its tip's height, as
# shares of the picture, and its width as a share of the height (little finger to thumb, the thumb
# lower and apart).
BANNER_FINGERS = [(0.45, 0.34, 0.19), (0.58, 0.16, 0.22), (0.71, 0.10, 0.23), (0.84, 0.18, 0.22), (0.97, 0.52, 0.25)]
# A strip's hand, to the right of its words: the fingers closer together, as the strip is low.
STRIP_FINGERS = [(0.62, 0.30, 0.34), (0.69, 0.12, 0.40), (0.76, 0.06, 0.42), (0.83, 0.14, 0.40), (0.92, 0.50, 0.46)]
# The start advertisement's hand: four fingers held up in the lower half of the tall picture.
AD_FINGERS = [(0.2, 0.50, 0.1), (0.4, 0.42, 0.105), (0.6, 0.40, 0.105), (0.8, 0.46, 0.1)]
# An icon's hand: four fingers held together across the square, no thumb.
ICON_FINGERS = [(0.2, 0.30, 0.19), (0.4, 0.14, 0.2), (0.6, 0.10, 0.2), (0.8, 0.20, 0.19)]
# The pixel sizes of the pictures as the screens show them (at twice their points): a topic's icon
# on the Find tab (65 points square), a channel's tile there ((375 - 24) / 2 x 89), and the goods
# list's promotion banner (the 640 x 100 picture the list asks for).
TOPIC_SIDE = 130
CHANNEL_SIZE = (352, 178)
PROMOTION_SIZE = (640, 100)
# The start advertisement covers the phone's screen (375 x 667 points).
START_AD_SIZE = (375, 667)


def fingertips(w, h, design, accent=None, fingers=BANNER_FINGERS, fade=0.6):
    """The pixels of a picture of the fingertips of a hand held up, their nails lacquered in the
    design (the fourth finger's in the accent design, when there is one), on a soft wash of the
    design's own colour, lighter towards the left by `fade`."""
    _, painter = design
    wash = nails.mix(painter(0.3, 0.5, 1), (255, 255, 255), 0.75)
    skin, shade = (241, 206, 186), (228, 186, 166)
    laid = []
    for i, (cx, top, width) in enumerate(fingers):
        fw = width * h
        nail_w = 0.74 * fw
        nail_len = 1.25 * nail_w
        own = accent[1] if accent and i == 3 else painter
        laid.append((cx * w, top * h, fw, nails.render_nail(w, h, cx * w, top * h + 0.1 * fw, nail_w, nail_len, own,
                                                            i + 1, True)))

    # A finger's edge is feathered over a few pixels, as a photograph's would be.
    feather = 3.5

    def finger_cover(cx, top, fw, x, y):
        r, cy = fw / 2, top + fw / 2
        px, py = x + 0.5, y + 0.5
        d = abs(px - cx) if py >= cy else math.hypot(px - cx, py - cy)
        return min(1.0, max(0.0, (r - d) / feather + 0.5))

    def pixel(x, y):
        # The wash, lighter towards the left, where a banner's title goes.
        c = nails.mix(wash, (255, 255, 255), fade * (1 - x / float(w)) ** 2)
        for cx, top, fw, nail in laid:
            if abs(x + 0.5 - cx) > fw / 2 + feather:
                continue
            a = finger_cover(cx, top, fw, x, y)
            if a > 0:
                side = min(1.0, abs(x + 0.5 - cx) / (fw / 2))
                c = nails.mix(c, nails.mix(skin, shade, side ** 4), a)
            r, g, b, na = nail(x, y)
            if na > 0:
                c = nails.mix(c, (r, g, b), na / 255.0)
        return tuple(int(round(v)) for v in c) + (255,)
    return pixel


def banner(path, w, h, design, accent):
    """A banner: the fingertips of a hand held up, their nails lacquered in the design (the fourth
    finger's in the accent design), on a soft wash of the design's own colour."""
    write_png(path, w, h, fingertips(w, h, design, accent))


# The words of a picture: a title in the application's pink, a line under it in grey.
TITLE_PINK, LINE_GREY = (255, 71, 112), (102, 102, 102)


def worded(path, w, h, pixel, words):
    """Writes the picture with its words set over it: each (text, size in pixels, bold, centre x,
    centre y, colour), set by pango-view in the CJK face."""
    masks = [(text_mask(text, size, 1, "Noto Sans CJK SC Bold" if bold else "Noto Sans CJK SC"), cx, cy, colour)
             for text, size, bold, cx, cy, colour in words]

    def out(x, y):
        c = pixel(x, y)[:3]
        for mask, cx, cy, colour in masks:
            a = mask(x + 0.5 - cx, y + 0.5 - cy)
            if a > 0:
                c = nails.mix(c, colour, a)
        return tuple(int(round(v)) for v in c) + (255,)
    write_png(path, w, h, out)


# Lacquer colours on a salon's shelves besides the designs' own: coral, nude, teal, gold, plum, black.
SHELF_COLOURS = [(240, 110, 90), (214, 170, 150), (70, 160, 160), (212, 175, 90), (150, 52, 96), (44, 40, 46)]


def box_distance(px, py, cx, cy, hw, hh, r):
    """The signed distance from (px, py) to a box centred at (cx, cy), hw x hh from its centre,
    its corners rounded by r (negative inside)."""
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def salon(path, w, h, design, others, seed, close):
    """A corner of a nail salon: two shelves of lacquer bottles on a wall tinted with the shop's
    design above a white manicure table with a hand cushion. `close` (the shop's own picture)
    brings one large bottle of the design to the front, its glass showing the design."""
    rnd = random.Random(seed)
    _, painter = design
    own = painter(0.3, 0.5, 1)
    wall = nails.mix(own, (255, 255, 255), 0.82)
    palette = [p(0.3, 0.5, 1) for _, p in others] + SHELF_COLOURS
    shapes = []  # (x0, y0, x1, y1, colour(px, py, distance) -> (rgb, alpha))

    def solid(colour, alpha=1.0):
        return lambda px, py, d: (colour, alpha * min(1.0, max(0.0, 0.5 - d)))

    def box(cx, cy, hw, hh, r, paint):
        shapes.append((cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1,
                       lambda px, py: paint(px, py, box_distance(px, py, cx, cy, hw, hh, r))))

    def bottle(cx, bottom, bw, bh, colour, pattern=None, cap_share=0.36):
        """A bottle standing on `bottom`: its glass body, the lacquer's colour (or the pattern, in
        body coordinates -1..1 across and 0..1 down) with a highlight, and a black cap `cap_share`
        of the body's width and as tall as its height allows."""
        hw, hh = bw / 2, bh * 0.58 / 2
        body_cy = bottom - hh
        # A soft shadow on what the bottle stands on.
        box(cx + 0.15 * bw, bottom + 0.02 * bh, hw * 1.05, 0.03 * bh + 1, 0.03 * bh + 1,
            solid((0, 0, 0), 0.18))

        def body(px, py, d):
            c = pattern((px - cx) / hw, (py - (body_cy - hh)) / (2 * hh)) if pattern else colour
            side = min(1.0, abs(px - cx) / hw)
            c = nails.mix(c, (0, 0, 0), 0.28 * side ** 3)
            streak = 1 - nails.smoothstep(0.0, 0.16, abs((px - cx) / hw + 0.5))
            c = nails.mix(c, (255, 255, 255), 0.55 * streak * nails.smoothstep(0.1, 0.3, (py - body_cy + hh) / (2 * hh)))
            return c, min(1.0, max(0.0, 0.5 - d))
        box(cx, body_cy, hw, hh, 0.28 * bw, body)
        neck_h = bh * 0.06
        box(cx, body_cy - hh - neck_h / 2 + 0.5, hw * 0.42, neck_h / 2 + 0.5, 0.5, solid(nails.mix(colour, (0, 0, 0), 0.35)))
        cap_hh = bh * (0.36 if cap_share < 0.4 else 0.3) / 2
        cap_cy = body_cy - hh - neck_h - cap_hh + 0.5

        def cap(px, py, d):
            shine = 1 - nails.smoothstep(0.0, 0.3, abs((px - cx) / (hw * cap_share) + 0.45))
            return nails.mix((38, 34, 40), (150, 146, 152), 0.6 * shine), min(1.0, max(0.0, 0.5 - d))
        box(cx, cap_cy, hw * cap_share, cap_hh, min(0.18 * bw, 0.25 * cap_share * bw), cap)

    # The wall, darker towards the ceiling, and the shelves with their bottles.
    for shelf_y in (0.33 * h, 0.6 * h):
        x = 0.04 * w + rnd.random() * 0.03 * w
        while True:
            bw = (0.045 + 0.02 * rnd.random()) * w
            if x + bw > 0.97 * w:
                break
            bh = bw * (1.9 + 0.5 * rnd.random())
            bottle(x + bw / 2, shelf_y, bw, bh, rnd.choice(palette))
            x += bw + (0.012 + 0.02 * rnd.random()) * w
        board = 0.022 * h
        box(w / 2, shelf_y + board / 2 + 0.5, w, board / 2 + 0.5, 0.0, solid((214, 186, 150)))
        box(w / 2, shelf_y + board + 0.02 * h, w, 0.02 * h, 0.02 * h, solid((0, 0, 0), 0.08))
    # The table, its top and front edge, the cushion and what stands on it.
    top = 0.8 * h
    box(w / 2, top + (h - top) / 2 + 2, w, (h - top) / 2 + 2, 0.0,
        lambda px, py, d: (nails.mix((252, 250, 248), (226, 222, 220), nails.smoothstep(top, h, py)),
                           min(1.0, max(0.0, 0.5 - d))))
    box(w / 2, top + 1, w, 1.2, 0.0, solid((236, 232, 230)))
    cushion = nails.mix(palette[rnd.randrange(len(others))], (255, 255, 255), 0.45)
    box(0.25 * w, top + 0.09 * h, 0.13 * w, 0.045 * h, 0.045 * h, solid(cushion))
    if close:
        bw = 0.24 * w
        bottle(0.62 * w, 0.95 * h, bw, 0.72 * h, own, lambda u, v: painter(u, v, 1), 0.44)
    else:
        bottle(0.7 * w, top + 0.1 * h, 0.06 * w, 0.14 * w, rnd.choice(palette))
        bottle(0.78 * w, top + 0.11 * h, 0.05 * w, 0.11 * w, own)

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        c = nails.mix(wall, nails.mix(wall, (0, 0, 0), 0.12), (1 - py / h) ** 2)
        for x0, y0, x1, y1, paint in shapes:
            if x0 <= px <= x1 and y0 <= py <= y1:
                colour, a = paint(px, py)
                if a > 0:
                    c = nails.mix(c, colour, a)
        return tuple(int(round(v)) for v in c) + (255,)
    write_png(path, w, h, pixel)


def product(path, kind, colour, size=160):
    """A product photo on a light table: a bottle of gel lacquer in `colour` ("gel"), a clear
    bottle of top coat ("top"), a sponge ("sponge") or a fine liner brush ("brush")."""
    s = float(size)
    backdrop = nails.mix(colour, (255, 255, 255), 0.9)
    shapes = []  # (signed distance(px, py), colour(px, py)); the last drawn on top

    def box(cx, cy, hw, hh, r, paint):
        shapes.append((lambda px, py: box_distance(px, py, cx, cy, hw, hh, r), paint))

    def shade(base, cx, hw, strength=0.3):
        def paint(px, py):
            side = min(1.0, abs(px - cx) / hw)
            c = nails.mix(base, (0, 0, 0), strength * side ** 3)
            streak = 1 - nails.smoothstep(0.0, 0.18, abs((px - cx) / hw + 0.45))
            return nails.mix(c, (255, 255, 255), 0.5 * streak)
        return paint

    cx = s / 2
    box(cx + 0.03 * s, 0.86 * s, 0.3 * s, 0.025 * s, 0.025 * s, lambda px, py: nails.mix(backdrop, (0, 0, 0), 0.15))
    if kind in ("gel", "top"):
        glass = colour if kind == "gel" else nails.mix((236, 240, 244), colour, 0.12)
        box(cx, 0.67 * s, 0.2 * s, 0.19 * s, 0.06 * s, shade(glass, cx, 0.2 * s, 0.35 if kind == "gel" else 0.15))
        box(cx, 0.45 * s, 0.07 * s, 0.03 * s, 0.01 * s, lambda px, py: nails.mix(glass, (0, 0, 0), 0.35))
        cap = (38, 34, 40) if kind == "gel" else (226, 226, 230)
        box(cx, 0.28 * s, 0.08 * s, 0.15 * s, 0.03 * s, shade(cap, cx, 0.08 * s, 0.2))
        label = (255, 255, 255) if kind == "gel" else nails.mix(colour, (255, 255, 255), 0.3)
        box(cx, 0.69 * s, 0.11 * s, 0.05 * s, 0.01 * s, lambda px, py: label)
    elif kind == "sponge":
        foam = nails.mix(colour, (255, 255, 255), 0.45)

        def sponge(px, py):
            c = nails.mix(foam, (0, 0, 0), 0.18 * nails.smoothstep(0.55 * s, 0.85 * s, py))
            # Pores: small darker dots in a loose grid.
            gx, gy = (px * 0.09) % 1.0, (py * 0.09 + 0.5 * math.floor(px * 0.09)) % 1.0
            if math.hypot(gx - 0.5, gy - 0.5) < 0.2:
                c = nails.mix(c, (0, 0, 0), 0.1)
            return c
        box(cx, 0.66 * s, 0.32 * s, 0.17 * s, 0.05 * s, sponge)
    else:  # a brush lying slanted: handle, ferrule and a fine tip
        def along(px, py):
            t = ((px - 0.14 * s) + (py - 0.8 * s) * -1) / (s * 1.0)
            return t
        handle = colour

        def brush(px, py):
            t = along(px, py)
            return handle if t < 0.62 else (196, 198, 204) if t < 0.74 else (60, 44, 36)

        def stroke(px, py):
            # Distance to the segment from (0.14, 0.8) to (0.86, 0.2) of the picture, tapering
            # towards the tip.
            ax, ay, bx, by = 0.14 * s, 0.8 * s, 0.86 * s, 0.2 * s
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
            d = math.hypot(px - ax - t * vx, py - ay - t * vy)
            r = 0.035 * s if t < 0.74 else 0.035 * s * max(0.15, (1 - t) / 0.26)
            return d - r
        shapes.append((stroke, brush))

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        c = nails.mix(backdrop, (255, 255, 255), 0.5 * (1 - py / s))
        for distance, paint in shapes:
            a = min(1.0, max(0.0, 0.5 - distance(px, py)))
            if a > 0:
                c = nails.mix(c, paint(px, py), a)
        return tuple(int(round(v)) for v in c) + (255,)
    write_png(path, size, size, pixel)


# The looks of the users' portraits, taken in turn: skin, hair colour and hair style.
SKINS = [(248, 218, 200), (240, 203, 180), (232, 192, 166), (250, 226, 210)]
HAIRS = [(52, 38, 34), (96, 60, 40), (34, 30, 38), (128, 84, 56), (74, 46, 62)]
HAIR_STYLES = ["long", "bob", "bun", "short"]


def ellipse_distance(px, py, cx, cy, rx, ry):
    """About the distance in pixels from (px, py) to the ellipse centred at (cx, cy) with radii
    rx and ry (negative inside)."""
    return (math.hypot((px - cx) / rx, (py - cy) / ry) - 1) * min(rx, ry)


def avatar(path, design, look, size=120):
    """A user's portrait: a girl's head and shoulders (the skin, hair and hair style of `look`) in
    a top of the design, on a wash of the design's colour."""
    key, painter = design
    s = float(size)
    skin, hair = SKINS[look % len(SKINS)], HAIRS[look % len(HAIRS)]
    style = HAIR_STYLES[look % len(HAIR_STYLES)]
    wash = nails.mix(painter(0.3, 0.5, 1), (255, 255, 255), 0.72)
    neck = nails.mix(skin, (150, 90, 80), 0.12)
    blush = nails.mix(skin, (240, 120, 140), 0.35)

    def oval(cx, cy, rx, ry):
        return lambda px, py: ellipse_distance(px, py, cx * s, cy * s, rx * s, ry * s)

    def box(x0, y0, x1, y1, r):
        return lambda px, py: box_distance(px, py, (x0 + x1) / 2 * s, (y0 + y1) / 2 * s, (x1 - x0) / 2 * s,
                                           (y1 - y0) / 2 * s, r * s)

    def flat(colour):
        return lambda px, py: colour

    cap = oval(0.5, 0.425, 0.182, 0.225)
    behind = {"long": [(box(0.28, 0.26, 0.72, 0.80, 0.2), flat(hair))],
              "bob": [(box(0.29, 0.24, 0.71, 0.62, 0.16), flat(hair))],
              "bun": [(oval(0.5, 0.15, 0.1, 0.09), flat(hair))]}.get(style, [])
    layers = behind + [
        (oval(0.5, 1.08, 0.40, 0.34), lambda px, py: painter(*tile_coordinates(key, px, py, 40, 40), 1)),
        (box(0.44, 0.52, 0.56, 0.78, 0.04), flat(neck)),
        (oval(0.5, 0.44, 0.17, 0.205), flat(skin)),
        # The hair over the brow: the top of the head down to a fringe that sweeps to one side.
        (lambda px, py: max(cap(px, py), py - (0.35 - 0.2 * (px / s - 0.5)) * s), flat(hair)),
        (oval(0.435, 0.47, 0.017, 0.022), flat((60, 40, 40))),
        (oval(0.565, 0.47, 0.017, 0.022), flat((60, 40, 40))),
        (oval(0.405, 0.535, 0.035, 0.022), flat(blush)),
        (oval(0.595, 0.535, 0.035, 0.022), flat(blush)),
        (oval(0.5, 0.575, 0.04, 0.016), flat((214, 92, 110))),
    ]

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        c = nails.mix(wash, (255, 255, 255), 0.4 * (1 - py / s))
        for distance, paint in layers:
            a = min(1.0, max(0.0, 0.5 - distance(px, py)))
            if a > 0:
                c = nails.mix(c, paint(px, py), a)
        return tuple(int(round(v)) for v in c) + (255,)
    write_png(path, size, size, pixel)


def vary_first_pictures(posts, tutorials, likes, comments, pictures, pools, followed, reach=5):
    """Chooses each post's first picture (the one its card shows) among its design's pictures, and
    each tutorial's among all, so that in the lists as the service orders them (hot, newest,
    popular and the sample account's follow feed) no two entries within `reach` of each other
    show the same picture, and, as far as the pictures allow, not the same photo in the same
    framing, nor the same photo at all, either. A post's further pictures follow its first round its design's pictures."""
    frame = {p["id"]: (p["file"].split("-", 1)[-1], tuple(p.get("cut") or ()), bool(p.get("mirror")))
             for p in pictures}
    source = {p["id"]: p["file"] for p in pictures}  # the design on the photo
    liked, commented = {}, {}
    for l in likes:
        liked[l[0]] = liked.get(l[0], 0) + 1
    for c in comments:
        commented[c["post"]] = commented.get(c["post"], 0) + 1
    entries = posts + tutorials
    every = sorted({pic for pool in pools.values() for pic in pool})
    orders = [sorted(entries, key=lambda e: (-liked.get(e["id"], 0), e["age"], -e["id"])),
              sorted(entries, key=lambda e: (e["age"], -e["id"])),
              sorted(entries, key=lambda e: (-commented.get(e["id"], 0), -e["id"])),
              sorted([e for e in entries if e["user"] in followed], key=lambda e: (e["age"], -e["id"]))]
    near = {e["id"]: {} for e in entries}  # entry -> the entries within reach in some list -> how near
    for order in orders:
        for i, e in enumerate(order):
            for j in range(max(0, i - reach + 1), min(len(order), i + reach)):
                other = order[j]["id"]
                if other != e["id"]:
                    near[e["id"]][other] = min(near[e["id"]].get(other, reach), abs(i - j))
    chosen, used = {}, {}
    # Chosen in the newest list's order, then chosen again three times with all the others in place.
    for e in orders[1] * 4:
        pool = pools.get(e["id"]) or every
        count = len(e["pictures"])
        if e["id"] in chosen:
            for p in e["pictures"]:
                used[source[p]] -= 1
            del chosen[e["id"]]

        def cost(pic):
            around = [(chosen[o], d) for o, d in near[e["id"]].items() if o in chosen]
            start = pool.index(pic)
            # And the photos of each design shown about equally often.
            spread = max(used.get(source[pool[(start + k) % len(pool)]], 0) for k in range(count))
            return (sum(100 for a, _ in around if a == pic) + sum(50 for a, _ in around if frame[a] == frame[pic]) +
                    sum(12 for a, d in around if d < 4 and frame[a][0] == frame[pic][0]) +
                    sum(2 for a, _ in around if source[a] == source[pic]) + 2 * spread, start)
        pic = min(pool, key=cost)
        chosen[e["id"]] = pic
        start = pool.index(pic)
        e["pictures"] = [pool[(start + k) % len(pool)] for k in range(count)]
        for p in e["pictures"]:
            used[source[p]] = used.get(source[p], 0) + 1


def photo_variants(entry):
    """Other ways of showing a photo of a hand: mirrored, and closer (cut round its nails, with a
    margin, so that every nail stays in the picture, in the photo's own proportions, so that a card
    or a page keeps its height) as it is and mirrored. Each as (id suffix, cut rectangle or None,
    mirrored)."""
    w, h = entry["width"], entry["height"]
    boxes = (entry.get("annotations") or {}).get("nail_boxes") or []
    out = [("m", None, True)]
    if boxes:
        x0 = min(b[0] for b in boxes) - 0.06 * w
        y0 = min(b[1] for b in boxes) - 0.06 * h
        x1 = max(b[0] + b[2] for b in boxes) + 0.06 * w
        y1 = max(b[1] + b[3] for b in boxes) + 0.06 * h
        scale = max((x1 - x0) / w, (y1 - y0) / h, 0.7)
        if scale < 0.92:  # only when it is closer
            cw, ch = int(round(w * scale)), int(round(h * scale))
            cx = min(max(0, int(round((x0 + x1 - cw) / 2))), w - cw)
            cy = min(max(0, int(round((y0 + y1 - ch) / 2))), h - ch)
            cut = (cx, cy, cw, ch)
            out += [("c", cut, False), ("cm", cut, True)]
    return out


def painted_nails(result, entry):
    """How many of the photo's nails (the boxes of its manifest entry) carry a nail the try-on drew."""
    boxes = (entry.get("annotations") or {}).get("nail_boxes") or []
    centres = [n["centre"] for n in result.get("nails", [])]
    count = 0
    for x, y, w, h in boxes:
        mx, my = w * 0.25, h * 0.25
        if any(x - mx <= cx <= x + w + mx and y - my <= cy <= y + h + my for cx, cy in centres):
            count += 1
    return count, len(boxes)


def try_on(tryon, design, hands, out):
    """Runs the try-on of the design on the photos; the result of each photo by its file name."""
    run = subprocess.run([tryon, "--design", design, "--out", out, "--format", "jpg", "--json"] + hands,
                         check=False, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    results = {}
    for line in run.stdout.splitlines():
        if line.startswith("{"):
            r = json.loads(line)
            results[r["file"]] = r
    return results


# The Me page's sample profiles: the sample account owns the first shop, has a balance (in fen)
# and a pay password; a verified technician; a user who can no longer share the invitation reward.
PROFILES = {
    0: {"province": "上海", "district": "黄浦区", "store_id": 1, "balance": 12345, "finance_password": 1},
    1: {"province": "北京", "district": "海淀区", "balance": 5, "can_share": 0},
    9: {"verified": 1},
}


# ---- Shops: the shops' details, environment photos, technicians, goods, group deals, evaluations and
# booked times (the shops section; the eight shops of Shanghai above keep their rows and order).
HANGZHOU_SHOPS = [("西湖指尖美甲", 30.2590, 120.1640, "西湖区北山街20号", "西湖区"),
                  ("武林美甲会所", 30.2740, 120.1630, "下城区武林路88号", "下城区"),
                  ("滨江小美甲", 30.2080, 120.2110, "滨江区江南大道3号", "滨江区"),
                  ("杭州上门美甲", 30.2460, 120.2100, "上城区钱江路5号", "上城区")]
SHANGHAI_AREAS = ["黄浦区", "徐汇区", "浦东新区", "静安区", "徐汇区", "杨浦区", "浦东新区", "闵行区"]
SERVICES = ["免费卸甲", "进口甲油", "一次性工具", "手部护理", "可刷卡", "停车方便"]
GOODS_NAMES = ["{d}单色", "{d}款式", "{d}上门款", "{d}精致款"]
EVALUATIONS = ["技师很耐心，颜色很正", "环境干净，下次还来", "做得很细致，保持了三周", "等了一会儿，效果还行",
               "和图片不太一样", "性价比很高", "上门很准时，推荐"]


def shops_section(stores, posts, users, add_picture, painters):
    """The shops' rows: four shops of Hangzhou join the eight of Shanghai (ids 9 to 12, 12 a virtual
    shop like 7); every shop gets details, premises shops three environment photos, and each shop
    technicians among the sample users, goods of each booking kind with prices in yuan as the
    service sends them, group deals (one of the platform, usable at several shops), evaluations,
    a week's booked half hours and two sample orders whose snapshots the service gives."""
    rnd = random.Random(47)
    extra = []
    for k, (name, lat, lon, address, _) in enumerate(HANGZHOU_SHOPS):
        sid = 9 + k
        salon(os.path.join(PICTURES, "shop-%d.png" % sid), 200, 150, painters[(sid + 1) % len(painters)], painters, sid,
              True)
        add_picture("s%d" % sid, "shop-%d.png" % sid, 200, 150)
        extra.append({"id": sid, "store_name": name, "store_type": 1 if sid == 12 else 0, "latitude": lat,
                      "longitude": lon, "address": address, "province": "浙江", "city": "杭州", "picture": "s%d" % sid})
    for e in range(4):
        salon(os.path.join(PICTURES, "env-%d.png" % (e + 1)), 480, 320, painters[(e + 3) % len(painters)], painters,
              100 + e, False)
        add_picture("e%d" % (e + 1), "env-%d.png" % (e + 1), 480, 320)

    all_stores = stores + extra
    details, env, technicians, goods, deals, deal_stores, evaluations, plans = [], [], [], [], [], [], [], []
    photos = [pic for p in posts for pic in p["pictures"]]
    design_of = {}
    for p in posts:
        for pic in p["pictures"]:
            design_of.setdefault(pic, p["content"])
    gid = 1
    cid = 1
    for i, s in enumerate(all_stores):
        sid = s["id"]
        virtual = s["store_type"] == 1
        area = SHANGHAI_AREAS[i] if sid <= 8 else HANGZHOU_SHOPS[sid - 9][4]
        kinds = [2] if virtual else [1, 3, 2, 0] if i % 3 == 0 else [1, 3, 0]
        details.append({"store_id": sid, "owner": 1 if sid == 1 else 2 + (i * 3) % 18, "verify": 1 if i % 2 == 0 else 0,
                        "star_ac": 1 if i in (0, 2, 8) else 0, "is_red": 1 if i % 4 == 0 else 0,
                        "is_subscribe": 2 if virtual else 3 if i % 3 == 0 else 1,
                        "phone_first": "021-6%07d" % (1234567 + i) if sid <= 8 else "0571-8%07d" % (7654321 + i),
                        "phone_second": "1390000%04d" % (1000 + i) if i % 2 else "",
                        "area": "%s-%s" % (s["city"], area), "description": "%s，专注美甲%d年" % (s["store_name"], 2 + i % 5),
                        "services": [SERVICES[(i + k) % len(SERVICES)] for k in range(2 + i % 3)],
                        "districts": [area, s["city"] + "市中心"] if not virtual else [s["city"] + "全城"],
                        "age": (400 - i * 20) * DAY})
        if not virtual:
            for k in range(3):
                env.append({"store_id": sid, "position": k, "picture": "e%d" % ((i + k) % 4 + 1)})
        # The technicians: sample users other than the owner, who heads the shop's technician list
        # of her own accord.
        owner = details[-1]["owner"]
        staff = [u for u in (users[(i * 2 + k + 4) % len(users)] for k in range(len(users))) if u["id"] != owner]
        for k, u in enumerate(staff[:2 + i % 2]):
            technicians.append({"store_id": sid, "user": u["id"], "realname": "技师%s" % "甲乙丙丁"[k]})
        store_goods = []
        for k, kind in enumerate(kinds):
            pic = photos[(i * 4 + k) % len(photos)]
            design = designs_name(design_of[pic])
            price = [88, 128, 19.99, 168, 58.5][(i + k) % 5]
            goods.append({"id": gid, "store_id": sid, "title": GOODS_NAMES[k % 4].format(d=design), "is_subscribe": kind,
                          "discount_price": price, "original_price": round(price * 1.5, 2),
                          "service_charge": 30 if kind in (2, 3) else 0, "cost_min": 60 + 30 * (k % 2),
                          "keep_time": 14 + 7 * (k % 2), "sales_num": rnd.randrange(0, 300),
                          "status": 0 if kind == 0 else 1, "tags": [design, SCENES[(i + k) % len(SCENES)]],
                          "pictures": [pic, photos[(i * 4 + k + 7) % len(photos)]],
                          "age": (30 - k * 5 - i) * DAY})
            store_goods.append(gid)
            gid += 1
        if i % 3 != 2:
            # Two a person; four of the showcase shop's (10), which the tour buys as two, then one
            # through each channel's sheet, and of the first two shops', of which the sample
            # account's orders hold three and two (pay_section, evaluation_orders_section), so that
            # she can buy each deal again.
            deals.append({"id": cid, "store_id": sid, "coupons_name": "%s双人套餐" % s["store_name"][:4],
                          "real_price": 99, "market_price": 198, "coupons_type": 1, "coupons_status": 4,
                          "coupons_stock": 50 - i, "buy_num_limit": 4 if sid in (1, 2, 10) else 2,
                          "support_red_packet": i % 2,
                          "festival_available": 1, "available_period": "10:00-21:00",
                          "use_rule": "请提前一天预约", "remark": "不与其他优惠同享",
                          "cover": photos[(i * 5) % len(photos)], "sold": 10 + i * 3, "age": 20 * DAY})
            deal_stores.append([cid, sid])
            cid += 1
        # Evaluations of the shop's first goods and of its deal.
        for k in range(3 if i % 2 == 0 else 1):
            grades = [5, 4, 3, 2][(i + k) % 4]
            evaluations.append({"store_id": sid, "goods_id": store_goods[0], "user": users[(i + k * 5) % len(users)]["id"],
                                "grades": [grades, min(5, grades + 1), grades, max(1, grades - 1)],
                                "content": EVALUATIONS[(i + k) % len(EVALUATIONS)],
                                "pictures": [photos[(i + k) % len(photos)]] if k == 0 else [],
                                "age": (5 + k * 3 + i) * DAY})
        # At home from 8:00, the first hour the at-home time sheet offers, to 21:00.
        plans.append({"store_id": sid, "service_time": [16, 42],
                      "busy": [sorted(rnd.sample(range(20, 42, 2), rnd.randrange(0, 4))) for _ in range(7)]})
    # One deal of the platform, usable at the premises shops of Shanghai.
    deals.append({"id": cid, "store_id": 1, "coupons_name": "平台美甲体验券", "real_price": 9.9, "market_price": 68,
                  "coupons_type": 0, "coupons_status": 4, "coupons_stock": 500, "buy_num_limit": 1,
                  "support_red_packet": 0, "festival_available": 0, "available_period": "全天",
                  "use_rule": "每人限用一次", "remark": "", "cover": photos[0], "sold": 321, "age": 10 * DAY})
    for sid in (1, 2, 3, 4, 5, 6, 8):
        deal_stores.append([cid, sid])
    evaluations.append({"store_id": 1, "coupons_id": 1, "user": 3, "grades": [5, 5, 5, 5], "content": "团购很划算",
                        "pictures": [], "age": 2 * DAY})
    orders = [{"order_id": "LQ20261201001", "user": 1, "goods_id": 1},
              {"order_id": "LQ20261201002", "user": 1, "coupons_id": 1}]
    return {"stores": extra, "details": details, "env": env, "technicians": technicians, "goods": goods,
            "deals": deals, "deal_stores": deal_stores, "evaluations": evaluations, "plans": plans,
            "orders": orders}


def shop_red_packets_section(details, stores):
    """Red packets of the shops that hand them out and of the virtual shops: two each, one a person
    may take once; the second of shop 1 is all taken."""
    virtual = {s["id"] for s in stores if s.get("store_type") == 1}
    packets = []
    for d in details:
        sid = d["store_id"]
        if not d.get("is_red") and sid not in virtual:
            continue
        # Valid from 2026-12-01 00:00 to 2027-03-31 23:59:59 in 上海; the service writes times in UTC.
        for k, (value, floor, total) in enumerate(((10, 100, 50), (30, 200, 0 if sid == 1 else 20))):
            packets.append({"red_id": "r%d%02d" % (sid, k + 1), "store_id": sid, "value": value, "min_order": floor,
                            "total": total, "start": "2026-11-30 16:00:00", "end": "2027-03-31 15:59:59"})
    return packets


def tutorial_rows(covers):
    """Twelve tutorials and tutorial videos (more than a page of ten), on the post pictures
    `covers` in turn, by users the sample account does not follow (so its follow feed keeps to
    pictures)."""
    topics = ["法式", "渐变", "猫眼", "樱花粉", "波点", "裸色", "手绘", "亮片", "单色", "婚礼美甲", "卸甲", "修甲"]
    rows = []
    for i, topic in enumerate(topics):
        video = i % 3 == 0
        rows.append({"id": 1001 + i, "user": 14 + i % 3, "type": "video" if video else "slide",
                     "content": "%s%s：%s从零学起" % ("视频教程" if video else "美甲教程", i + 1, topic),
                     "pictures": [covers[i % len(covers)]], "age": (i + 1) * 3600})
    return rows


def search_section(covers):
    """The search's sample data: the hot words of each kind (pictures, shops, users, goods and the
    at-home shop search), the goods promotions a city offers and the tutorials the tutorial search
    finds."""
    return {
        "tutorials": tutorial_rows(covers),
        "hot_words": {
            "post": ["樱花粉", "法式", "渐变", "猫眼", "波点", "裸色", "婚礼美甲"],
            "store": ["甲漆坊", "美甲工作室", "可上门", "徐汇区", "免费卸甲"],
            "user": ["小甲酱", "晴天美甲", "莓莓", "指尖小确幸"],
            "goods": ["单色", "法式", "渐变", "上门款", "精致款", "手绘"],
            "store_tohome": ["上门美甲", "小铺", "浦东新区", "单色"],
        },
        "promotions": [{"flg_name": "is_new", "show_name": "新品"},
                       {"flg_name": "is_discount", "show_name": "特价"},
                       {"flg_name": "is_red", "show_name": "红包"}],
        "deals": search_deals(covers),
    }


def search_deals(covers):
    """More group deals of the Shanghai shops that already sell one (not the first shop, whose deal
    list the shop page shows), so that the deal search pages at least twice."""
    names = ["法式单色套餐", "猫眼渐变套餐", "手绘精致款套餐", "卸甲护理套餐", "婚礼美甲套餐", "闺蜜同行套餐"]
    shops = [2, 4, 5, 7, 8, 2]
    return [{"id": 101 + i, "store_id": shops[i], "coupons_name": names[i], "real_price": [59, 79, 129, 39, 199, 168][i],
             "market_price": [118, 158, 258, 78, 398, 336][i], "coupons_stock": 30 + i, "sold": 12 + 7 * i,
             "cover": covers[i % len(covers)] if covers else "", "age": (3 + i) * 86400}
            for i in range(len(names))]


def designs_name(text):
    """The design named in a post's text (the posts are named after their design)."""
    for d in nails.DESIGNS:
        if d[1] in text:
            return d[1]
    return "美甲"
# The business areas of the sample cities: each district's areas, with the shops that lie in them.
BUSINESS_AREAS = {
    "上海": [("黄浦区", [("外滩", [1]), ("人民广场", [1])]), ("徐汇区", [("徐家汇", [2]), ("衡山路", [5])]),
             ("浦东新区", [("陆家嘴", [3]), ("世纪公园", [7])]), ("静安区", [("静安寺", [4]), ("南京西路", [4])]),
             ("杨浦区", [("五角场", [6])]), ("闵行区", [("莘庄", [8])])],
    "杭州": [("西湖区", [("湖滨", [9])]), ("下城区", [("武林广场", [10])]), ("滨江区", [("星光大道", [11])]),
             ("上城区", [("钱江新城", [12])])],
}


def business_areas_section():
    """The business areas the shop list's area drop-down offers, one row per area in the order of
    the districts."""
    rows = []
    for city, districts in BUSINESS_AREAS.items():
        for district, areas in districts:
            for name, shops in areas:
                rows.append({"city": city, "district": district, "name": name, "stores": shops})
    return rows


# People and messages: albums and who follows them, followed shops, private messages, recent
# comments on the sample account's posts and the read marks of its messages. Drawn from its own
# random source, so that it can be made again from the other sections' data alone.
ALBUM_TITLES = [("春日粉色系", "收集的粉色款"), ("法式合集", "百搭的法式"), ("想做的款", "下次去店里做"),
                ("婚礼备选", "婚礼那天的指甲"), ("显白色号", "黄皮也能驾驭")]
MESSAGES = [("你好，请问这款是在哪家店做的？", "在徐汇的指尖花园哦"), ("下周一起去做指甲吧", "好呀，周六怎么样"),
            ("你的法式好好看", "谢谢～你也可以试试")]
COMMENTS_TO_SAMPLE = ["这个颜色太温柔了", "求同款教程", "好看到犯规"]


# Albums: the sample account's albums hold posts of every kind (single pictures, picture sets,
# posts under a topic and tutorials) and one album is still empty; the sample account follows
# albums of other users. Added after the people section's albums, with ids after theirs.


def albums_section(albums, album_follows, posts, tutorials):
    singles = [p["id"] for p in posts if len(p["pictures"]) == 1][:2]
    plots = [p["id"] for p in posts if len(p["pictures"]) > 1][:2]
    topics = [p["id"] for p in posts if p.get("topic") and p["id"] not in singles + plots][:1]
    slides = [t["id"] for t in tutorials if t["type"] == "slide"][:2]
    next_id = max(a["id"] for a in albums) + 1
    albums.append({"id": next_id, "user": 1, "title": "教程和美图", "detail": "学过的教程和喜欢的款",
                   "posts": singles + slides + plots + topics, "age": 2 * DAY})
    albums.append({"id": next_id + 1, "user": 1, "title": "新相册", "detail": "", "posts": [], "age": DAY})
    followed = {(f[0], f[1]) for f in album_follows}
    for a in albums:
        if a["user"] in (2, 3) and (1, a["id"]) not in followed:
            album_follows.append([1, a["id"], 3 * DAY])


def people_section(users, posts, stores, comments):
    rnd = random.Random(51)
    albums, album_follows = [], []
    for u in range(1, 7):
        for k in range(1 if u % 2 else 2):
            title, detail = ALBUM_TITLES[(u + k) % len(ALBUM_TITLES)]
            chosen = rnd.sample([p["id"] for p in posts], rnd.randrange(3, 7))
            albums.append({"id": len(albums) + 1, "user": u, "title": title, "detail": detail, "posts": chosen,
                           "age": (20 - u - k) * DAY})
    for a in albums:
        for u in rnd.sample(range(1, len(users) + 1), 4):
            if u != a["user"]:
                album_follows.append([u, a["id"], rnd.randrange(1, 15) * DAY])
    store_follows = [[1, s, (s + 1) * DAY] for s in (2, 3, 5)]
    for u in range(2, len(users) + 1):
        store_follows.append([u, 1 + rnd.randrange(len(stores)), rnd.randrange(1, 20) * DAY])
    private_messages = []
    for i, (ask, answer) in enumerate(MESSAGES):
        other = 2 + i
        private_messages.append({"from": other, "to": 1, "msg": ask, "age": (3 - i) * DAY + 3600})
        private_messages.append({"from": 1, "to": other, "msg": answer, "age": (3 - i) * DAY})
    private_messages.append({"from": 5, "to": 1, "msg": "在吗？想问问价格", "age": 1800})
    own = [p for p in posts if p["user"] == 1]
    extra_comments = []
    next_id = max(c["id"] for c in comments) + 1
    for i, text in enumerate(COMMENTS_TO_SAMPLE):
        extra_comments.append({"id": next_id + i, "post": own[i % len(own)]["id"], "user": 10 + i, "content": text,
                               "position": 10 + i, "age": (i + 1) * 5400})
    message_reads = [[1, "comment", 2 * DAY], [1, "like", DAY], [1, "private_msg", 2 * DAY]]
    return {"albums": albums, "album_follows": album_follows, "store_follows": store_follows,
            "private_messages": private_messages, "message_reads": message_reads}, extra_comments


# The Home tab's carousel: each banner an advertisement of its own, its title and a line of words
# beside a hand's lacquered fingertips (home-banner-N.png, the picture "hbN").
HOME_BANNERS = [
    {"id": 301, "banner_type": "link_1", "title": "春季新品", "line": "在线试戴新款 赢取优惠券",
     "detail": "{base}detail.html?id=1"},
    {"id": 302, "banner_type": "link_2", "title": "人气甲漆坊", "line": "上海人气美甲店 本周特惠",
     "detail": "lq://open?store=1"},
    {"id": 303, "banner_type": "link_2", "title": "樱花季教程", "line": "手把手教你画樱花", "detail": "lq://open?post=1"},
    {"id": 304, "banner_type": "link_2", "title": "达人小甲酱", "line": "关注达人 抢先看新款", "detail": "lq://open?user=3"},
    {"id": 305, "banner_type": "slide_4", "title": "法式美甲视频", "line": "三分钟学会法式白边", "detail": "",
     "jump_id": 1001},
    {"id": 306, "banner_type": "link_2", "title": "精选专辑", "line": "收藏最多的款式", "detail": "lq://open?collect=1"},
    {"id": 307, "banner_type": "link_2", "title": "搜法式", "line": "法式美甲大搜罗", "detail": "lq://open?search=法式"},
    {"id": 308, "banner_type": "link_2", "title": "美甲师招募", "line": "加入甲漆坊的店铺", "detail": "lq://open?nailartor=5"},
]
HOME_BANNER_SIZE = (640, 260)


def home_banner_pictures(painters, add_picture):
    """The Home tab's banner pictures: each banner's words on the left, fingertips in a design of
    its own (the fourth finger in an accent) on the right."""
    w, h = HOME_BANNER_SIZE
    for i, b in enumerate(HOME_BANNERS):
        title_size = 46 if len(b["title"]) <= 5 else 40
        worded(os.path.join(PICTURES, "home-banner-%d.png" % (i + 1)), w, h,
               fingertips(w, h, painters[i % len(painters)], painters[(i + 2) % len(painters)]),
               [(b["title"], title_size, True, 0.22 * w, 0.40 * h, TITLE_PINK),
                (b["line"], 22, False, 0.22 * w, 0.62 * h, LINE_GREY)])
        add_picture("hb%d" % (i + 1), "home-banner-%d.png" % (i + 1), w, h)


def home_section():
    """The Home tab's sample data: the carousel banners of the channel "index" (one of each kind a
    tap routes: a web page, the in-app targets user, shop, post, album and search, a key the app
    ignores, and an image-text post: a tutorial of the tutorials section), the activities (the Home tab's and those of the result pages),
    the themes (55133 is one the app leaves out) and the served cities as "name_geoid": those with
    shops, and a text without a geo id, which the app leaves out."""
    banners = [dict(b, picture="hb%d" % (i + 1)) for i, b in enumerate(HOME_BANNERS)]
    for b in banners:
        b.pop("line")
    for b in banners:
        b["channel"] = "index"
    activities = [
        {"id": 1, "banner_type": "link_1", "title": "新人礼包", "detail": "{base}red/index.html?", "picture": "b4",
         "content": "新用户首单立减"},
        {"id": 2, "banner_type": "link_2", "title": "上门美甲", "detail": "lq://open?search=上门", "picture": "p13",
         "content": "足不出户做美甲"},
        {"id": 3, "banner_type": "slide_3", "title": "渐变教程", "detail": "", "picture": "p31", "jump_id": 1002,
         "content": "三步学会渐变"},
        {"id": 4, "banner_type": "link_2", "title": "甲漆坊", "detail": "lq://open?store=2", "picture": "s2",
         "content": "本周特惠"},
        {"id": 5, "banner_type": "link_2", "title": "小甲酱的专辑", "detail": "lq://open?collect=2", "picture": "p43",
         "content": "收藏最多的款式"},
        {"id": 6, "banner_type": "link_2", "title": "晴天美甲", "detail": "lq://open?user=4", "picture": "p23",
         "content": "达人推荐"},
        {"id": 7, "banner_type": "banner", "title": "约会美甲", "detail": "", "picture": "p41", "jump_id": 1004,
         "content": "约会必备款"},
        {"id": 8, "channel": "channel_evaluation", "banner_type": "link_1", "title": "评价有礼",
         "detail": "{base}detail.html?id=2", "picture": "b2", "content": "晒单赢好礼"},
        {"id": 9, "channel": "channel_subscribe", "banner_type": "link_1", "title": "预约成功礼",
         "detail": "{base}detail.html?id=3", "picture": "b3", "content": "预约后领取红包"},
        {"id": 10, "channel": "channel_recharge", "banner_type": "link_2", "title": "充值送券",
         "detail": "lq://open?search=单色", "picture": "b1", "content": "充值立享优惠"},
    ]
    themes = [
        {"id": 1, "theme_name": "樱花粉", "like_num": 320, "theme": "春日", "name": "樱花季",
         "pictures": ["p11", "p12", "p13", "p14"]},
        {"id": 2, "theme_name": "法式", "like_num": 210, "theme": "经典", "name": "法式白边",
         "pictures": ["p21", "p22", "p23", "p24"]},
        {"id": 55133, "theme_name": "内部测试", "like_num": 0, "theme": "", "name": "",
         "pictures": ["p31"]},
        {"id": 3, "theme_name": "渐变", "like_num": 150, "theme": "流行", "name": "渐变色",
         "pictures": ["p31", "p32", "p33", "p34"]},
    ]
    return {"banners": banners, "activities": activities, "themes": themes,
            "served_cities": ["上海_310100", "杭州_330100", "未知城市"]}


def certify_section():
    """A technician application waiting for its shop (user 3 at shop 5), for the status checks."""
    return [{"user": 3, "store": 5, "id_image": "p11", "real_name": "林小雨", "mobilephone": "13800000008",
             "id_card": "310101199001011234", "status": 0, "age": 2 * DAY}]


def chat_section(users):
    """The chat's sample data: a messaging token for each sample user, from a random source of its
    own, so that it can be made again from the users alone."""
    rnd = random.Random(3101)
    return {"im_tokens": [{"user_id": u["id"], "token": "im-%d-%s" % (u["id"], "%012x" % rnd.getrandbits(48))}
                          for u in users]}


# ---- Pay: the sample account's bought group deals (amounts in yuan, as the service sends them).
def pay_section(deals, goods):
    """Two orders of the sample account: four vouchers of the first shop's deal, paid, whose codes
    are unused, used and refunded, and one unpaid voucher of the platform's deal, without codes;
    the first shop's pay code at its counter, which orders its first goods when scanned."""
    first, platform = deals[0], deals[-1]
    paid = {"order_id": "LQ20261210001", "user": 1, "coupons_id": first["id"], "store_id": first["store_id"],
            "order_title": first["coupons_name"], "order_image": first["cover"],
            "order_price": first["real_price"] * 4, "payed_price": first["real_price"] * 4,
            "pay_price": first["real_price"] * 4, "total_items_num": 4, "mix_status": 1, "age": 3 * DAY,
            "valid_days": 90,
            "codes": [{"item_id": 9001, "consume_secret": 80231456, "item_status": 1},
                      {"item_id": 9002, "consume_secret": 80231457, "item_status": 1},
                      {"item_id": 9003, "consume_secret": 80231458, "item_status": 2},
                      {"item_id": 9004, "consume_secret": 80231459, "item_status": 8}]}
    unpaid = {"order_id": "LQ20261210002", "user": 1, "coupons_id": platform["id"], "store_id": platform["store_id"],
              "order_title": platform["coupons_name"], "order_image": platform["cover"],
              "order_price": platform["real_price"], "total_items_num": 1, "mix_status": 2, "age": DAY,
              "valid_days": 30, "codes": []}
    counter = next(g for g in goods if g["store_id"] == 1)
    codes = [{"pay_code": "SP10001", "store_id": 1, "goods_id": counter["id"]}]
    return {"deal_orders": [paid, unpaid] + older_deal_orders(deals), "shop_codes": codes}


def older_deal_orders(deals):
    """Older orders of the sample account, one for each state its order lists show: completed and
    not evaluated (two used codes), completed and evaluated, a refund under way (one code refunding,
    one used), refunded, cancelled, and unpaid past its validity."""
    def order(number, deal, count, mix_status, age_days, valid_days, code_states, **extra):
        price = round(deal["real_price"] * count, 2)
        o = {"order_id": "LQ2026121%04d" % number, "user": 1, "coupons_id": deal["id"],
             "store_id": deal["store_id"], "order_title": deal["coupons_name"], "order_image": deal["cover"],
             "order_price": price, "total_items_num": count, "mix_status": mix_status, "age": age_days * DAY,
             "valid_days": valid_days,
             "codes": [{"item_id": 9000 + number * 10 + i, "consume_secret": 80230000 + number * 10 + i,
                        "item_status": state} for i, state in enumerate(code_states, 1)]}
        if code_states:
            o["payed_price"] = o["pay_price"] = price
        o.update(extra)
        return o
    return [order(3, deals[1], 2, 3, 12, 90, [2, 2]),
            order(4, deals[2], 1, 3, 20, 90, [2], evaluated=1),
            order(5, deals[3], 2, 4, 15, 90, [4, 2]),
            order(6, deals[5], 1, 5, 25, 90, [8]),
            order(7, deals[7], 1, 0, 8, 30, []),
            order(8, deals[4], 1, 2, 40, 30, [])]


# ---- Payments: a booking of the sample account waiting for payment, its pay password and the
# recharge cards on sale with an exchange code.
def finance_section():
    """The wallet's security questions, which a user picks one of for her pay password."""
    questions = ["您母亲的姓名是", "您父亲的姓名是", "您的出生地是", "您小学班主任的名字是", "您最喜欢的颜色是",
                 "您的第一只宠物叫什么"]
    return {"issues": [{"issue_no": n + 1, "issue_content": q} for n, q in enumerate(questions)]}


def pay_orders_section(goods):
    """The sample account's bookings: the second shop's first goods at the shop tomorrow at 10:30
    (days and times in China's), with a 5.00 red packet and 30 minutes to pay (from the service's
    first start), so that her balance of 123.45 covers the 123.00 due; and the first shop's second
    goods, booked four days ago for three days ago at 15:00 and paid through WeChat Pay: served,
    to be evaluated. Her pay password; three recharge cards, one with a code."""
    booked = next(g for g in goods if g["store_id"] == 2)
    served = [g for g in goods if g["store_id"] == 1][1]
    form = {"mode": "1", "username": "小甲酱", "mobile": "13800138000"}
    booking = {"order_id": "LQB20261218001", "user": 1, "subscribe_id": 70001, "goods_id": booked["id"],
               "store_id": booked["store_id"], "goods_title": booked["title"],
               "order_fen": int(round(booked["discount_price"] * 100)), "red_fen": 500, "pay_minutes": 30,
               "form": dict(form, day=1, time="10:30")}
    done = {"order_id": "LQB20261214001", "user": 1, "subscribe_id": 70000, "goods_id": served["id"],
            "store_id": served["store_id"], "goods_title": served["title"],
            "order_fen": int(round(served["discount_price"] * 100)), "paid": "weixin", "age": 4 * DAY,
            "form": dict(form, day=-3, time="15:00")}
    cards = [{"id": 1, "name": "100元充值卡", "deno_fen": 10000, "value_fen": 10000, "statement": "充值后不可退款"},
             {"id": 2, "name": "200元充值卡", "deno_fen": 20000, "value_fen": 21000, "statement": "充200送10"},
             {"id": 3, "name": "500元充值卡", "deno_fen": 50000, "value_fen": 55000, "statement": "充500送50",
              "codes": ["LQ8888ABCD"]}]
    return {"booking_orders": [booking, done], "pay_passwords": [{"user": 1, "password": "123456"}], "gift_cards": cards}


# ---- Wallet: the sample account's balance log and recharge codes to redeem.
def wallet_section():
    """Two movements of the sample account's balance, ending on its 123.45 (a recharge with a
    200元充值卡, then a payment), two unused 16-character codes of the 100元充值卡 (one for the
    desktop tour, one for the service's tests) and one of the 200元充值卡 (the tour's deal order)."""
    log = [{"user": 1, "operate_type": 1, "fen": 21000, "balance_fen": 21000, "title": "200元充值卡",
            "age": 20 * DAY},
           {"user": 1, "operate_type": 2, "fen": 8655, "balance_fen": 12345, "title": "法式渐变美甲",
            "age": 5 * DAY}]
    codes = [{"code": "LQ20261218WALLET", "card_id": 1}, {"code": "LQ20261218RESTRT", "card_id": 1},
             {"code": "LQ20261218DEALPY", "card_id": 2}]
    return {"finance_log": log, "redeem_codes": codes}


def goods_second_pictures(goods, pictures):
    """Gives each goods as its second picture another photo of its first picture's design, of
    another hand (the design's photos in turn, by the goods' id), so that the pictures of a goods
    page swiped show the style it is named after."""
    files = {p["id"]: p["file"] for p in pictures}

    def design(pid):
        return os.path.basename(files.get(pid, "")).split("-hand-")[0]

    photos = {}
    for p in pictures:
        if "-hand-" in p["file"]:
            photos.setdefault(design(p["id"]), []).append(p["id"])
    for g in goods:
        first = g["pictures"][0]
        others = [q for q in photos.get(design(first), []) if files[q] != files[first]]
        if others and len(g["pictures"]) > 1:
            g["pictures"][1] = others[g["id"] % len(others)]


# ---- Goods: the goods page's showcase shop (武林美甲会所 of 杭州, id 10, away from the Shanghai
# lists) with eleven business districts and four highlights, enough more goods for its goods tab
# to page three times (20 a page), and the goods list's promotion banner.
GOODS_DISTRICTS = ["武林广场", "湖滨", "朝晖", "潮鸣", "天水", "长庆", "石桥", "东新", "文晖", "和平广场",
                   "凤起路"]


def goods_section(shops, promotion):
    """The goods page's sample data beyond the shops': the showcase shop's districts and highlights,
    41 more goods of that shop (ids after the shops' goods, pictures and tags of its own goods) and
    one promotion banner, showing the picture `promotion`."""
    showcase = 10
    own = [g for g in shops["goods"] if g["store_id"] == showcase]
    next_id = max(g["id"] for g in shops["goods"]) + 1
    more = []
    for k in range(41):
        base = own[k % len(own)]
        price = [68, 98, 128, 158, 39.9][k % 5]
        more.append({"id": next_id + k, "store_id": showcase, "title": "%s·%d号" % (base["title"], k + 1),
                     "is_subscribe": base["is_subscribe"] or 1, "discount_price": price,
                     "original_price": round(price * 1.4, 2), "service_charge": base["service_charge"],
                     "cost_min": 45 + 15 * (k % 4), "keep_time": 7 + 7 * (k % 3), "sales_num": (k * 37) % 250,
                     "status": 1, "tags": base["tags"], "pictures": list(reversed(base["pictures"])),
                     "age": (60 + k) * DAY})
    return {"showcase": [{"store_id": showcase, "districts": GOODS_DISTRICTS,
                          "services": ["免费卸甲", "进口甲油", "手部护理", "一次性工具"]}],
            "more_goods": more,
            "banners": [{"id": 1, "picture": promotion, "url": "{base}detail.html?id=1"}]}


# ---- Order placement: the sample account's service addresses (the first is her default) and the
# red packets she holds: two platform packets and two of the showcase shop (id 10), one of them
# with a minimum order the shop's goods do not reach.
def order_section():
    """The sample account's addresses and red packets, values in fen."""
    addresses = [{"id": 1, "user": 1, "title": "家", "address": "上海市徐汇区漕溪北路88号",
                  "detail": "3号楼1201", "contact_name": "小甲酱", "contact_mobile": "13800138000",
                  "latitude": "31.1880", "longitude": "121.4370", "is_default": 1},
                 {"id": 2, "user": 1, "title": "公司", "address": "杭州市上城区延安路98号", "detail": "10楼",
                  "contact_name": "小甲酱", "contact_mobile": "13800138000", "latitude": "30.2590",
                  "longitude": "120.1640", "is_default": 0}]
    packets = [{"red_id": "u1p1", "user": 1, "red_type": 1, "value_fen": 1060, "red_code": "PT1060"},
               {"red_id": "u1p2", "user": 1, "red_type": 1, "value_fen": 500, "red_code": "PT0500"},
               {"red_id": "u1s1", "user": 1, "red_type": 0, "store_id": 10, "value_fen": 800, "red_code": "SH0800"},
               {"red_id": "u1s2", "user": 1, "red_type": 0, "store_id": 10, "value_fen": 3000,
                "min_order_fen": 100000, "red_code": "SH3000"}] + used_and_expired_packets()
    return {"common_addresses": addresses, "user_red_packets": packets, "red_codes": red_codes()}


# ---- Red packets: the sample account also holds a used and an expired packet of each kind, and
# two exchange codes wait to be bound (one platform packet, one of the showcase shop).
def used_and_expired_packets():
    """A used and an expired platform packet and shop packet of the sample account."""
    rows = []
    for status, tag, end in ((2, "used", "2027-03-31 15:59:59"), (3, "old", "2026-11-30 15:59:59")):
        rows.append({"red_id": "u1p_" + tag, "user": 1, "red_type": 1, "value_fen": 600, "min_order_fen": 5000,
                     "red_code": "PT_" + tag.upper(), "status": status, "name": "新人红包", "end_time": end})
        rows.append({"red_id": "u1s_" + tag, "user": 1, "red_type": 0, "store_id": 10, "value_fen": 1500,
                     "min_order_fen": 10000, "red_code": "SH_" + tag.upper(), "status": status, "name": "店庆红包",
                     "end_time": end})
    return rows


def red_codes():
    """Exchange codes not bound yet, values in fen."""
    return [{"code": "LQ2026", "red_type": 1, "value_fen": 800, "min_order_fen": 5000, "name": "兑换红包"},
            {"code": "SHOP10", "red_type": 0, "store_id": 10, "value_fen": 1200, "min_order_fen": 8000,
             "name": "店铺兑换红包"}]


# ---- The recommendation programme: the friends who received the sample account's shared red
# packets, one of them has used hers; what the sample account earned for each, in fen.
def awards_section():
    """The sample account's rewarded friends, values in fen."""
    return {"shared_red_packets": [{"id": 1, "user": 1, "friend": 5, "value_fen": 500, "used": 1},
                                   {"id": 2, "user": 1, "friend": 8, "value_fen": 500, "used": 0},
                                   {"id": 3, "user": 1, "friend": 12, "value_fen": 1050, "used": 1}]}


# ---- Evaluations: evaluations with several photos, and one without a text, beside the shops' own
def evaluations_section(shops):
    """Evaluations of the tour's showcase goods, of the first shop's first goods and of the first
    group deal that show the evaluation rows with four and more photos, with two photos and
    without a text. Made from the
    shops section alone (no random source), so that they can be made again from its data."""
    goods = next(g for g in shops["goods"] if g["store_id"] == 1)
    photos = []
    for g in shops["goods"]:
        for pic in g["pictures"]:
            if pic not in photos:
                photos.append(pic)
    # The newest goods on the shelf of the tour's showcase shop (store 10), the first on its goods tab.
    showcase = min((g for g in shops["goods"] if g["store_id"] == 10 and g["status"] == 1), key=lambda g: g["age"])
    showcase_photos = []
    for g in shops["goods"]:
        if g["store_id"] == 10:
            showcase_photos.extend(p for p in g["pictures"] if p not in showcase_photos)
    return [
        {"store_id": 10, "goods_id": showcase["id"], "user": 7, "grades": [5, 5, 5, 5],
         "content": "上门很准时，波点画得很整齐", "pictures": showcase_photos[:4], "age": 2 * DAY},
        {"store_id": 1, "goods_id": goods["id"], "user": 4, "grades": [5, 5, 4, 5],
         "content": "六张图都是同一次做的，灯下和日光下颜色都很好看，推荐给姐妹们", "pictures": photos[:6],
         "age": 3 * DAY},
        {"store_id": 1, "goods_id": goods["id"], "user": 9, "grades": [4, 4, 4, 4], "content": "",
         "pictures": photos[6:8], "age": 4 * DAY},
        {"store_id": 1, "coupons_id": 1, "user": 12, "grades": [2, 3, 2, 2], "content": "等了很久，款式和图片不太一样",
         "pictures": photos[8:11], "age": 6 * DAY},
    ]


def evaluation_orders_section(deals):
    """A completed group-deal order of the sample account, not yet evaluated, whose evaluation
    button the group purchases page shows (its two codes used). The order lists' own sample rows may
    hold the same order; the service then keeps theirs."""
    deal = deals[1]
    price = round(deal["real_price"] * 2, 2)
    return {"deal_orders": [{"order_id": "LQ20261210003", "user": 1, "coupons_id": deal["id"],
                             "store_id": deal["store_id"], "order_title": deal["coupons_name"],
                             "order_image": deal["cover"], "order_price": price, "payed_price": price,
                             "pay_price": price, "total_items_num": 2, "mix_status": 3, "age": 12 * DAY,
                             "valid_days": 90,
                             "codes": [{"item_id": 9031, "consume_secret": 80230031, "item_status": 2},
                                       {"item_id": 9032, "consume_secret": 80230032, "item_status": 2}]}]}


def tutorials_section(tutorials, pictures, products):
    """Each tutorial's article, in the blocks the tutorial page reads: a video (its still and its
    "sd.mp4" address among others), texts, pictures (the post's own first), linked goods and a group
    of three goods (an entry of another kind among them), then a closing text."""
    sizes = {p["id"]: (p["width"], p["height"]) for p in pictures}
    ids = [p["id"] for p in pictures]
    articles = []
    for n, t in enumerate(tutorials):
        cover = t["pictures"][0]
        second = ids[(ids.index(cover) + 3) % len(ids)] if cover in ids else cover
        topic = t["content"].split("：")[-1].replace("从零学起", "")
        def picture(pid):
            w, h = sizes.get(pid, (384, 512))
            return {"type": "image", "imageid": pid, "width": w, "height": h}
        def goods(k, title, price):
            # Pictured as what they are: the lacquer in the tutorial's colour, then the tools.
            image = products["gel"][n % len(products["gel"])] if k == 0 else products[["sponge", "brush", "top"][k - 1]]
            return {"type": "url", "image_id": image, "width": 160, "height": 160,
                    "title": title, "url": "{base}detail.html?id=%d" % (k + 1), "price": price}
        video = "{base}tutorials/video/%d" % t["id"]
        articles.append({
            "post_id": t["id"], "title": "%s美甲教程：%s步骤详解" % (topic, ["三", "四", "五"][n % 3]),
            "abstract": "跟着做，%s也能在家完成" % topic,
            "slide": [
                {"type": "video", "video_id": 500 + n,
                 "video_info": {"mediainfo": {"keyFrames": ["{base}image/getimage/%s_345_258" % cover],
                                              "urlList": [video + "_hd.mp4", video + "_sd.mp4", video + "_ld.m3u8"]}}},
                {"type": "text", "description": "先修整甲形，涂一层底油，等它干透再开始上色。"},
                picture(cover),
                {"type": "text", "description": "颜色分两次薄涂，每一层都照灯六十秒，边缘用小刷子清理干净。"},
                picture(second),
                goods(0, "%s色甲油胶" % topic, "39.9"),
                {"type": "group", "title": "用到的工具",
                 "meta_list": [goods(1, "美甲海绵", "5"), {"type": "text", "description": "不是商品"},
                               goods(2, "勾线笔", "12.5"), goods(3, "免洗封层", "28")]},
                {"type": "text", "description": "最后上一层封层，照灯后用清洁液擦去浮胶就完成了。"},
            ]})
    return {"articles": articles}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tryon", required=True, help="the built lacquer-tryon")
    ap.add_argument("--hands", default=os.path.join(HERE, "..", "..", "..", "shared", "fixtures", "hands"))
    args = ap.parse_args()
    rnd = random.Random(20261217)

    if os.path.exists(PICTURES):
        shutil.rmtree(PICTURES)
    os.makedirs(PICTURES)
    pictures = []

    def add_picture(pid, file, w, h, cut=None, mirror=False):
        picture = {"id": pid, "file": "pictures/" + file, "width": w, "height": h}
        if cut:  # the service cuts the rectangle (x, y, w, h) out of the file when it seeds
            picture["cut"] = list(cut)
            picture["width"], picture["height"] = cut[2], cut[3]
        if mirror:  # and turns it left to right
            picture["mirror"] = True
        pictures.append(picture)
        return pid

    # Post pictures: each design on each hand where the try-on paints every nail of the photo (or
    # all but one of five): a post never shows bare nails under a design's name.
    designs = nails.DESIGNS
    manifest = {e["file"]: e for e in json.load(open(os.path.join(args.hands, "manifest.json")))}
    by_design = []  # per design: the ids of its pictures, each photo in every way of showing it
    photos_of_design = []  # per design: the ids of its photos as they are
    used_hands = set()
    with tempfile.TemporaryDirectory() as tmp:
        for n, (key, name, _, _, _, _) in enumerate(designs):
            out = os.path.join(tmp, key)
            os.makedirs(out)
            results = try_on(args.tryon, name, [os.path.join(args.hands, h) for h in HANDS], out)
            kept = []
            for i, hand in enumerate(HANDS):
                r = results.get(hand)
                if not r or "output" not in r:
                    continue
                drawn, shown = painted_nails(r, manifest[hand])
                if shown == 0 or drawn < shown - (1 if shown >= 5 else 0) or len(r["nails"]) > shown:
                    continue
                if os.path.getsize(r["output"]) > LARGEST_PHOTO_BYTES:
                    continue
                base = os.path.splitext(hand)[0]
                file = "%s-%s.jpg" % (key, base)
                shutil.copyfile(r["output"], os.path.join(PICTURES, file))
                e = manifest[hand]
                pid = "p%d%d" % (n + 1, i + 1)
                kept.append([add_picture(pid, file, e["width"], e["height"])] +
                            [add_picture(pid + suffix, file, e["width"], e["height"], cut, mirror)
                             for suffix, cut, mirror in photo_variants(e)])
                used_hands.add(hand)
            # Dealt round photo by photo, each design starting at another way of showing them, so
            # that neighbouring posts of any design show other photos, or the same one mirrored
            # or closer.
            ways = max((len(k) for k in kept), default=0)
            by_design.append([k[(w + n) % len(k)] for w in range(ways) for k in kept])
            photos_of_design.append([k[0] for k in kept])
            # A design the try-on cannot draw on a photo (3D only) has no posts.
            print("%s: painted on %d of %d photos" % (name, len(kept), len(HANDS)))
    if not any(by_design):
        sys.exit("make_seed: the try-on painted no design on any photo")
    shutil.copyfile(os.path.join(args.hands, "README.md"), os.path.join(PICTURES, "HANDS-README.md"))
    with open(os.path.join(PICTURES, "LICENCE.md"), "w") as f:
        f.write("# Where the post pictures come from\n\n"
                "The post pictures are the try-on's results on these photographs of hands "
                "(the nails drawn by lacquer-tryon with the designs of tools/art):\n\n")
        for hand in HANDS:
            if hand in used_hands:
                e = manifest[hand]
                f.write("- %s: %s, %s\n" % (e["file"], e["licence"], e["source_repo_or_package"]))
        f.write("\nThe other pictures are painted by tools/devservice/make_seed.py.\n")

    painters = [(d[0], d[3]) for d in designs]
    # Avatars and covers.
    users = []
    for u in range(20):
        painter = painters[u % len(painters)]
        avatar(os.path.join(PICTURES, "avatar-%02d.png" % (u + 1)), painter, u)
        add_picture("u%02d" % (u + 1), "avatar-%02d.png" % (u + 1), 120, 120)
        user = {"id": u + 1, "user_name": "jqf%d" % (100001 + u), "user_nick": NICKS[u],
                "user_image": "u%02d" % (u + 1), "signature": SIGNATURES[u % len(SIGNATURES)],
                "sex": 2, "user_type": 1 if u in (3, 9) else 0, "city": CITIES[u % len(CITIES)],
                "age": (200 - u * 7) * DAY}
        if u == 0:
            user.update({"mobile": "13800138000", "password": "lacquer123"})
        if u in PROFILES:
            user["profile"] = PROFILES[u]
        users.append(user)

    # Tags: the catalogue the publishing screens offer; posts carry its tag texts.
    facets = [("颜色", ["粉色", "紫色", "裸色", "红色", "蓝色"]), ("款式", ["法式", "渐变", "波点", "条纹", "纯色"]),
              ("场景", ["日常", "约会", "婚礼", "职场"]), ("工艺", ["手绘", "贴钻", "猫眼", "光疗"])]
    catalogue = {"version": "1", "facets": []}
    tag_id = 1
    all_tags = []
    for fi, (facet, tags) in enumerate(facets):
        child = {"facet_name": facet, "facet_id": "f%d1" % (fi + 1), "tags": []}
        for t in tags:
            child["tags"].append({"tag_id": str(tag_id), "tag_name": t, "tag_icon": "t%d" % (fi + 1)})
            all_tags.append(t)
            tag_id += 1
        catalogue["facets"].append({"facet_name": facet, "facet_id": "f%d" % (fi + 1), "childFacets": [child]})
    for fi in range(len(facets)):
        painted(os.path.join(PICTURES, "tag-%d.png" % (fi + 1)), 64, 64, painters[fi % len(painters)], 0.2)
        add_picture("t%d" % (fi + 1), "tag-%d.png" % (fi + 1), 64, 64)

    # Topics with icons, each about one design.
    topic_names = [("春日樱花季", "晒出你的樱花色美甲", "sakura"), ("法式永不过时", "经典法式白边", "french"),
                   ("波点复古风", "复古波点大集合", "dots"), ("婚礼美甲", "新娘的指尖", "french"),
                   ("夏日清凉", "清爽一夏", "stripes"), ("职场简约", "低调又精致", "lilac")]
    keys = [d[0] for d in designs]
    topics = []
    for i, (name, alert, key) in enumerate(topic_names):
        # An icon, at the size the Find tab shows it: fingertips lacquered in the design.
        write_png(os.path.join(PICTURES, "topic-%d.png" % (i + 1)), TOPIC_SIDE, TOPIC_SIDE,
                  fingertips(TOPIC_SIDE, TOPIC_SIDE, painters[keys.index(key)], None, ICON_FINGERS, 0))
        add_picture("tp%d" % (i + 1), "topic-%d.png" % (i + 1), TOPIC_SIDE, TOPIC_SIDE)
        topics.append({"id": i + 1, "topic_name": name, "alert": alert, "picture": "tp%d" % (i + 1),
                       "tag_name": name, "is_hot": 1 if i < 2 else 0, "channel": ["ch1", "channel_course", "ch3", "ch4"][i % 4]})

    # Shops.
    shops = [("甲漆坊旗舰店", 31.2304, 121.4737, "黄浦区南京东路100号"), ("指尖花园美甲", 31.2200, 121.4450, "徐汇区衡山路12号"),
             ("小樱美甲工作室", 31.2397, 121.4998, "浦东新区陆家嘴环路8号"), ("糖果色美甲", 31.2571, 121.4530, "静安区延平路66号"),
             ("半岛美甲沙龙", 31.1950, 121.4370, "徐汇区漕溪北路18号"), ("星光美甲", 31.2820, 121.5040, "杨浦区五角场3号"),
             ("上门美甲小铺", 31.2000, 121.5500, "浦东新区世纪大道1号"), ("蜜桃美甲", 31.1500, 121.4200, "闵行区莘庄5号")]
    stores = []
    for i, (name, lat, lon, address) in enumerate(shops):
        salon(os.path.join(PICTURES, "shop-%d.png" % (i + 1)), 200, 150, painters[(i + 2) % len(painters)], painters,
              i + 1, True)
        add_picture("s%d" % (i + 1), "shop-%d.png" % (i + 1), 200, 150)
        stores.append({"id": i + 1, "store_name": name, "store_type": 1 if i == 6 else 0, "latitude": lat,
                       "longitude": lon, "address": address, "province": "上海", "city": "上海", "picture": "s%d" % (i + 1)})

    # Posts: 66, with 1 to 6 pictures of one design, named after it, spread over the last 40 days.
    # Each design's photos are dealt round in turn (the shops' goods take theirs from these); the
    # pictures the posts show are chosen again below, from every way of showing the photos.
    posts = []
    design_of_post = {}
    dealt = [0] * len(designs)
    shown = [d for d in range(len(designs)) if by_design[d]]
    for i in range(66):
        d = rnd.choice(shown)
        own = photos_of_design[d]
        n = min(rnd.choice([1, 1, 2, 3, 4, 6]), len(own))
        pics = [own[(dealt[d] + k) % len(own)] for k in range(n)]
        dealt[d] += n
        key, name = designs[d][0], designs[d][1]
        post = {"id": i + 1, "user": 1 + rnd.randrange(20), "content": rnd.choice(TEXTS).format(d=name),
                "pictures": pics, "tags": [rnd.choice(DESIGN_TAGS[key]), rnd.choice(SCENES)],
                "age": (66 - i) * 14 * 3600 + rnd.randrange(3600)}
        if i % 5 == 0:
            post["store"] = 1 + rnd.randrange(len(stores))
        if i % 4 == 0:  # a topic about the post's design
            about = [t + 1 for t, (_, _, k) in enumerate(topic_names) if k == key]
            post["topic"] = about[(i // 4) % len(about)]
        posts.append(post)
        design_of_post[post["id"]] = d
    posts[-1]["user"] = 2  # the newest post is by someone the sample account follows

    # Comments on two levels, likes and follows.
    comments = []
    cid = 1
    for p in posts:
        for k in range(rnd.randrange(0, 5)):
            floor = cid
            comments.append({"id": cid, "post": p["id"], "user": 1 + rnd.randrange(20), "content": rnd.choice(COMMENTS),
                             "position": k + 1, "age": max(60, p["age"] - 600 * (k + 1))})
            cid += 1
            if rnd.random() < 0.4:
                comments.append({"id": cid, "post": p["id"], "user": p["user"], "reply_to": floor,
                                 "content": rnd.choice(REPLIES), "age": max(30, p["age"] - 600 * (k + 1) - 300)})
                cid += 1
    likes = []
    for p in posts:
        for u in rnd.sample(range(1, 21), rnd.randrange(0, 12)):
            likes.append([p["id"], u, max(10, p["age"] - rnd.randrange(3600))])
    follows = [[1, u, 5 * DAY] for u in range(2, 10)]
    for u in range(2, 21):
        for t in rnd.sample(range(1, 21), 4):
            if t != u:
                follows.append([u, t, rnd.randrange(30) * DAY])

    # Banners, channels, camera banners and the start advertisement.
    banners = []
    for i, (title, detail) in enumerate([("春季新品", "{base}detail.html?id=1"), ("渐变专题", "{base}detail.html?id=2"),
                                         ("约会美甲", "{base}detail.html?id=3"), ("新人礼包", "{base}red/index.html?")]):
        banner(os.path.join(PICTURES, "banner-%d.png" % (i + 1)), 640, 260, painters[i % len(painters)],
               painters[(i + 2) % len(painters)])
        add_picture("b%d" % (i + 1), "banner-%d.png" % (i + 1), 640, 260)
        banners.append({"id": i + 1, "banner_type": "link_1", "title": title, "detail": detail, "picture": "b%d" % (i + 1),
                        "jump_id": 0})
    channels = []
    # The second channel is the tutorials' course channel: the Find tab opens the tutorial list for it.
    channel_ids = ["ch1", "channel_course", "ch3", "ch4"]
    for i, title in enumerate(["每日精选", "美甲教程", "明星同款", "季节流行"]):
        # A tile of the Find tab, at the size it is shown: the channel's title beside fingertips
        # lacquered in a design.
        w, h = CHANNEL_SIZE
        worded(os.path.join(PICTURES, "channel-%d.png" % (i + 1)), w, h,
               fingertips(w, h, painters[(i + 1) % len(painters)], painters[(i + 3) % len(painters)]),
               [(title, 26, True, 0.2 * w, h / 2, TITLE_PINK)])
        add_picture("c%d" % (i + 1), "channel-%d.png" % (i + 1), w, h)
        channels.append({"channel": channel_ids[i], "channel_title": title, "picture": "c%d" % (i + 1)})
        for k in range(6):
            post = posts[(i * 6 + k) % len(posts)]
            banners.append({"id": 100 + i * 10 + k, "channel": channel_ids[i], "banner_type": "slide",
                            "title": post["content"], "detail": "post_id=%d" % post["id"], "picture": post["pictures"][0],
                            "jump_id": post["id"]})
    for i in range(3):
        banners.append({"id": 200 + i, "banner_type": "camera", "title": designs[i][1], "detail": "",
                        "picture": "b%d" % (i + 1), "jump_id": 0})
    # The start advertisement, over the whole screen: the activity it opens above a hand's fingertips.
    w, h = START_AD_SIZE
    worded(os.path.join(PICTURES, "start-ad.png"), w, h, fingertips(w, h, painters[1], painters[0], AD_FINGERS, 0.3),
           [("春季新品", 52, True, w / 2, 0.2 * h, TITLE_PINK), ("在线试戴新款 赢取优惠券", 22, False, w / 2, 0.28 * h, LINE_GREY)])
    add_picture("ad1", "start-ad.png", w, h)
    home_banner_pictures(painters, add_picture)
    start_ad = {"ad_name": "春季新品", "file_id": "ad1", "url": "{base}detail.html?id=1"}

    shops = shops_section(stores, posts, users, add_picture, painters)
    goods_second_pictures(shops["goods"], pictures)
    # The shops' owners are shop keepers (the sample account keeps her own face), verified when
    # one of their shops is; the technicians are verified.
    for d in shops["details"]:
        owner = users[d["owner"] - 1]
        if owner["id"] != 1:
            owner["user_type"] = 2
            owner["verify_status"] = max(owner.get("verify_status", 0), d["verify"])
    for u in users:
        if u["user_type"] == 1:
            u["verify_status"] = 1
    shops["evaluations"].extend(evaluations_section(shops))

    people, more_comments = people_section(users, posts, stores, comments)
    comments.extend(more_comments)
    search = search_section([ids[0] for ids in photos_of_design if ids])
    vary_first_pictures(posts, search["tutorials"], likes, comments, pictures,
                        {pid: by_design[d] for pid, d in design_of_post.items()},
                        {t for u, t, _ in follows if u == 1})
    # The channels' slides show their posts' first pictures.
    first = {p["id"]: p["pictures"][0] for p in posts}
    for b in banners:
        if b.get("banner_type") == "slide" and b.get("jump_id") in first:
            b["picture"] = first[b["jump_id"]]
    seed = {"users": users, "pictures": pictures, "posts": posts, "comments": comments, "likes": likes,
            "follows": follows, "topics": topics, "stores": stores, "banners": banners, "channels": channels,
            "start_ad": start_ad, "tag_catalogue": catalogue, "shops": shops, "search": search,
            "designs": [{"style_id": str(101 + n), "key": d[0], "style_name": d[1], "category": d[4],
                         "age": (10 - n) * DAY} for n, d in enumerate(designs)]}
    seed.update(people)
    albums_section(seed["albums"], seed["album_follows"], posts, seed["search"]["tutorials"])
    seed["home"] = home_section()
    seed["business_areas"] = business_areas_section()
    seed["shop_red_packets"] = shop_red_packets_section(shops["details"], stores + shops["stores"])
    seed["technician_applications"] = certify_section()
    seed["chat"] = chat_section(users)
    seed["pay"] = pay_section(shops["deals"], shops["goods"])
    # The goods list's promotion banner, at the size the list shows it, names the activity it opens.
    w, h = PROMOTION_SIZE
    worded(os.path.join(PICTURES, "promotion-1.png"), w, h, fingertips(w, h, painters[0], painters[2], STRIP_FINGERS),
           [("春季新品", 38, True, 0.27 * w, 0.4 * h, TITLE_PINK), ("在线试戴新款 赢取优惠券", 17, False, 0.27 * w, 0.76 * h, LINE_GREY)])
    seed["goods"] = goods_section(shops, add_picture("pm1", "promotion-1.png", w, h))
    seed["pay_orders"] = pay_orders_section(shops["goods"])
    seed["wallet"] = wallet_section()
    seed["finance"] = finance_section()
    seed.update(order_section())
    seed.update(awards_section())
    products = {"gel": []}
    for i, (key, painter) in enumerate(painters):
        product(os.path.join(PICTURES, "product-gel-%d.png" % (i + 1)), "gel", painter(0.3, 0.5, 1))
        products["gel"].append(add_picture("pg%d" % (i + 1), "product-gel-%d.png" % (i + 1), 160, 160))
    for kind, colour in (("sponge", (250, 200, 210)), ("brush", (90, 60, 120)), ("top", (200, 210, 230))):
        product(os.path.join(PICTURES, "product-%s.png" % kind), kind, colour)
        products[kind] = add_picture("p" + kind, "product-%s.png" % kind, 160, 160)
    seed["tutorials"] = tutorials_section(seed["search"]["tutorials"], pictures, products)
    seed["evaluations"] = evaluation_orders_section(shops["deals"])
    with open(os.path.join(SEED, "seed.json"), "w", encoding="utf-8") as f:
        json.dump(seed, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
