#!/usr/bin/env python3
"""Draws the artwork of the pay pages: the pay-type icons of the pay-type rows (WeChat Pay
3tag_wxpay, Alipay 3tag_alipay, pay at the shop 3tagToShopForCash, Baidu pay baidu_pay_icon, the
wallet balance balance_logo_pay), the round selection mark of a row (3tag_paynor empty,
3tag_payhit chosen), the payment modes of the commit-order page (3_1tagPayOnline,
3_1tagPayOffline) and the clock of the countdown strip (time_countdown white on pink,
time_countdown_over grey once the time is up); the result pictures of a paid group deal
(pay_suc a pink tick, pay_failed a grey cross), the result page's buttons (3tagPayShopPhoneHit
the pressed call button, 3tag_checkmygroupNor and 3tag_checkmygroup the my-orders button and its
pressed look) and the scan-to-pay frame (scan_code_frame, four pink corners) with its scan line
(scan_code_line).

Writes, below resources/images/ (@2x and @3x):
  3tag_wxpay, 3tag_alipay, 3tagToShopForCash, baidu_pay_icon, balance_logo_pay 25 x 25,
  3tag_paynor, 3tag_payhit 20 x 20, 3_1tagPayOnline, 3_1tagPayOffline 33 x 33,
  time_countdown, time_countdown_over 15 x 15, pay_suc, pay_failed 90 x 90,
  3tagPayShopPhoneHit, 3tag_checkmygroupNor, 3tag_checkmygroup 128 x 30,
  scan_code_frame 250 x 250, scan_code_line 248 x 2.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/pay.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
PINK = (255, 71, 112)
WECHAT_GREEN = (26, 173, 25)
ALIPAY_BLUE = (0, 160, 233)
BAIDU_RED = (222, 41, 16)
SHOP_ORANGE = (255, 150, 40)
BALANCE_GOLD = (250, 176, 40)
RING_GREY = (200, 200, 200)
DARK_GREY = (102, 102, 102)


def tile(background, mark, size):
    """A rounded square of the background colour with the white mark(x, y) cut in, size x size points."""
    square = rounded(size, size, size * 0.22)

    def make(s):
        def pixel(x, y):
            inside_square = coverage(lambda px, py: square(px / s, py / s), x, y)
            inside_mark = coverage(lambda px, py: square(px / s, py / s) and mark(px / s, py / s), x, y)
            if inside_square == 0:
                return (0, 0, 0, 0)
            t = inside_mark / inside_square
            colour = tuple(background[i] * (1 - t) + WHITE[i] * t for i in range(3))
            return colour + (255 * inside_square,)

        return pixel

    return make


def shape(colour, inside):
    """A one-colour mark: inside(x, y) in points."""

    def make(s):
        def pixel(x, y):
            return colour + (255 * coverage(lambda px, py: inside(px / s, py / s), x, y),)

        return pixel

    return make


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def wechat(x, y):
    """Two speech bubbles, the front one lower right, with eyes cut out."""
    back = ellipse(10, 10.5, 6.5, 5.2)(x, y) or (6 <= x <= 8.5 and 14 <= y <= 17.5 and x - 6 <= 17.5 - y)
    front = ellipse(15.5, 14.5, 5.5, 4.4)(x, y)
    eyes = any(math.hypot(x - ex, y - ey) <= 0.9 for ex, ey in ((8, 9), (12, 9), (14, 13.5), (17.5, 13.5)))
    gap = ellipse(15.5, 14.5, 6.6, 5.5)(x, y) and not front
    return (back and not gap or front) and not eyes


def alipay(x, y):
    """A bold stylised 'a' of Alipay: a ring with a stem at its right."""
    ring = 3.8 <= math.hypot(x - 11.5, y - 13) <= 6.6
    stem = 16.2 <= x <= 18.8 and 6 <= y <= 19.5
    return ring or stem


def shop(x, y):
    """A shop front: an awning of three scallops over a body with a door."""
    awning = 5 <= x <= 20 and 6 <= y <= 9.5
    scallops = any(math.hypot(x - cx, y - 9.5) <= 2.5 and y >= 9.5 for cx in (7.5, 12.5, 17.5))
    body = 6.5 <= x <= 18.5 and 11 <= y <= 19.5
    door = 10.5 <= x <= 14.5 and 14 <= y <= 19.5
    return awning or scallops or (body and not door)


def baidu(x, y):
    """A paw: one pad and four toes."""
    pad = ellipse(12.5, 15.5, 4.6, 3.8)(x, y)
    toes = any(ellipse(cx, cy, 1.7, 2.2)(x, y) for cx, cy in ((6.8, 10.5), (10.2, 6.8), (14.8, 6.8), (18.2, 10.5)))
    return pad or toes


def wallet(x, y):
    """A wallet with its clasp cut out."""
    body = rounded(15, 11, 2)(x - 5, y - 8)
    clasp = rounded(5, 4, 1.2)(x - 15, y - 11.5)
    flap = 6 <= x <= 17 and 5.5 <= y <= 8 and y >= 5.5 + (17 - x) * 0.1
    return (body and not clasp) or flap


def ring(x, y):
    return 8.6 <= math.hypot(x - 10, y - 10) <= 9.6


def chosen(x, y):
    """A pink disc with a white tick cut out."""
    if math.hypot(x - 10, y - 10) > 9.6:
        return False

    def near(ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) <= 1.1

    return not (near(5.5, 10.2, 8.8, 13.4) or near(8.8, 13.4, 14.6, 7))


def phone(x, y):
    """A phone: its body with the screen cut out, for paying online."""
    body = rounded(12, 20, 2)(x - 10.5, y - 6.5)
    screen = 12 <= x <= 21 and 9 <= y <= 22
    button = math.hypot(x - 16.5, y - 24.3) <= 0.9
    return body and not screen and not button


def cash(x, y):
    """A banknote with a coin cut in its middle, for paying at the shop."""
    note = rounded(21, 13, 2)(x - 6, y - 10)
    coin = 2.2 <= math.hypot(x - 16.5, y - 16.5) <= 3.6
    return note and not coin


def clock(x, y):
    """A clock face: a ring with two hands, 15 x 15."""
    r = math.hypot(x - 7.5, y - 7.5)
    face = 5.6 <= r <= 6.9
    hour = abs(x - 7.5) <= 0.7 and 3.8 <= y <= 7.9
    minute = abs(y - 7.5) <= 0.7 and 7.1 <= x <= 10.6
    return face or hour or minute


def tick(x, y):
    """A tick in a 90-point picture: two thick strokes."""

    def near(ax, ay, bx, by, w):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= w

    return near(26, 46, 40, 60, 4.5) or near(40, 60, 66, 32, 4.5)


def cross(x, y):
    """A cross in a 90-point picture."""
    return (abs((x - 45) - (y - 45)) <= 6 or abs((x - 45) + (y - 45)) <= 6) and abs(x - 45) <= 20 and abs(y - 45) <= 20


def disc(colour, mark):
    """A 90 x 90 disc of the colour with the white mark cut in."""
    inside = ellipse(45, 45, 44, 44)

    def make(s):
        def pixel(x, y):
            cover = coverage(lambda px, py: inside(px / s, py / s), x, y)
            if cover == 0:
                return (0, 0, 0, 0)
            t = coverage(lambda px, py: inside(px / s, py / s) and mark(px / s, py / s), x, y) / cover
            return tuple(colour[i] * (1 - t) + WHITE[i] * t for i in range(3)) + (255 * cover,)

        return pixel

    return make


def handset(x, y):
    """A 20 x 20 telephone handset."""
    ends = math.hypot(x - 4, y - 15) <= 3.4 or math.hypot(x - 15, y - 4) <= 3.4
    grip = abs(math.hypot(x - 20, y - 20) - 14.5) <= 1.6 and x <= 16 and y <= 16
    return ends or grip


def voucher(x, y):
    """A 20 x 20 voucher with a notched side and two lines of text."""
    card = 1 <= x <= 19 and 4 <= y <= 16 and math.hypot(x - 1, y - 10) > 2.5 and math.hypot(x - 19, y - 10) > 2.5
    lines = 6 <= x <= 14 and (7.5 <= y <= 8.7 or 11.3 <= y <= 12.5)
    return card and not lines


def button(icon, filled):
    """A 128 x 30 pink button, outlined or filled, with the icon in its middle (white when filled)."""
    outer = rounded(128, 30, 4)

    def make(s):
        def pixel(x, y):
            def at(f):
                return coverage(lambda px, py: f(px / s, py / s), x, y)

            body = at(outer)
            if filled:
                if body == 0:
                    return (0, 0, 0, 0)
                t = at(lambda px, py: outer(px, py) and icon(px - 54, py - 5)) / body
                return tuple(PINK[i] * (1 - t) + WHITE[i] * t for i in range(3)) + (255 * body,)
            ring = at(lambda px, py: (outer(px, py) and not rounded(126, 28, 3)(px - 1, py - 1)) or icon(px - 54, py - 5))
            return PINK + (255 * ring,)

        return pixel

    return make


def frame_corners(x, y):
    """Four corner brackets of a 250-point square, 20 points long and 3 thick."""
    near_x = x <= 3 or x >= 247
    near_y = y <= 3 or y >= 247
    in_x = x <= 20 or x >= 230
    in_y = y <= 20 or y >= 230
    return (near_x and in_y) or (near_y and in_x)


def scan_line(s):
    """The scan line: pink, fading out towards both ends."""

    def pixel(x, y):
        t = (x / s) / 248.0
        return PINK + (255 * max(0.0, 1 - abs(t - 0.5) * 2) ** 0.5,)

    return pixel


def main():
    write_scaled(ROOT, "3tag_wxpay", 25, 25, tile(WECHAT_GREEN, wechat, 25))
    write_scaled(ROOT, "3tag_alipay", 25, 25, tile(ALIPAY_BLUE, alipay, 25))
    write_scaled(ROOT, "3tagToShopForCash", 25, 25, tile(SHOP_ORANGE, shop, 25))
    write_scaled(ROOT, "baidu_pay_icon", 25, 25, tile(BAIDU_RED, baidu, 25))
    write_scaled(ROOT, "balance_logo_pay", 25, 25, tile(BALANCE_GOLD, wallet, 25))
    write_scaled(ROOT, "3tag_paynor", 20, 20, shape(RING_GREY, ring))
    write_scaled(ROOT, "3tag_payhit", 20, 20, shape(PINK, chosen))
    write_scaled(ROOT, "3_1tagPayOnline", 33, 33, tile(PINK, phone, 33))
    write_scaled(ROOT, "3_1tagPayOffline", 33, 33, tile(SHOP_ORANGE, cash, 33))
    write_scaled(ROOT, "time_countdown", 15, 15, shape(WHITE, clock))
    write_scaled(ROOT, "time_countdown_over", 15, 15, shape(DARK_GREY, clock))
    write_scaled(ROOT, "pay_suc", 90, 90, disc(PINK, tick))
    write_scaled(ROOT, "pay_failed", 90, 90, disc(RING_GREY, cross))
    write_scaled(ROOT, "3tagPayShopPhoneHit", 128, 30, button(handset, True))
    write_scaled(ROOT, "3tag_checkmygroupNor", 128, 30, button(voucher, False))
    write_scaled(ROOT, "3tag_checkmygroup", 128, 30, button(voucher, True))
    write_scaled(ROOT, "scan_code_frame", 250, 250, shape(PINK, frame_corners))
    write_scaled(ROOT, "scan_code_line", 248, 2, scan_line)


if __name__ == "__main__":
    main()
