#!/usr/bin/env python3
"""Draws the artwork of the photo-editing views.

Writes, below resources/images/ (at @2x and @3x unless said):
  tag_edit                 20 x 20 pt  the tag picker's "custom tag" pencil, pink
  tag_selected_bg          40 x 30 pt  a chosen tag's chip: a dark rounded tile, a small cross in its
                                       right end cap (stretched between caps 10, 10, 10, 25)
  3tag_selectflag@2x.png   46 x 46 pt  (one file, 92 x 92 px) a tag button's selection mark: a pink
                                       ring with a tick
  slider_description       39 x 23 pt  the whitening badge behind "美白": a purple rounded tile
  reset_nor / reset_hit    49 x 28 pt  the edit bars' reset: a circular arrow (white / pink)
  rotate_leftnor / _lefthit, rotate_rightnor / _righthit   63 x 20 pt  a turning arrow
  radio_nor / radio_hit    72 x 28 pt  the aspect-ratio button: a framed rectangle
  cut_nor / cut_hit        70 x 26 pt  the cut button: crop corners
  test_gif_1, test_gif_2   100 x 100 px  two frames of a red dot circling the centre (GIF writer)
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/photo_editing.py [resources-folder]
"""
import math
import os

from png import coverage, resources_root, write_png, write_scaled

ROOT = resources_root()
PINK = (240, 66, 131)
WHITE = (255, 255, 255)
PURPLE = (176, 94, 253)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def strokes(colour, segments, width):
    """Line segments (in points) of the given width in one colour on a clear ground."""
    def make(s):
        def inside(x, y):
            u, v = x / s, y / s
            return any(segment_distance(u, v, *seg) <= width / 2 for seg in segments)
        return lambda x, y: colour + (255 * coverage(inside, x, y),)
    return make


def rounded(colour, w, h, r, alpha=255):
    def make(s):
        def inside(x, y):
            u, v = x / s, y / s
            cx = min(max(u, r), w - r)
            cy = min(max(v, r), h - r)
            return (u - cx) ** 2 + (v - cy) ** 2 <= r * r
        return lambda x, y: colour + (alpha * coverage(inside, x, y),)
    return make


def chip(s):
    tile = rounded((106, 100, 108), 40, 30, 8)(s)
    cross = strokes(WHITE, [(29, 11, 35, 19), (35, 11, 29, 19)], 1.5)(s)

    def pixel(x, y):
        c = cross(x, y)
        if c[3] > 0:
            a = c[3] / 255
            t = tile(x, y)
            return tuple(c[i] * a + t[i] * (1 - a) for i in range(3)) + (max(t[3], c[3]),)
        return tile(x, y)
    return pixel


def mark(s):
    def ring(x, y):
        d = ((x / s - 23) ** 2 + (y / s - 23) ** 2) ** 0.5
        return 19 <= d <= 22

    def tick(x, y):
        u, v = x / s, y / s
        return min(segment_distance(u, v, 14, 23, 20, 29), segment_distance(u, v, 20, 29, 32, 16)) <= 1.8

    def pixel(x, y):
        a = max(coverage(ring, x, y), coverage(tick, x, y))
        return PINK + (255 * a,)
    return pixel


def arc_arrow(colour, cx, cy, r, start, end, head_at_end=True):
    """An arc (degrees, clockwise on screen) with an arrow head, as segments."""
    segments = []
    steps = 16
    pts = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    for p, q in zip(pts, pts[1:]):
        segments.append(p + q)
    tip = pts[-1] if head_at_end else pts[0]
    prev = pts[-2] if head_at_end else pts[1]
    dx, dy = tip[0] - prev[0], tip[1] - prev[1]
    n = (dx * dx + dy * dy) ** 0.5
    dx, dy = dx / n, dy / n
    for side in (1, -1):
        bx = tip[0] - 4 * dx + side * 3 * -dy
        by = tip[1] - 4 * dy + side * 3 * dx
        segments.append(tip + (bx, by))
    return strokes(colour, segments, 1.6)


def rotate_arrow(colour, leftwards):
    if leftwards:
        return arc_arrow(colour, 31.5, 14, 7, -20, -200)
    return arc_arrow(colour, 31.5, 14, 7, 200, 380)


def frame(colour):
    return strokes(colour, [(26, 7, 46, 7), (46, 7, 46, 21), (46, 21, 26, 21), (26, 21, 26, 7)], 1.6)


def crop(colour):
    return strokes(colour, [(28, 4, 28, 19), (28, 19, 43, 19), (25, 7, 40, 7), (40, 7, 40, 22)], 1.6)


def dot_frame(angle):
    def pixel(x, y):
        cx = 50 + 25 * math.cos(angle)
        cy = 50 + 25 * math.sin(angle)
        d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
        return (255, 0, 0, 255) if d <= 5 else (255, 255, 255, 255)
    return pixel


if __name__ == "__main__":
    write_scaled(ROOT, "tag_edit", 20, 20, strokes(PINK, [(5, 15, 14, 6), (14, 6, 16, 8), (16, 8, 7, 17),
                                                          (7, 17, 4, 17), (4, 17, 5, 15)], 1.6))
    write_scaled(ROOT, "tag_selected_bg", 40, 30, chip)
    write_png(os.path.join(ROOT, "images", "3tag_selectflag@2x.png"), 92, 92, mark(2))
    write_scaled(ROOT, "slider_description", 39, 23, rounded(PURPLE, 39, 23, 11.5, 200))
    for state, colour in (("nor", WHITE), ("hit", PINK)):
        write_scaled(ROOT, "reset_" + state, 49, 28, arc_arrow(colour, 24.5, 14, 8, 200, 480))
        write_scaled(ROOT, "rotate_left" + state, 63, 20, rotate_arrow(colour, True))
        write_scaled(ROOT, "rotate_right" + state, 63, 20, rotate_arrow(colour, False))
        write_scaled(ROOT, "radio_" + state, 72, 28, frame(colour))
        write_scaled(ROOT, "cut_" + state, 70, 26, crop(colour))
    write_png(os.path.join(ROOT, "images", "test_gif_1.png"), 100, 100, dot_frame(0))
    write_png(os.path.join(ROOT, "images", "test_gif_2.png"), 100, 100, dot_frame(math.pi))
