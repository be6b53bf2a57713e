#!/usr/bin/env python3
"""Draws the artwork of the Me page.

Writes, below resources/images/ (@2x and @3x unless said otherwise):
  set_white_icon, set_gray_icon  21 x 21 pt  the settings gear of the page's bar, white or grey
  me_scan_white, me_scan_gray    21 x 21 pt  the scan frame of the page's bar, white or grey
  order_mask_top                 375 x 64 pt dark shade behind a transparent bar, fading downwards (@2x)
  3tagMeBack                     320 x 220 pt the cover before the avatar loads: pink and peach (@2x)
  nail_approve                   33 x 17 pt  green "verified" badge with a white tick (@2x)
  balance_logo                   19 x 19 pt  gold coin of the balance row
  3tagMeMessage                  19 x 19 pt  speech bubble of the messages row
  3tagMeMyShop                   19 x 19 pt  shop front of the shop row
  3tagMeMyOrder                  19 x 19 pt  calendar of the bookings row
  3tagMeMyGroupBuy               19 x 19 pt  shopping bag of the group-deal row
  3tagMeMyTicket                 19 x 19 pt  ticket of the vouchers row
  3tagMeMyRed                    19 x 19 pt  red envelope of the red-packets row
  3tagMeMyShow                   19 x 19 pt  star of the posts row
  3tagMeMyAlbum                  19 x 19 pt  heart of the collections row
  balance_recommend              19 x 19 pt  gift of the invitation-reward row
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/me.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
GREY = (102, 102, 102)
PINK = (255, 71, 112)


def shape(s, side, inside, rgb):
    """A single-colour shape drawn in unit coordinates on a side x side point square."""
    def pixel(x, y):
        return (*rgb, 255 * coverage(lambda u, v: inside(u / (side * s), v / (side * s)), x, y))
    return pixel


def two_colour(s, side, outer, mark, rgb, mark_rgb=WHITE):
    """A shape with a mark of another colour cut into it."""
    def pixel(x, y):
        a = coverage(lambda u, v: outer(u / (side * s), v / (side * s)), x, y)
        m = coverage(lambda u, v: outer(u / (side * s), v / (side * s)) and mark(u / (side * s), v / (side * s)), x, y)
        if a <= 0:
            return (0, 0, 0, 0)
        t = m / a
        return tuple(c * (1 - t) + k * t for c, k in zip(rgb, mark_rgb)) + (255 * a,)
    return pixel


def gear(u, v):
    r = math.hypot(u - 0.5, v - 0.5)
    angle = math.atan2(v - 0.5, u - 0.5)
    tooth = math.cos(angle * 8) > 0.3
    outer = 0.46 if tooth else 0.36
    return 0.15 <= r <= outer


def scan_frame(u, v):
    corner = 0.3
    edge = 0.08
    near_x = u < corner or u > 1 - corner
    near_y = v < corner or v > 1 - corner
    frame = (u < 0.06 + edge or u > 0.94 - edge or v < 0.06 + edge or v > 0.94 - edge) and near_x and near_y
    inside = 0.06 <= u <= 0.94 and 0.06 <= v <= 0.94
    line = 0.18 <= u <= 0.82 and abs(v - 0.5) <= 0.04
    return (frame and inside) or line


def coin(u, v):
    return math.hypot(u - 0.5, v - 0.5) <= 0.47


def yen(u, v):
    arms = abs(v - 0.42) <= 0.13 and 0.28 <= v <= 0.5 and abs(abs(u - 0.5) - (0.5 - v) * 0.9) <= 0.06
    stem = abs(u - 0.5) <= 0.05 and 0.45 <= v <= 0.78
    bars = 0.33 <= u <= 0.67 and (abs(v - 0.55) <= 0.03 or abs(v - 0.66) <= 0.03)
    return arms or stem or bars


def bubble(u, v):
    oval = math.hypot((u - 0.5) / 0.46, (v - 0.45) / 0.36) <= 1
    tail = 0.22 <= u <= 0.4 and 0.7 <= v <= 0.95 and (v - 0.7) <= (0.4 - u) * 1.4
    return oval or tail


def shop(u, v):
    roof = 0.12 <= v <= 0.38 and abs(u - 0.5) <= 0.46
    body = 0.38 <= v <= 0.9 and abs(u - 0.5) <= 0.38
    door = 0.6 <= v <= 0.9 and abs(u - 0.5) <= 0.1
    return (roof or body) and not door


def calendar(u, v):
    body = rounded(1, 1, 0.1)(u, v) and 0.15 <= v <= 0.95 and 0.06 <= u <= 0.94
    window = 0.4 <= v <= 0.86 and 0.16 <= u <= 0.84
    rings = (abs(u - 0.3) <= 0.05 or abs(u - 0.7) <= 0.05) and 0.04 <= v <= 0.25
    dot = 0.55 <= v <= 0.72 and 0.52 <= u <= 0.7
    return (body and not window) or rings or dot


def bag(u, v):
    body = 0.32 <= v <= 0.94 and 0.1 <= u <= 0.9
    handle = v <= 0.34 and 0.12 <= math.hypot(u - 0.5, v - 0.34) <= 0.2
    return body or handle


def ticket(u, v):
    body = 0.2 <= v <= 0.8 and 0.04 <= u <= 0.96
    notch = math.hypot(u - 0.04, v - 0.5) <= 0.12 or math.hypot(u - 0.96, v - 0.5) <= 0.12
    return body and not notch


def ticket_line(u, v):
    return abs(u - 0.62) <= 0.025 and int(v * 12) % 2 == 0


def envelope(u, v):
    return 0.08 <= v <= 0.94 and 0.16 <= u <= 0.84


def envelope_flap(u, v):
    return 0.3 <= v <= 0.42 and abs(u - 0.5) <= (0.42 - v) * 3 + 0.05 or math.hypot(u - 0.5, v - 0.5) <= 0.08


def star(u, v):
    x, y = u - 0.5, 0.52 - v
    angle = math.atan2(y, x) - math.pi / 2
    r = math.hypot(x, y)
    k = math.cos(math.pi / 5) / math.cos((angle % (2 * math.pi / 5)) - math.pi / 5)
    return r <= 0.47 * (0.45 + 0.55 * (k - math.cos(math.pi / 5)) / (1 - math.cos(math.pi / 5)))


def heart(u, v):
    x, y = (u - 0.5) * 2.3, (0.45 - v) * 2.3
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def gift(u, v):
    box = 0.4 <= v <= 0.94 and 0.1 <= u <= 0.9
    lid = 0.28 <= v <= 0.42 and 0.04 <= u <= 0.96
    bows = math.hypot((u - 0.36) / 0.14, (v - 0.2) / 0.09) <= 1 or math.hypot((u - 0.64) / 0.14, (v - 0.2) / 0.09) <= 1
    return box or lid or bows


def ribbon(u, v):
    return abs(u - 0.5) <= 0.06


def tick(u, v):
    d1 = abs((v - 0.55) - (u - 0.32)) <= 0.08 and 0.2 <= u <= 0.42
    d2 = abs((v - 0.77) + (u - 0.42) * 0.9) <= 0.08 and 0.4 <= u <= 0.72
    return (d1 or d2) and 0.2 <= v <= 0.9


def approve(s):
    w, h = 33 * s, 17 * s
    face = rounded(w, h, 3 * s)

    def pixel(x, y):
        a = coverage(face, x, y)
        m = coverage(lambda u, v: face(u, v) and tick((u - (w - h) / 2) / h, v / h), x, y)
        t = m / a if a else 0
        green = (58, 181, 74)
        return tuple(c * (1 - t) + 255 * t for c in green) + (255 * a,)
    return pixel


def mask(s):
    h = 64 * s

    def pixel(x, y):
        return (0, 0, 0, 140 * (1 - y / h))
    return pixel


def cover(s):
    w, h = 320 * s, 220 * s

    def pixel(x, y):
        t = (x / w + y / h) / 2
        glow = math.exp(-((x / w - 0.5) ** 2 + (y / h - 0.45) ** 2) * 6)
        return (236 + 19 * glow, 120 + 90 * t + 40 * glow, 150 + 60 * t + 30 * glow, 255)
    return pixel


if __name__ == "__main__":
    write_scaled(ROOT, "set_white_icon", 21, 21, lambda s: shape(s, 21, gear, WHITE))
    write_scaled(ROOT, "set_gray_icon", 21, 21, lambda s: shape(s, 21, gear, GREY))
    write_scaled(ROOT, "me_scan_white", 21, 21, lambda s: shape(s, 21, scan_frame, WHITE))
    write_scaled(ROOT, "me_scan_gray", 21, 21, lambda s: shape(s, 21, scan_frame, GREY))
    write_scaled(ROOT, "order_mask_top", 375, 64, mask, scales=(2,))
    write_scaled(ROOT, "3tagMeBack", 320, 220, cover, scales=(2,))
    write_scaled(ROOT, "nail_approve", 33, 17, approve, scales=(2,))
    write_scaled(ROOT, "balance_logo", 19, 19, lambda s: two_colour(s, 19, coin, yen, (245, 166, 35)))
    write_scaled(ROOT, "3tagMeMessage", 19, 19, lambda s: shape(s, 19, bubble, PINK))
    write_scaled(ROOT, "3tagMeMyShop", 19, 19, lambda s: shape(s, 19, shop, (74, 144, 226)))
    write_scaled(ROOT, "3tagMeMyOrder", 19, 19, lambda s: shape(s, 19, calendar, (80, 190, 160)))
    write_scaled(ROOT, "3tagMeMyGroupBuy", 19, 19, lambda s: shape(s, 19, bag, (255, 128, 64)))
    write_scaled(ROOT, "3tagMeMyTicket", 19, 19, lambda s: two_colour(s, 19, ticket, ticket_line, (160, 110, 230)))
    write_scaled(ROOT, "3tagMeMyRed", 19, 19,
                 lambda s: two_colour(s, 19, envelope, envelope_flap, (229, 2, 2), (255, 210, 80)))
    write_scaled(ROOT, "3tagMeMyShow", 19, 19, lambda s: shape(s, 19, star, (255, 180, 0)))
    write_scaled(ROOT, "3tagMeMyAlbum", 19, 19, lambda s: shape(s, 19, heart, PINK))
    write_scaled(ROOT, "balance_recommend", 19, 19, lambda s: two_colour(s, 19, gift, ribbon, (255, 96, 96), (255, 220, 120)))
