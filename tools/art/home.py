#!/usr/bin/env python3
"""Draws the artwork of the Home tab: the five entry icons (a white sign on a coloured disc) and
the clock of the goods list's update tile.

Writes, below resources/images/ (@2x and @3x):
  index_action_0  40 x 40  at home: a house         index_action_3  40 x 40  the mall: a bag
  index_action_1  40 x 40  at the shop: a shop      index_action_4  40 x 40  open a shop: a plus
  index_action_2  40 x 40  shops: a map pin         uptime_3        14 x 14  a pink clock
  home_service_icon  22 x 22  the customer-service button of the navigation bar: a pink headset
The booking marks "tostore" and "tohome" of the goods tiles come from tools/art/search.py, the
carousel's dots "order_cycle_normal" and "order_cycle_select" are in resources/images/ already.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/home.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
UPDATE_PINK = (252, 122, 151)
DISCS = [(255, 112, 150), (255, 150, 64), (72, 182, 255), (160, 110, 240), (64, 200, 140)]


def disc(x, y):
    return math.hypot(x - 20, y - 20) <= 19.5


def house(x, y):
    roof = 9 <= y <= 20 and abs(x - 20) <= (y - 9) * 1.0
    body = 13 <= x <= 27 and 19 <= y <= 30
    door = 18 <= x <= 22 and 24 <= y <= 30
    return (roof or body) and not door


def shop(x, y):
    awning = 10 <= y <= 17 and 9 <= x <= 31
    scallops = 17 <= y <= 19 and int((x - 9) / 2.75) % 2 == 0 and 9 <= x <= 31
    body = 12 <= x <= 28 and 18 <= y <= 30
    door = 17.5 <= x <= 22.5 and 23 <= y <= 30
    return (awning or scallops or body) and not door


def pin(x, y):
    head = math.hypot(x - 20, y - 16) <= 7.5
    tip = 16 <= y <= 31 and abs(x - 20) <= (31 - y) * 0.45
    hole = math.hypot(x - 20, y - 16) <= 3
    return (head or tip) and not hole


def bag(x, y):
    body = 11 <= x <= 29 and 16 <= y <= 31
    handle = 3.2 <= math.hypot(x - 20, y - 16) <= 5.2 and y <= 16
    return body or handle


def plus(x, y):
    return (abs(x - 20) <= 2.2 and 10 <= y <= 30) or (abs(y - 20) <= 2.2 and 10 <= x <= 30)


def entry(colour, sign):
    """A coloured disc with a white sign cut into it."""

    def make(s):
        def pixel(x, y):
            a = coverage(lambda px, py: disc(px / s, py / s), x, y)
            if a <= 0:
                return (0, 0, 0, 0)
            m = coverage(lambda px, py: disc(px / s, py / s) and sign(px / s, py / s), x, y) / a
            return tuple(c * (1 - m) + w * m for c, w in zip(colour, WHITE)) + (255 * a,)

        return pixel

    return make


def clock(x, y):
    d = math.hypot(x - 7, y - 7)
    ring = 5.4 <= d <= 6.7
    hour = abs(x - 7) <= 0.7 and 3.2 <= y <= 7.4
    minute = abs(y - 7) <= 0.7 and 6.6 <= x <= 10.3
    return ring or hour or minute


def clock_icon(s):
    def pixel(x, y):
        return UPDATE_PINK + (255 * coverage(lambda px, py: clock(px / s, py / s), x, y),)

    return pixel


SERVICE_PINK = (255, 71, 112)


def headset(x, y):
    """A headset: the head band, two ear cups and the microphone arm ending in a dot."""
    d = math.hypot(x - 11, y - 11)
    band = 7.2 <= d <= 8.8 and y <= 12
    cups = (2.2 <= x <= 5.8 or 16.2 <= x <= 19.8) and 10.5 <= y <= 16.5
    arm = 8.8 <= math.hypot(x - 11, y - 10) <= 10.2 and y >= 15 and x >= 11
    mic = math.hypot(x - 11.5, y - 19.6) <= 1.7
    return band or cups or arm or mic


def service_icon(s):
    def pixel(x, y):
        return SERVICE_PINK + (255 * coverage(lambda px, py: headset(px / s, py / s), x, y),)

    return pixel


def main():
    for i, sign in enumerate([house, shop, pin, bag, plus]):
        write_scaled(ROOT, "index_action_%d" % i, 40, 40, entry(DISCS[i], sign))
    write_scaled(ROOT, "uptime_3", 14, 14, clock_icon)
    write_scaled(ROOT, "home_service_icon", 22, 22, service_icon)


if __name__ == "__main__":
    main()
