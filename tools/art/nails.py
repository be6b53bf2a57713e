#!/usr/bin/env python3
"""Draws the try-on artwork and builds the seed design library.

Writes, below resources/:
  nails/<key>_2D_<i>.png, nails/<key>_3D_<i>.png   nail textures, one per finger (i = 0..4)
  nails/<key>.png, nails/<key>_bg.png              thumbnail and background of each design
  nailsDateBase.sqlite                              the seed library: table `nails`, one row per design
  lacquers.xml                                      the XML catalogue of the same designs
  nailInfo_debug.json                               the JSON catalogue of the same designs
  images/waiting_camera@2x|@3x.png, images/waiting_animation@2x|@3x.png,
  images/edit_nail_border@2x|@3x.png, images/edit_nail_delete@2x|@3x.png
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/nails.py [resources-folder]
"""
import json
import math
import os
import sqlite3

from png import coverage, resources_root, write_png

ROOT = resources_root()


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


# A nail: a half ellipse at the top (the free edge), straight sides, softly rounded base.
NAIL_W, NAIL_H = 64, 128


def nail_inside(px, py, w=NAIL_W, h=NAIL_H):
    rx = w / 2 - 1
    cx = w / 2
    top = rx * 1.1
    if py < 1 or py > h - 1 or abs(px - cx) > rx:
        return False
    if py < top:
        dy = (top - py) / (top - 1)
        return ((px - cx) / rx) ** 2 + dy ** 2 <= 1
    base = h - 1 - rx * 0.5
    if py > base:
        dy = (py - base) / (rx * 0.5)
        return ((px - cx) / rx) ** 2 + dy ** 2 <= 1
    return True


def sakura(x, y, finger):
    return (255, 158, 190)


def lilac(x, y, finger):
    return mix((196, 150, 255), (104, 52, 196), y / NAIL_H)


def french(x, y, finger):
    smile = NAIL_H * 0.22 + 6 * math.cos((x - NAIL_W / 2) / NAIL_W * math.pi)
    if finger == 3 and (x * 7 + y * 13) % 23 == 0:
        return (255, 215, 120)  # a little glitter on the ring finger
    return (252, 252, 250) if y < smile else (246, 214, 200)


def dots(x, y, finger):
    cx = (x % 16) - 8
    cy = ((y + (8 if (x // 16) % 2 else 0)) % 16) - 8
    return (255, 255, 255) if cx * cx + cy * cy < 14 else (36, 48, 112)


def stripes(x, y, finger):
    return (226, 36, 60) if ((x + y) // 10) % 2 == 0 else (255, 244, 236)


DESIGNS = [
    # key, display name, nail type (1: 2D and 3D, 2: 2D only, 3: 3D only), painter, category, tags
    ("sakura", "樱花粉", 1, sakura, "纯色", "粉色,日常"),
    ("lilac", "渐变紫", 1, lilac, "渐变", "紫色,渐变"),
    ("french", "法式白边", 2, french, "法式", "法式,优雅"),
    ("dots", "藏青波点", 2, dots, "图案", "波点,复古"),
    ("stripes", "红白条纹", 3, stripes, "图案", "条纹,活力"),
]


def nail_texture(painter, finger, shaded):
    def pixel(x, y):
        a = coverage(nail_inside, x, y)
        if a == 0:
            return (0, 0, 0, 0)
        colour = painter(x, y, finger)
        # A soft highlight down the left third: the lacquer's gloss.
        gloss = max(0.0, 1 - abs(x - NAIL_W * 0.3) / (NAIL_W * 0.12)) * (0.35 if shaded else 0.18)
        colour = mix(colour, (255, 255, 255), gloss)
        if shaded:
            edge = abs(x - NAIL_W / 2) / (NAIL_W / 2)
            colour = mix(colour, (0, 0, 0), 0.25 * edge ** 3)
        return colour + (255 * a,)

    return pixel


def thumbnail(painter):
    size = 96
    k = size / NAIL_H  # the whole nail, as tall as the square, in its middle
    left = (size - NAIL_W * k) / 2

    def inside(px, py):
        return nail_inside((px - left) / k, py / k)

    def pixel(x, y):
        a = coverage(inside, x, y)
        if a == 0:
            return (0, 0, 0, 0)
        nx = max(0, min(NAIL_W - 1, int((x + 0.5 - left) / k)))
        ny = max(0, min(NAIL_H - 1, int((y + 0.5) / k)))
        return painter(nx, ny, 1) + (255 * a,)

    return size, size, pixel


def background(painter):
    w, h = 120, 160

    def pixel(x, y):
        base = painter((x * 2) % NAIL_W, (y * 2) % NAIL_H, 1)
        return mix(base, (255, 255, 255), 0.7) + (255,)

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
                write_png(os.path.join(ROOT, "nails", "%s_2D_%d.png" % (key, finger)), NAIL_W, NAIL_H,
                          nail_texture(painter, finger, False))
            if kind in (1, 3):
                write_png(os.path.join(ROOT, "nails", "%s_3D_%d.png" % (key, finger)), NAIL_W, NAIL_H,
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
