#!/usr/bin/env python3
"""Draws the artwork of the chat and customer-service screens.

Writes, below resources/images/ (@2x and @3x):
  home_service_online  32 x 32  the popup's "在线客服" button: a pink disc with a white speech bubble
  home_service_phone   32 x 32  the popup's "客服电话" button: a blue disc with a white handset
The popup's pointer "trangele" comes from tools/art/search.py, its rows' arrow "3tag_into" from
tools/art/deal.py. The button icons leave the rest of
their 90-point buttons to the titles beside and under them.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/chat.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
SERVICE_PINK = (255, 71, 112)
PHONE_BLUE = (72, 160, 255)


def disc(x, y):
    return math.hypot(x - 30, y - 30) <= 29.5


def bubble(x, y):
    """A rounded speech bubble with a tail at its lower left and three dots cut out."""
    body = ((x - 30) / 17) ** 2 + ((y - 28) / 12) ** 2 <= 1
    tail = 18 <= x <= 26 and 34 <= y <= 44 and (x - 18) >= (y - 34) * 0.8 - 0.5 and y <= 44 - (x - 18) * 0.6
    dots = any(math.hypot(x - cx, y - 28) <= 2.2 for cx in (23, 30, 37))
    return (body or tail) and not dots


def handset(x, y):
    """A telephone handset: two ear pieces joined by a curved grip."""
    grip = 12 <= math.hypot(x - 40, y - 40) <= 21 and x <= 37 and y <= 37
    ear = math.hypot(x - 21, y - 41) <= 7 or math.hypot(x - 41, y - 21) <= 7
    return grip or ear


def icon(colour, sign):
    def make(s):
        def pixel(x, y):
            a = coverage(lambda px, py: disc(px / s, py / s), x, y)
            if a <= 0:
                return (0, 0, 0, 0)
            m = coverage(lambda px, py: disc(px / s, py / s) and sign(px / s, py / s), x, y) / a
            return tuple(c * (1 - m) + w * m for c, w in zip(colour, WHITE)) + (255 * a,)

        return pixel

    return make


def scaled_down(make, factor):
    """A 60-point drawing painted at `factor` of its size."""
    return lambda s: make(s * factor)


def main():
    write_scaled(ROOT, "home_service_online", 32, 32, scaled_down(icon(SERVICE_PINK, bubble), 32 / 60))
    write_scaled(ROOT, "home_service_phone", 32, 32, scaled_down(icon(PHONE_BLUE, handset), 32 / 60))


if __name__ == "__main__":
    main()
