#!/usr/bin/env python3
"""Draws the artwork of the user's red packets and of the recommendation programme.

The red-packet card: its left caps (red_platform_head purple, red_store_head pink, red_expired_head
grey), its right ends (red_platform_endnor / red_platform_endhit, red_store_endnor /
red_store_endhit: a scalloped coupon edge, white-edged when chosen), its dividers (verLine,
red_verline_nor, red_verline_hit, red_verline_expired: dotted lines) and its stamps (red_expired
the default, red_expired_platform, red_expired_store, red_used_platform, red_used_store: the card's
right end in grey, which the stamp covers, with a round seal on it, crossed for expired, ticked for
used; a used or expired packet shows no colour of its kind).
A packet's detail page: its background 3_1RedDetailBack (a red top with a gold arc over a cream card)
and its state badge 3_1RedDetailState. The reward card: the money bag 3tag_moneybag and the WeChat mark
3tag_sharegroup. The award records' empty state: warn_icon. The recommendation page:
recommend_award_back (a pink poster with confetti and an envelope), its entry icon
me_recommed_award. The hub's tiles: userMyTicket, userRedPacket, userVip.

Writes, below resources/images/: the card pieces, 3_1RedDetailBack, 3tag_moneybag, 3tag_sharegroup,
warn_icon, userMyTicket, userRedPacket and userVip at @2x (the screens read those files by name);
3_1RedDetailState, recommend_award_back and me_recommed_award at @2x and @3x.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/promo_rewards.py [resources-folder]
"""
import math
import random

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
PURPLE = (184, 92, 243)
PINK = (255, 71, 112)
GREY = (183, 183, 183)
LIGHT_GREY = (223, 223, 223)
STAMP_END = (214, 214, 214)
STAMP_SEAL = (160, 160, 160)
RED = (234, 41, 56)
DEEP_RED = (200, 30, 45)
GOLD = (249, 209, 75)
SAND = (243, 200, 120)


def shape(colour, inside, alpha=255):
    """A one-colour mark: inside(x, y) in points."""

    def make(s):
        def pixel(x, y):
            return colour + (alpha * coverage(lambda px, py: inside(px / s, py / s), x, y),)

        return pixel

    return make


def layers(*parts):
    """Marks painted over one another: each part is (colour, inside), later ones on top."""

    def make(s):
        def pixel(x, y):
            out = (0, 0, 0, 0)
            for colour, inside in parts:
                a = coverage(lambda px, py: inside(px / s, py / s), x, y)
                if a == 0:
                    continue
                r, g, b, oa = out
                na = a + oa / 255 * (1 - a)
                mix = [(colour[i] * a + out[i] * oa / 255 * (1 - a)) / na for i in range(3)]
                out = (mix[0], mix[1], mix[2], na * 255)
            return out

        return pixel

    return make


def cap(x, y):
    """The card's left cap, 7 x 83: a bar with a rounded left edge."""
    return rounded(10, 83, 3)(x, y) and x <= 7


def end_piece(x, y):
    """The coupon's right end, 64 x 83: a band with semicircle notches down its left edge."""
    notch = any(math.hypot(x - 0, y - cy) <= 3.2 for cy in range(6, 83, 10))
    return 8 <= x <= 64 and 0 <= y <= 83 and not notch or (0 <= x < 8 and not notch and y % 10 > 8)


def end_band(x, y):
    return 12 <= x <= 60 and 4 <= y <= 79 and not any(math.hypot(x - 12, y - cy) <= 3.2 for cy in range(6, 83, 10))


def dotted(x, y):
    """A dotted divider, 1 x 67."""
    return 0 <= x <= 1 and (y % 4) < 2.2


