#!/usr/bin/env python3
"""Draws the try-on artwork and builds the seed design library.

Writes, below resources/:
  nails/<key>_2D_<i>.png, nails/<key>_3D_<i>.png   nail textures, one per finger (i = 0..4)
  nails/<key>.png, nails/<key>_bg.png              thumbnail and background (a frame) of each design
  nailsDateBase.sqlite                              the seed library: table `nails`, one row per design
  lacquers.xml                                      the XML catalogue of the same designs
  nailInfo_debug.json                               the JSON catalogue of the same designs
  images/waiting_camera@2x|@3x.png, images/waiting_animation@2x|@3x.png,
  images/edit_nail_border@2x|@3x.png, images/edit_nail_delete@2x|@3x.png
Only the standard library is used (PNG through zlib), so the output is the same everywhere; the
nails are drawn by supersampling (SUPERSAMPLE x SUPERSAMPLE samples per pixel, averaged: an area
filter), so their edges, dots, tips and gradients come out smooth without a drawing library.
Run: python3 tools/art/nails.py [resources-folder]   (about a minute)
"""
import json
import math
import os
import sqlite3

from png import coverage, resources_root, write_png

ROOT = resources_root()


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# A nail texture is drawn centred on the fingertip and turned so that its top row points past the
# free end of the nail and its bottom row towards the nail's base. The painted nail therefore lies
# in the lower half: its free edge just below the middle row (on the tip), its base about one nail
# width further down. The upper half stays transparent.
TEX_W, TEX_H = 64, 128
NAIL_W = TEX_W * 0.78          # across the nail, in texture pixels
NAIL_TOP = TEX_H / 2 + 1.5     # the free edge
NAIL_LEN = NAIL_W * 1.1        # free edge to cuticle
SUPERSAMPLE = 8                # samples per pixel and axis; the average is the pixel (area filter)


def nail_shape(u, v):
    """Coverage of the nail at nail coordinates u (across, -1..1 at the widest) and v (0 at the free
    edge, 1 at the cuticle): 1 inside, 0 outside, a soft ramp at the cuticle end."""
    if v < 0 or v > 1.0:
        return 0.0
    # Sides taper gently towards the cuticle.
    half = 1.0 - 0.10 * v * v
    cap = 0.46  # the rounded free edge, in v units (about half a nail width)
    if v < cap:
        d = (cap - v) / cap
        half *= math.sqrt(max(0.0, 1 - d * d))
    end = 0.82  # the cuticle end is rounded and fades out
    if v > end:
        d = (v - end) / (1 - end)
        half *= math.sqrt(max(0.0, 1 - d * d))
    if abs(u) > half:
        return 0.0
    return 1.0 - 0.55 * smoothstep(0.86, 1.0, v + 0.35 * (u * u))


def sakura(u, v, finger):
    return (246, 150, 184)


def lilac(u, v, finger):
    return mix((204, 164, 255), (98, 50, 190), v)


def french(u, v, finger):
    if v < 0.24 + 0.14 * u * u:  # the white tip's smile line
        colour = (252, 251, 248)
    else:
        colour = (244, 206, 196)
    if finger == 3:  # a little glitter on the ring finger
        gx, gy = u * 9, v * 12
        cx, cy = math.floor(gx), math.floor(gy)
        h = (cx * 73 + cy * 151 + 7) % 97 / 97.0
        ox, oy = 0.25 + 0.5 * h, 0.25 + 0.5 * ((h * 7) % 1)
        if (gx - cx - ox) ** 2 + (gy - cy - oy) ** 2 < 0.03 and h > 0.72:
            colour = (255, 214, 120)
    return colour


def dots(u, v, finger):
    # Round dots on a staggered grid, in nail-width units so that they stay round.
    x = u * 0.5 + 1.0
    y = v * NAIL_LEN / NAIL_W
    pitch = 0.25
    row = math.floor(y / pitch)
    shift = pitch / 2 if row % 2 else 0.0
    dx = (x + shift) % pitch - pitch / 2
    dy = y % pitch - pitch / 2
    return (255, 255, 255) if dx * dx + dy * dy < (pitch * 0.3) ** 2 else (34, 46, 112)


def stripes(u, v, finger):
    x = u * 0.5
    y = v * NAIL_LEN / NAIL_W
    return (222, 34, 58) if math.floor((x + y) / 0.16) % 2 == 0 else (255, 244, 236)


DESIGNS = [
    # key, display name, nail type (1: 2D and 3D, 2: 2D only, 3: 3D only), painter, category, tags
    ("sakura", "樱花粉", 1, sakura, "纯色", "粉色,日常"),
    ("lilac", "渐变紫", 1, lilac, "渐变", "紫色,渐变"),
    ("french", "法式白边", 2, french, "法式", "法式,优雅"),
    ("dots", "藏青波点", 2, dots, "图案", "波点,复古"),
    ("stripes", "红白条纹", 3, stripes, "图案", "条纹,活力"),
]


