#!/usr/bin/env python3
"""Draws the artwork of the share sheet that no other script draws.

Writes, below resources/images/:
  copy_link_icon@2x/@3x  50 x 50 pt   the "复制链接" target: two white chain links on grey-blue
  Icon.png               114 x 114 px the application's icon as a share thumbnail (the about
                                      page's icon at twice its size)
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/share.py [resources-folder]
"""
import math
import os

from me_settings import icon
from png import resources_root, write_png, write_scaled

ROOT = resources_root()
BLUE = (96, 125, 160)


def chain(w, h):
    def ring_distance(u, v, cx, cy, rx, ry):
        # distance to a stadium-shaped ring tilted by 45 degrees around (cx, cy)
        a = math.radians(-45)
        x, y = u - cx, v - cy
        x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
        dx = max(abs(x) - rx, 0.0)
        return abs(math.hypot(dx, y) - ry)

    def pixel(x, y):
        u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
        r = math.hypot(u, v)
        if r > 0.47:
            return (0, 0, 0, 0)
        edge = min(1.0, (0.47 - r) * w)
        d = min(ring_distance(u, v, -0.09, 0.09, 0.07, 0.08), ring_distance(u, v, 0.09, -0.09, 0.07, 0.08))
        if d < 0.028:
            return (255, 255, 255, int(255 * edge))
        return (*BLUE, int(255 * edge))
    return pixel


if __name__ == "__main__":
    write_scaled(ROOT, "copy_link_icon", 50, 50, lambda s: chain(50 * s, 50 * s))
    write_png(os.path.join(ROOT, "images", "Icon.png"), 114, 114, icon(2))