def seal(tick):
    """A round stamp 75 x 83: a double ring with a cross (expired) or a tick (used) inside."""

    def inside(x, y):
        r = math.hypot(x - 40, y - 41)
        ring = 27 <= r <= 30 or 22 <= r <= 23.3
        if tick:
            mark = (abs((y - 44) - (x - 31)) <= 2 and 31 <= x <= 37) or (abs((y - 50) + (x - 37) * 1.1) <= 2 and 37 <= x <= 50)
        else:
            mark = (abs((x - 40) - (y - 41)) <= 2 or abs((x - 40) + (y - 41)) <= 2) and r <= 13
        return ring or mark

    return inside


def stamp(tick):
    """A used or expired packet's stamp, 75 x 83, over the card's right end (the end is the stamp's
    right 64 points): the end piece in grey under a darker seal."""
    return layers((STAMP_END, lambda x, y: end_piece(x - 11, y)), (STAMP_SEAL, seal(tick)))


def money_bag(x, y):
    """A round money bag with a tied neck, 45 x 45."""
    body = math.hypot((x - 22.5) / 17, (y - 28) / 15) <= 1
    neck = 17 <= x <= 28 and 9 <= y <= 14
    ears = math.hypot(x - 16, y - 7) <= 4 or math.hypot(x - 29, y - 7) <= 4
    return body or neck or ears


def yuan(x, y):
    """The ￥ sign in the bag's middle."""
    arms = (abs((x - 22.5) - (y - 28) * 0.8) <= 1.2 or abs((x - 22.5) + (y - 28) * 0.8) <= 1.2) and 20 <= y <= 28
    stem = abs(x - 22.5) <= 1.2 and 27 <= y <= 38
    bars = 17 <= x <= 28 and (abs(y - 30) <= 0.8 or abs(y - 34) <= 0.8)
    return arms or stem or bars


def wechat_mark(x, y):
    """Two speech bubbles, 15 x 15."""
    return math.hypot((x - 6) / 5, (y - 6) / 4) <= 1 or math.hypot((x - 10) / 4.4, (y - 9.5) / 3.5) <= 1


def warning(x, y):
    """A circle with an exclamation mark cut out, 61 x 61."""
    circle = math.hypot(x - 30.5, y - 30.5) <= 29
    bar = abs(x - 30.5) <= 3 and 14 <= y <= 37
    dot = math.hypot(x - 30.5, y - 45) <= 3.2
    return circle and not bar and not dot


def envelope(x, y):
    """A red packet, 19 x 19: the body and a flap."""
    return rounded(13, 17, 2)(x - 3, y - 1)


def flap(x, y):
    return 3 <= x <= 16 and 1 <= y <= 8 and y - 1 <= 7 - abs(x - 9.5) * 0.6


def ticket(x, y):
    """A ticket with a notched middle, 16 x 13."""
    notch = math.hypot(x - 0, y - 6.5) <= 2 or math.hypot(x - 16, y - 6.5) <= 2
    return rounded(16, 13, 1.5)(x, y) and not notch


def vip(x, y):
    """A crown, 16 x 13."""
    base = 1 <= x <= 15 and 9 <= y <= 12
    points = 1 <= x <= 15 and 2 <= y <= 9 and (y - 2) >= 7 - 7 * abs(((x - 1) % 7 / 3.5) - 1)
    return base or points


def badge(x, y):
    """The detail page's state badge, 86 x 26: a pill."""
    return rounded(86, 26, 13)(x, y)


def detail_back(s):
    """The detail page's header, 375 x 267: a red top with a gold arc under the name and period, and
    a cream card below it that carries the amount and the state badge."""
    card = rounded(345, 170, 8)

    def pixel(x, y):
        px, py = x / s, y / s
        if card(px - 15, py - 85):
            return (255, 246, 232, 255)
        arc = 80 + 14 * math.cos((px - 187.5) / 187.5 * math.pi / 2)
        if abs(py - arc) < 1.5:
            return GOLD + (255,)
        return (DEEP_RED if py < arc else RED) + (255,)

    return pixel