def lacquer(painter, finger, u, v, shaded):
    """The design's colour with the lacquer's light: a gloss streak and shade along the sides."""
    colour = painter(u, v, finger)
    side = abs(u) / max(1e-6, 1.0 - 0.10 * v * v)
    colour = mix(colour, (0, 0, 0), (0.30 if shaded else 0.20) * side ** 3)
    gloss = (1 - smoothstep(0.0, 0.13, abs(u + 0.42))) * smoothstep(0.08, 0.22, v) * (1 - smoothstep(0.55, 0.8, v))
    colour = mix(colour, (255, 255, 255), gloss * (0.6 if shaded else 0.5))
    return colour


def render_nail(w, h, cx, top, width, length, painter, finger, shaded):
    """Pixels of a w x h picture with one nail, free edge up, centred at cx, from row top down to
    top + length, `width` wide. Each pixel averages SUPERSAMPLE^2 samples of colour and coverage."""
    n = SUPERSAMPLE
    offsets = [(i + 0.5) / n for i in range(n)]
    x0, x1 = int(cx - width / 2) - 1, int(cx + width / 2) + 2
    y0, y1 = int(top) - 1, int(top + length) + 2
    pixels = {}
    for y in range(max(0, y0), min(h, y1)):
        for x in range(max(0, x0), min(w, x1)):
            cov = 0.0
            acc = [0.0, 0.0, 0.0]
            for oy in offsets:
                v = (y + oy - top) / length
                for ox in offsets:
                    u = (x + ox - cx) / (width / 2)
                    a = nail_shape(u, v)
                    if a > 0:
                        c = lacquer(painter, finger, u, v, shaded)
                        cov += a
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
            if cov > 0:
                pixels[(x, y)] = (acc[0] / cov, acc[1] / cov, acc[2] / cov, 255 * cov / (n * n))

    def pixel(x, y):
        return pixels.get((x, y), (0, 0, 0, 0))

    return pixel


def nail_texture(painter, finger, shaded):
    return render_nail(TEX_W, TEX_H, TEX_W / 2, NAIL_TOP, NAIL_W, NAIL_LEN, painter, finger, shaded)


def thumbnail(painter):
    size = 96
    length = size - 6
    width = length / 1.1
    return size, size, render_nail(size, size, size / 2, 3, width, length, painter, 1, False)


def background(painter):
    """The design's background, laid over the camera picture and the photo: a frame of the design's
    pattern around a transparent window, so that the hand under it stays in sight."""
    w, h = 240, 320
    band, radius = 12, 24  # the frame's width and the window's corner radius, in pixels

    def window(px, py):
        x0, y0, x1, y1 = band, band, w - band, h - band
        qx = min(max(px, x0 + radius), x1 - radius)
        qy = min(max(py, y0 + radius), y1 - radius)
        return x0 <= px <= x1 and y0 <= py <= y1 and (px - qx) ** 2 + (py - qy) ** 2 <= radius * radius

    def pixel(x, y):
        cover = 1 - coverage(window, x, y)
        if cover == 0:
            return (0, 0, 0, 0)
        base = painter(((x / 24.0) % 2) - 1, (y / 48.0) % 1, 1)
        return mix(base, (255, 255, 255), 0.15) + (255 * cover,)

    return w, h, pixel


def ui_images():
    images = {}

    def camera(scale):
        s = 30 * scale

        def pixel(x, y):
            body = coverage(lambda px, py: 3 * scale <= px <= s - 3 * scale and 8 * scale <= py <= s - 5 * scale, x, y)
            bump = coverage(lambda px, py: 10 * scale <= px <= 20 * scale and 5 * scale <= py <= 9 * scale, x, y)
            c = s / 2, s / 2 + 1.5 * scale
            lens = coverage(lambda px, py: (px - c[0]) ** 2 + (py - c[1]) ** 2 <= (6 * scale) ** 2, x, y)
            a = max(body, bump) * (1 - lens * 0.8)
            return (255, 255, 255, 255 * a)

        return s, s, pixel

    def spinner(scale):
        s = 30 * scale

        def inside(px, py):
            dx, dy = px - s / 2, py - s / 2
            r = math.hypot(dx, dy)
            return 11 * scale <= r <= 14 * scale and math.atan2(dy, dx) > -math.pi * 0.6

        return s, s, lambda x, y: (252, 76, 118, 255 * coverage(inside, x, y))

    def border(scale):
        w, h, t, r = 24 * scale, 30 * scale, 1.5 * scale, 6 * scale

        def rounded(px, py, inset):
            x0, y0, x1, y1 = inset, inset, w - inset, h - inset
            rr = max(0.0, r - inset)
            qx = min(max(px, x0 + rr), x1 - rr)
            qy = min(max(py, y0 + rr), y1 - rr)
            return x0 <= px <= x1 and y0 <= py <= y1 and (px - qx) ** 2 + (py - qy) ** 2 <= rr * rr

        return w, h, lambda x, y: (255, 255, 255, 255 * coverage(lambda px, py: rounded(px, py, 0) and not rounded(px, py, t), x, y))

    def delete(scale):
        s = 19 * scale

        def pixel(x, y):
            disc = coverage(lambda px, py: (px - s / 2) ** 2 + (py - s / 2) ** 2 <= (s / 2) ** 2, x, y)
            if disc == 0:
                return (0, 0, 0, 0)

            def cross(px, py):
                dx, dy = px - s / 2, py - s / 2
                arm = 4.5 * scale
                return (abs(dx - dy) <= 1.2 * scale or abs(dx + dy) <= 1.2 * scale) and abs(dx) <= arm and abs(dy) <= arm

            return mix((235, 64, 80), (255, 255, 255), coverage(cross, x, y)) + (255 * disc,)

        return s, s, pixel

    for name, painter in (("waiting_camera", camera), ("waiting_animation", spinner),
                          ("edit_nail_border", border), ("edit_nail_delete", delete)):
        for scale in (2, 3):
            images["images/%s@%dx.png" % (name, scale)] = painter(scale)
    return images


