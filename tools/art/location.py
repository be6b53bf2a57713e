#!/ usr / bin / env python3
"""Draws the artwork of the location screens.

Writes, below resources/images/ (@2x and @3x):
  citySelectV            11 x 6 pt   the navigation-bar city button's down arrow: a grey chevron
  3tagMapZoomIn          22 x 22 pt  the map's zoom-in button: a dark plus
  3tagMapZoomInOff       22 x 22 pt  the same, light grey (pressed, or at the largest zoom)
  3tagMapZoomOut         22 x 22 pt  the map's zoom-out button: a dark minus
  3tagMapZoomOutOff      22 x 22 pt  the same, light grey (pressed, or at the smallest zoom)
  3tagBackSelfLocation   22 x 22 pt  back to my position: a ring with a centre dot and four ticks
The map screens' drop arrow (3tagStoreGrayDrop) comes from tools/art/search.py and the city
screen's back image (3tagMoveCollectNormal) from an earlier script.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/location.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
GREY = (102, 102, 102)
DARK = (68, 68, 68)
LIGHT = (200, 200, 200)
BLUE = (51, 133, 255)


def shape(colour, inside):
    """A one-colour mark: inside(x, y) in points."""

    def make(s):
        def pixel(x, y):
            return colour + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

        return pixel

    return make


def chevron(x, y):
    """A down-pointing chevron, 1.4 pt thick, over an 11 x 6 box."""
    return abs(y - (x if x <= 5.5 else 11 - x) * 0.9) <= 0.9 and 0 <= y <= 6 and 0.3 <= x <= 10.7


def plus(x, y):
    bar = 1.1
    return (abs(y - 11) <= bar and 4 <= x <= 18) or (abs(x - 11) <= bar and 4 <= y <= 18)


def minus(x, y):
    return abs(y - 11) <= 1.1 and 4 <= x <= 18


def target(x, y):
    d = math.hypot(x - 11, y - 11)
    ring = 5.2 <= d <= 6.8
    dot = d <= 2.4
    ticks = (abs(x - 11) <= 0.8 and (2 <= y <= 5.2 or 16.8 <= y <= 20)) or (
        abs(y - 11) <= 0.8 and (2 <= x <= 5.2 or 16.8 <= x <= 20))
    return ring or dot or ticks


def main():
    write_scaled(ROOT, "citySelectV", 11, 6, shape(GREY, chevron))
    write_scaled(ROOT, "3tagMapZoomIn", 22, 22, shape(DARK, plus))
    write_scaled(ROOT, "3tagMapZoomInOff", 22, 22, shape(LIGHT, plus))
    write_scaled(ROOT, "3tagMapZoomOut", 22, 22, shape(DARK, minus))
    write_scaled(ROOT, "3tagMapZoomOutOff", 22, 22, shape(LIGHT, minus))
    write_scaled(ROOT, "3tagBackSelfLocation", 22, 22, shape(BLUE, target))


if __name__ == "__main__":
    main()
