#!/usr/bin/env python3
"""Draws the artwork of the camera and try-on pages.

Writes, below resources/images/ (each at @2x and @3x):
  tool_back      50 x 44 pt  white back arrow at the left of the header bar
  alpha_cross    44 x 44 pt  white cross of the header bar's close buttons
  camera_left    90 x 160 pt the dark shutter half above the diagonal from bottom left to top right
  camera_right   90 x 160 pt the dark shutter half below that diagonal
  menu_back      40 x 20 pt  grey downward chevron: the tool bar's hide handle
  tool_nailCells 88 x 86 pt  dark panel behind a design cell (also written plain, read by path)
  tool_nailCells_select  88 x 86 pt  the lighter panel of the selected design cell
  tool_filterCells 67 x 88 pt a dark band at the bottom of a filter cell, under its name
  main_camera_unselected, main_camera_selected  65 x 65 pt  the shutter: a ring around a disc
  main_nails     46 x 46 pt  a nail outline: opens the design bar
  返回           46 x 46 pt  a left chevron in a ring: leaves the camera
  automaticBtn   24 x 19 pt  the mode button in automatic recognition: an "A" in a rounded frame
  manualBtn      24 x 19 pt  the mode button in manual recognition: a fingertip touching a dot
  handModel      375 x 500 pt (@2x only) the hand outline guide over the camera area: a white
                 outline of an open hand, fingers up, filling the lower two thirds
The shutter halves are stretched over the whole page; together they cover it.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/camera.py [resources-folder]
"""
import os

from png import coverage, resources_root, write_png, write_scaled

ROOT = resources_root()


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def strokes(lines, width):
    def inside(x, y):
        return any(segment_distance(x, y, *l) <= width / 2 for l in lines)
    return lambda x, y: (255, 255, 255, 255 * coverage(inside, x, y))


def back_arrow(s):
    # a chevron in the left 12 points, centred on the bar's height
    return strokes([(18 * s, 22 * s, 27 * s, 13 * s), (18 * s, 22 * s, 27 * s, 31 * s)], 2.2 * s)


def cross(s):
    return strokes([(15 * s, 15 * s, 29 * s, 29 * s), (29 * s, 15 * s, 15 * s, 29 * s)], 2 * s)


def shutter(s, upper):
    w, h = 90 * s, 160 * s

    def inside(x, y):
        # above the line from (0, h) to (w, 0)
        above = y / h + x / w < 1
        return above if upper else not above

    def pixel(x, y):
        c = coverage(inside, x, y, 2)
        shade = 30 + 18 * (x / w)  # a faint sheen across the blade
        return (shade, shade - 6, shade + 4, 255 * c)
    return pixel


def panel(w, h, rgb, alpha):
    return lambda x, y: (*rgb, alpha)


def band(w, h):
    return lambda x, y: (0, 0, 0, 150 if y > 0.72 * h else 0)


def shutter_button(s, pressed):
    r = 32.5 * s

    def pixel(x, y):
        d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
        if r - 4 * s <= d <= r - 1 * s:
            return (255, 255, 255, 255)
        if d <= r - 7 * s:
            return (176, 79, 185, 255) if pressed else (255, 255, 255, 255)
        return (0, 0, 0, 0)
    return pixel


def nail_outline(s):
    c = 23 * s

    def inside(x, y):
        u, v = (x - c) / (9 * s), (y - c - 2 * s) / (14 * s)
        e = u * u + (v if v < 0 else v * 0.6) ** 2
        return 0.72 <= e <= 1.0
    return lambda x, y: (255, 255, 255, 255 * coverage(inside, x, y))


def back_ring(s):
    c = 23 * s
    ring = lambda x, y: 19 * s <= ((x - c) ** 2 + (y - c) ** 2) ** 0.5 <= 21 * s
    chevron = strokes([(20 * s, 23 * s, 27 * s, 16 * s), (20 * s, 23 * s, 27 * s, 30 * s)], 2.2 * s)

    def pixel(x, y):
        a = max(coverage(ring, x, y), chevron(x, y)[3] / 255)
        return (255, 255, 255, 255 * a)
    return pixel


def mode_frame(s, inner):
    w, h = 24 * s, 19 * s
    frame = [(1 * s, 1 * s, w - s, 1 * s), (w - s, 1 * s, w - s, h - s), (w - s, h - s, s, h - s), (s, h - s, s, s)]
    return strokes(frame + inner, 1.4 * s)


def auto_icon(s):
    return mode_frame(s, [(7 * s, 15 * s, 12 * s, 4 * s), (12 * s, 4 * s, 17 * s, 15 * s), (9 * s, 11 * s, 15 * s, 11 * s)])


def manual_icon(s):
    dot = [(12 * s, 13 * s, 12 * s, 13.5 * s)]
    finger = [(10 * s, 11 * s, 10 * s, 4 * s), (14 * s, 11 * s, 14 * s, 4 * s), (10 * s, 4 * s, 14 * s, 4 * s)]
    return mode_frame(s, dot + finger)


def capsule_distance(px, py, ax, ay, bx, by, r):
    return segment_distance(px, py, ax, ay, bx, by) - r


def hand_outline(s):
    # An open left hand seen from the back, in points: four fingers and a thumb (capsules) on a palm.
    fingers = [(118, 250, 104, 150, 21), (170, 235, 166, 112, 22), (222, 238, 230, 122, 21), (268, 262, 286, 180, 19),
               (110, 360, 62, 282, 24)]
    palm = (190, 340, 190, 400, 92)
    shapes = [tuple(v * s for v in f) for f in fingers + [palm]]
    half = 1.6 * s

    def inside(x, y):
        d = min(capsule_distance(x, y, *c) for c in shapes)
        return abs(d) <= half

    def pixel(x, y):
        if y < 90 * s or y > 500 * s:
            return (0, 0, 0, 0)
        return (255, 255, 255, 230 * coverage(inside, x, y, 2))
    return pixel


ART = [
    ("tool_back", 50, 44, back_arrow),
    ("alpha_cross", 44, 44, cross),
    ("camera_left", 90, 160, lambda s: shutter(s, True)),
    ("camera_right", 90, 160, lambda s: shutter(s, False)),
    ("menu_back", 40, 20, lambda s: strokes([(12 * s, 7 * s, 20 * s, 13 * s), (28 * s, 7 * s, 20 * s, 13 * s)], 2 * s)),
    ("tool_nailCells", 88, 86, lambda s: panel(88 * s, 86 * s, (28, 22, 29), 255)),
    ("tool_nailCells_select", 88, 86, lambda s: panel(88 * s, 86 * s, (52, 36, 56), 255)),
    ("tool_filterCells", 67, 88, lambda s: band(67 * s, 88 * s)),
    ("main_camera_unselected", 65, 65, lambda s: shutter_button(s, False)),
    ("main_camera_selected", 65, 65, lambda s: shutter_button(s, True)),
    ("main_nails", 46, 46, nail_outline),
    ("返回", 46, 46, back_ring),
    ("automaticBtn", 24, 19, auto_icon),
    ("manualBtn", 24, 19, manual_icon),
]

# Resources the pages read by file path under their plain name.
PLAIN = [("tool_nailCells", 88, 86, lambda s: panel(88 * s, 86 * s, (28, 22, 29), 255))]

if __name__ == "__main__":
    for name, w, h, make in ART:
        write_scaled(ROOT, name, w, h, make)
    write_scaled(ROOT, "handModel", 375, 500, hand_outline, scales=(2,))
    for name, w, h, make in PLAIN:
        write_png(os.path.join(ROOT, "images", name + ".png"), w * 2, h * 2, make(2))
