#!/usr/bin/env python3
"""Draws the artwork of the technician application.

Writes, below resources/images/ (@2x and @3x):
  3tagCardID          268 x 170  the photo area's placeholder: an identity card outline with a
                                 portrait, text lines and a pink plus
  loadingIn           100 x 100  the upload overlay's centre: a translucent dark disc with a white
                                 upward arrow
  loadingOut3         102 x 102  the upload overlay's spinning ring: a pink arc over a faint ring
  3tagDeleteButton     21 x 21   the photo's delete button: a red disc with a white cross
  3tagAgreeBtnHit      11 x 11   the agreement's tick box, ticked: a pink square with a white tick
  3tagAgreeBtnNormal   11 x 11   the agreement's tick box, unticked: a grey outline
  grayArrow            10 x 20   the arrow between the steps of the three-step header: a grey chevron
The note's star "3tagStar" and the Next button's "3tagBtnBackGround" are in resources/images/ already.
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/certify.py [resources-folder]
"""
import math

from png import coverage, resources_root, rounded, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
PINK = (252, 43, 94)
GREY = (200, 200, 200)
LINE_GREY = (215, 215, 215)
CARD = (250, 250, 250)


def card_shape(x, y):
    return rounded(268, 170, 10)(x, y)


def card_marks(x, y):
    border = not rounded(264, 166, 8)(x - 2, y - 2)
    head = math.hypot(x - 60, y - 62) <= 18
    shoulders = ((x - 60) / 32) ** 2 + ((y - 118) / 26) ** 2 <= 1 and y <= 118
    lines = any(120 <= x <= 120 + w and abs(y - cy) <= 3 for cy, w in ((50, 110), (72, 90), (94, 120), (116, 70)))
    return border or head or shoulders or lines


def card_plus(x, y):
    return (abs(x - 212) <= 3 and 128 <= y <= 156) or (abs(y - 142) <= 3 and 198 <= x <= 226)


def card(s):
    def pixel(x, y):
        a = coverage(lambda px, py: card_shape(px / s, py / s), x, y)
        if a <= 0:
            return (0, 0, 0, 0)
        if coverage(lambda px, py: card_plus(px / s, py / s), x, y, 2) > 0.5:
            return PINK + (255 * a,)
        m = coverage(lambda px, py: card_marks(px / s, py / s), x, y, 2)
        return tuple(c * (1 - m) + g * m for c, g in zip(CARD, LINE_GREY)) + (255 * a,)

    return pixel


def loading_in(s):
    def pixel(x, y):
        px, py = x / s, y / s
        a = coverage(lambda qx, qy: math.hypot(qx / s - 50, qy / s - 50) <= 42, x, y, 2)
        stem = abs(px - 50) <= 4 and 40 <= py <= 68
        head = 26 <= py <= 44 and abs(px - 50) <= (py - 26) * 0.9
        if a > 0 and (stem or head):
            return WHITE + (255 * a,)
        return (0, 0, 0, 140 * a)

    return pixel


def loading_out(s):
    def pixel(x, y):
        px, py = (x + 0.5) / s, (y + 0.5) / s
        d = math.hypot(px - 51, py - 51)
        if not 45 <= d <= 50:
            return (0, 0, 0, 0)
        angle = math.atan2(py - 51, px - 51)
        if -math.pi / 2 <= angle <= math.pi / 3:
            return PINK + (255,)
        return WHITE + (110,)

    return pixel


def delete_button(s):
    def pixel(x, y):
        a = coverage(lambda px, py: math.hypot(px / s - 10.5, py / s - 10.5) <= 10, x, y)
        px, py = (x + 0.5) / s, (y + 0.5) / s
        cross = (abs((px - 10.5) - (py - 10.5)) <= 1.2 or abs((px - 10.5) + (py - 10.5)) <= 1.2) and abs(
            px - 10.5) <= 5 and abs(py - 10.5) <= 5
        colour = WHITE if cross else (230, 60, 60)
        return colour + (255 * a,)

    return pixel


def box(ticked):
    def make(s):
        def pixel(x, y):
            px, py = (x + 0.5) / s, (y + 0.5) / s
            inside = rounded(11, 11, 2)(px, py)
            if not inside:
                return (0, 0, 0, 0)
            if not ticked:
                edge = not rounded(9, 9, 1.5)(px - 1, py - 1)
                return GREY + (255,) if edge else WHITE + (255,)
            tick = (abs(py - (px + 2.5)) <= 0.9 and 2.5 <= px <= 4.8) or (abs(py - (12.3 - px)) <= 0.9 and 4.2 <= px <= 8.8)
            return WHITE + (255,) if tick else PINK + (255,)

        return pixel

    return make


def gray_arrow(s):
    def pixel(x, y):
        def inside(px, py):
            px, py = px / s, py / s
            return 2 <= px <= 8 and abs(abs(py - 10) - (8 - px) * 1.2) <= 1.1

        return (170, 170, 170, 255 * coverage(inside, x, y))

    return pixel


def main():
    write_scaled(ROOT, "3tagCardID", 268, 170, card)
    write_scaled(ROOT, "loadingIn", 100, 100, loading_in)
    write_scaled(ROOT, "loadingOut3", 102, 102, loading_out)
    write_scaled(ROOT, "3tagDeleteButton", 21, 21, delete_button)
    write_scaled(ROOT, "3tagAgreeBtnHit", 11, 11, box(True))
    write_scaled(ROOT, "3tagAgreeBtnNormal", 11, 11, box(False))
    write_scaled(ROOT, "grayArrow", 10, 20, gray_arrow)


if __name__ == "__main__":
    main()