def award_back(s):
    """The recommendation poster, 320 x 504: a pink wash, confetti and an envelope in the middle."""
    rng = random.Random(24)
    dots = [(rng.uniform(0, 320), rng.uniform(0, 200), rng.uniform(2, 5), rng.choice((GOLD, WHITE, PURPLE)))
            for _ in range(40)]

    def pixel(x, y):
        px, py = x / s, y / s
        for cx, cy, r, colour in dots:
            if abs(px - cx) <= r and abs(py - cy) <= r and math.hypot(px - cx, py - cy) <= r:
                return colour + (255,)
        if 90 <= px <= 230 and 60 <= py <= 200:
            if py < 60 + 50 - abs(px - 160) * 0.7:
                return DEEP_RED + (255,)
            if math.hypot(px - 160, py - 115) <= 14:
                return GOLD + (255,)
            return RED + (255,)
        t = py / 504
        return (255, int(235 - 40 * t), int(240 - 40 * t), 255)

    return pixel


def main():
    at2 = (2,)
    write_scaled(ROOT, "red_platform_head", 7, 83, shape(PURPLE, cap), at2)
    write_scaled(ROOT, "red_store_head", 7, 83, shape(PINK, cap), at2)
    write_scaled(ROOT, "red_expired_head", 7, 83, shape(GREY, cap), at2)
    write_scaled(ROOT, "red_platform_endnor", 64, 83, layers((PURPLE, end_piece)), at2)
    write_scaled(ROOT, "red_platform_endhit", 64, 83, layers((PURPLE, end_piece), (WHITE, end_band)), at2)
    write_scaled(ROOT, "red_store_endnor", 64, 83, layers((PINK, end_piece)), at2)
    write_scaled(ROOT, "red_store_endhit", 64, 83, layers((PINK, end_piece), (WHITE, end_band)), at2)
    write_scaled(ROOT, "verLine", 1, 67, shape(LIGHT_GREY, dotted), at2)
    write_scaled(ROOT, "red_verline_nor", 1, 67, shape(LIGHT_GREY, dotted), at2)
    write_scaled(ROOT, "red_verline_hit", 1, 67, shape(WHITE, dotted), at2)
    write_scaled(ROOT, "red_verline_expired", 1, 67, shape(GREY, dotted, 160), at2)
    write_scaled(ROOT, "red_expired", 75, 83, shape(GREY, seal(False)), at2)
    write_scaled(ROOT, "red_expired_platform", 75, 83, stamp(False), at2)
    write_scaled(ROOT, "red_expired_store", 75, 83, stamp(False), at2)
    write_scaled(ROOT, "red_used_platform", 75, 83, stamp(True), at2)
    write_scaled(ROOT, "red_used_store", 75, 83, stamp(True), at2)
    write_scaled(ROOT, "3_1RedDetailBack", 375, 267, detail_back, at2)
    write_scaled(ROOT, "3_1RedDetailState", 86, 26, shape(SAND, badge))
    write_scaled(ROOT, "3tag_moneybag", 45, 45, layers((GOLD, money_bag), (DEEP_RED, yuan)), at2)
    write_scaled(ROOT, "3tag_sharegroup", 15, 15, shape((26, 173, 25), wechat_mark), at2)
    write_scaled(ROOT, "warn_icon", 61, 61, shape(LIGHT_GREY, warning), at2)
    write_scaled(ROOT, "recommend_award_back", 320, 504, award_back)
    write_scaled(ROOT, "me_recommed_award", 19, 19, layers((RED, envelope), (GOLD, flap)))
    write_scaled(ROOT, "userMyTicket", 16, 13, shape(PINK, ticket), at2)
    write_scaled(ROOT, "userRedPacket", 13, 16, layers((RED, lambda x, y: rounded(13, 16, 2)(x, y)),
                                                       (GOLD, lambda x, y: math.hypot(x - 6.5, y - 7) <= 2.2)), at2)
    write_scaled(ROOT, "userVip", 16, 13, shape(GOLD, vip), at2)


if __name__ == "__main__":
    main()