def main():
    for key, _, kind, painter, _, _ in DESIGNS:
        for finger in range(5):
            if kind in (1, 2):
                write_png(os.path.join(ROOT, "nails", "%s_2D_%d.png" % (key, finger)), TEX_W, TEX_H,
                          nail_texture(painter, finger, False))
            if kind in (1, 3):
                write_png(os.path.join(ROOT, "nails", "%s_3D_%d.png" % (key, finger)), TEX_W, TEX_H,
                          nail_texture(painter, finger, True))
        w, h, px = thumbnail(painter)
        write_png(os.path.join(ROOT, "nails", key + ".png"), w, h, px)
        w, h, px = background(painter)
        write_png(os.path.join(ROOT, "nails", key + "_bg.png"), w, h, px)
    for rel, (w, h, px) in ui_images().items():
        write_png(os.path.join(ROOT, rel), w, h, px)

    # The seed library. Shipped designs (SourceType 0) name their files relative to the resources.
    db_path = os.path.join(ROOT, "nailsDateBase.sqlite")
    if os.path.exists(db_path):
        os.remove(db_path)
    db = sqlite3.connect(db_path)
    db.execute("""CREATE TABLE nails (
        ID INTEGER PRIMARY KEY AUTOINCREMENT,
        Service_ID TEXT, NailName TEXT, StoreID TEXT, Category TEXT, Tags TEXT,
        NailType INTEGER, SourceType INTEGER,
        FileNameStr_2D TEXT, FileNameStr_3D TEXT, ThumbStr TEXT, AllExit INTEGER,
        FileNameStr_GIF TEXT DEFAULT '', FileBackground TEXT DEFAULT '', FileGifBackground TEXT DEFAULT '')""")
    for number, (key, name, kind, _, category, tags) in enumerate(DESIGNS, start=1):
        names2d = ",".join("nails/%s_2D_%d.png" % (key, i) for i in range(5)) if kind in (1, 2) else ""
        names3d = ",".join("nails/%s_3D_%d.png" % (key, i) for i in range(5)) if kind in (1, 3) else ""
        gif = names2d or names3d
        db.execute("""INSERT INTO nails (Service_ID, NailName, StoreID, Category, Tags, NailType, SourceType,
                      FileNameStr_2D, FileNameStr_3D, ThumbStr, AllExit, FileNameStr_GIF, FileBackground,
                      FileGifBackground) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 1, ?, ?, ?)""",
                   ("local_%d" % number, name, "Lacquer", category, tags, kind, names2d, names3d,
                    "nails/%s.png" % key, gif, "nails/%s_bg.png" % key, "nails/%s_bg.png" % key))
    db.commit()
    db.execute("VACUUM")
    db.close()

    # The XML catalogue: texture names give <name>_2D_<i>.png / <name>_3D_<i>.png and <name>.png.
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<lacquer>"]
    for number, (key, name, kind, _, _, _) in enumerate(DESIGNS, start=1):
        lines.append("  <nail>")
        lines.append('    <id data="%d"/>' % number)
        lines.append('    <flag data="%d"/>' % kind)
        lines.append('    <modelName data="nail"/>')
        lines.append('    <textureName data="%s"/>' % key)
        lines.append('    <styleName data="%s"/>' % name)
        lines.append("  </nail>")
    lines.append("</lacquer>")
    with open(os.path.join(ROOT, "lacquers.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")

    # The JSON catalogue of the catalogue manager: only designs drawable both ways have 2D and 3D.
    styles = {}
    for key, name, kind, _, category, _ in DESIGNS:
        if kind != 1:
            continue
        styles.setdefault(category, []).append({key: {
            "thumb": key + ".png", "name": name, "style_name": name,
            "2D_images": ["%s_2D_%d.png" % (key, i) for i in range(5)],
            "3D_images": ["%s_3D_%d.png" % (key, i) for i in range(5)]}})
    info = {"version": 1, "base_url": "", "contents": {},
            "content": {"c%d" % n: {"category_name": c, "styles": s}
                        for n, (c, s) in enumerate(sorted(styles.items()), start=1)}}
    with open(os.path.join(ROOT, "nailInfo_debug.json"), "w", encoding="utf-8") as f:
        json.dump(info, f, ensure_ascii=False, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
