#!/usr/bin/env python3
"""Draws the artwork of the order pages that resources/images/ lacks: the small badge behind the
free accident-insurance offer of the commit-order form (free_tip, a pink tag with a white gift);
the quantity stepper's minus and plus buttons with their pressed faces; the phone picture of the
phone row; the marks of the service-type choices; the icons of the address editor's rows.

Writes, below resources/images/ (@2x and @3x):
  free_tip 28 x 15; minus, minus_hit, plus, plus_hit 34 x 33; input_phone 19 x 24;
  orderTypeNormal, orderTypeSelect 14 x 14; address_name, address_phone, address_address,
  address_doorNum 19 x 20; 3tag_reason_nor, 3tag_reason_sel 20 x 20 (the refund reasons' check
  marks: an empty grey ring, a pink disc with a white tick); 3tag_payorder, 3tagOrderListEva,
  3tagOrderListEvaed 82 x 27 (the order list's buttons: pay, a pink key with a white yuan sign;
  evaluate, a pink-edged key reading 评价; evaluated, a grey-edged key reading 已评价); the
  booking result's step marks statusHasDone, statusUnDone 14 x 14, its tip mark pay_success_tips
  12 x 12, the lower lace of its information block orderResultLaceBottom 375 x 10 and the add-item
  badge add_order 23 x 15; the finished-refund badge finish 112 x 26 (a pink-edged pill with a
  pink disc holding a white tick and three short bars standing for its words).
Only the standard library is used (PNG through zlib), and pango-view for the words of the two
evaluation keys.
Run: python3 tools/art/order.py [resources-folder]
"""
from png import coverage, resources_root, rounded, text_mask, write_scaled

ROOT = resources_root()
WHITE = (255, 255, 255)
PINK = (255, 71, 112)


def gift(x, y):
    """A gift box with its ribbon, in the tag's left half (points)."""
    box = 4 <= x <= 12 and 6.5 <= y <= 12
    lid = 3.5 <= x <= 12.5 and 4.5 <= y <= 6
    ribbon = 7.4 <= x <= 8.6 and 4.5 <= y <= 12
    bow = ((x - 6.2) ** 2 + (y - 3.4) ** 2 <= 1.6) or ((x - 9.8) ** 2 + (y - 3.4) ** 2 <= 1.6)
    return (box or lid or bow) and not ribbon


def stripes(x, y):
    """Three short lines of 'free' text, drawn as bars in the tag's right half."""
    return 15 <= x <= 25 and any(abs(y - c) <= 0.7 for c in (4.5, 7.5, 10.5))


def free_tip(s):
    tag = rounded(28, 15, 3)

    def pixel(x, y):
        inside = coverage(lambda px, py: tag(px / s, py / s), x, y)
        if inside == 0:
            return (0, 0, 0, 0)
        mark = coverage(lambda px, py: tag(px / s, py / s) and (gift(px / s, py / s) or stripes(px / s, py / s)), x, y)
        t = mark / inside
        colour = tuple(PINK[i] * (1 - t) + WHITE[i] * t for i in range(3))
        return colour + (255 * inside,)

    return pixel


GREY = (223, 223, 223)
DARK = (102, 102, 102)


def painter(shapes, w, h):
    """A pixel function of scale s painting (inside-test, colour) pairs in order, in points."""

    def make(s):
        def pixel(x, y):
            out = (0, 0, 0, 0)
            for inside, colour in shapes:
                c = coverage(lambda px, py: inside(px / s, py / s), x, y)
                if c > 0:
                    a = out[3] / 255
                    out = tuple(colour[i] * c + out[i] * (1 - c) for i in range(3)) + (255 * (c + a * (1 - c)),)
            return out

        return pixel

    return make


def stepper(plus, pressed):
    """A square key with a rounded grey border and a minus or plus bar; filled grey while pressed."""
    w, h = 34, 33
    outer, inner = rounded(w, h, 4), rounded(w - 2, h - 2, 3)
    bar_h = lambda x, y: 11 <= x <= 23 and 15.5 <= y <= 17.5
    bar_v = lambda x, y: 16 <= x <= 18 and 10.5 <= y <= 22.5
    face = WHITE if not pressed else (240, 240, 240)
    shapes = [(outer, GREY), (lambda x, y: inner(x - 1, y - 1), face), (bar_h, DARK)]
    if plus:
        shapes.append((bar_v, DARK))
    return painter(shapes, w, h)


def phone():
    body = rounded(13, 22, 2.5)
    screen = lambda x, y: 5.5 <= x <= 13.5 and 4 <= y <= 18
    key = lambda x, y: (x - 9.5) ** 2 + (y - 20.5) ** 2 <= 0.8
    return painter([(lambda x, y: body(x - 3, y - 1), DARK), (screen, WHITE), (key, WHITE)], 19, 24)


def choice_mark(selected):
    ring = lambda x, y: (x - 7) ** 2 + (y - 7) ** 2 <= 42
    hole = lambda x, y: (x - 7) ** 2 + (y - 7) ** 2 <= 30
    dot = lambda x, y: (x - 7) ** 2 + (y - 7) ** 2 <= 12
    if selected:
        return painter([(ring, PINK), (hole, WHITE), (dot, PINK)], 14, 14)
    return painter([(ring, (190, 190, 190)), (hole, WHITE)], 14, 14)


def reason_mark(selected):
    """The check mark of a refund reason: a grey ring, or a pink disc with a white tick."""
    ring = lambda x, y: (x - 10) ** 2 + (y - 10) ** 2 <= 81
    hole = lambda x, y: (x - 10) ** 2 + (y - 10) ** 2 <= 64
    if not selected:
        return painter([(ring, (200, 200, 200)), (hole, WHITE)], 20, 20)

    def tick(x, y):
        # two strokes: down from (5.5, 10) to (8.5, 13.5), up to (14.5, 6.5)
        def near(ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= 1.4
        return near(5.5, 10, 8.5, 13.5) or near(8.5, 13.5, 14.5, 6.5)

    return painter([(ring, PINK), (tick, WHITE)], 20, 20)


def segment(x, y, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= width * width


def list_button(kind):
    """The order list's state keys, 82 x 27."""
    key = rounded(82, 27, 4)
    inner = lambda x, y: rounded(80, 25, 3.5)(x - 1, y - 1)
    if kind == "pay":
        yuan = lambda x, y: (segment(x, y, 35.5, 6, 41, 13, 1.1) or segment(x, y, 46.5, 6, 41, 13, 1.1)
                             or segment(x, y, 41, 13, 41, 22, 1.1) or segment(x, y, 36, 14.5, 46, 14.5, 0.9)
                             or segment(x, y, 36, 18, 46, 18, 0.9))
        return painter([(key, PINK), (yuan, WHITE)], 82, 27)
    # Evaluate: a pink-edged key reading 评价; evaluated: a grey-edged key reading 已评价.
    colour = PINK if kind == "evaluate" else (190, 190, 190)
    ink = PINK if kind == "evaluate" else (153, 153, 153)
    keys = painter([(key, colour), (inner, WHITE)], 82, 27)
    words = "评价" if kind == "evaluate" else "已评价"

    def make(s):
        base, mark = keys(s), text_mask(words, 13, s)

        def pixel(x, y):
            r, g, b, a = base(x, y)
            c = mark(x - 41 * s, y - 13.5 * s)
            return (ink[0] * c + r * (1 - c), ink[1] * c + g * (1 - c), ink[2] * c + b * (1 - c), a)

        return pixel

    return make


def address_icon(kind):
    """Small grey icons: a person, a phone, a map pin and a door."""
    if kind == "name":
        head = lambda x, y: (x - 9.5) ** 2 + (y - 6) ** 2 <= 12
        body = lambda x, y: (x - 9.5) ** 2 + (y - 19) ** 2 <= 49 and y <= 18
        shapes = [(head, DARK), (body, DARK)]
    elif kind == "phone":
        body = rounded(11, 18, 2)
        screen = lambda x, y: 6.5 <= x <= 12.5 and 4.5 <= y <= 15
        shapes = [(lambda x, y: body(x - 4, y - 1), DARK), (screen, WHITE)]
    elif kind == "address":
        pin = lambda x, y: (x - 9.5) ** 2 + (y - 7.5) ** 2 <= 36 or (abs(x - 9.5) <= (18.5 - y) * 0.45 and 9 <= y <= 18.5)
        hole = lambda x, y: (x - 9.5) ** 2 + (y - 7.5) ** 2 <= 5
        shapes = [(pin, DARK), (hole, WHITE)]
    else:
        door = lambda x, y: 4.5 <= x <= 14.5 and 1.5 <= y <= 18.5
        inner = lambda x, y: 6 <= x <= 13 and 3 <= y <= 18.5
        knob = lambda x, y: (x - 11.5) ** 2 + (y - 10.5) ** 2 <= 0.8
        shapes = [(door, DARK), (inner, WHITE), (knob, DARK)]
    return painter(shapes, 19, 20)


def step_mark(done):
    """A round step mark: a pink disc with a white tick when done, a grey ring when not."""
    ring = lambda x, y: (x - 7) ** 2 + (y - 7) ** 2 <= 42
    hole = lambda x, y: (x - 7) ** 2 + (y - 7) ** 2 <= 30
    if not done:
        return painter([(ring, (200, 200, 200)), (hole, WHITE)], 14, 14)
    tick = lambda x, y: (abs((y - 7.5) - (x - 4)) <= 0.9 and 4 <= x <= 6.5) or (
        abs((y - 10) + (x - 6.5) * 0.9) <= 0.9 and 6.5 <= x <= 10.5)
    return painter([(ring, PINK), (tick, WHITE)], 14, 14)


def tip_mark():
    """A small pink circle with a white exclamation mark."""
    disc = lambda x, y: (x - 6) ** 2 + (y - 6) ** 2 <= 30
    bar = lambda x, y: 5.3 <= x <= 6.7 and 2.5 <= y <= 7.5
    dot = lambda x, y: (x - 6) ** 2 + (y - 9.2) ** 2 <= 0.6
    return painter([(disc, PINK), (bar, WHITE), (dot, WHITE)], 12, 12)


def lace_bottom():
    """The white block's scalloped lower edge: half circles every 10 points on a clear ground."""
    scallop = lambda x, y: y <= 5 or (x % 10 - 5) ** 2 + (y - 5) ** 2 <= 20
    return painter([(scallop, WHITE)], 375, 10)


def add_badge():
    """A pink tag with a white plus."""
    tag = rounded(23, 15, 3)
    plus = lambda x, y: (10.5 <= x <= 12.5 and 3.5 <= y <= 11.5) or (7.5 <= x <= 15.5 and 6.5 <= y <= 8.5)
    return painter([(tag, PINK), (plus, WHITE)], 23, 15)


def finish_badge():
    """A pink-edged white pill; at its left a pink disc with a white tick, then three pink bars."""
    outer = rounded(112, 26, 13)
    inner = lambda x, y: rounded(110, 24, 12)(x - 1, y - 1)
    disc = lambda x, y: (x - 16) ** 2 + (y - 13) ** 2 <= 64
    tick = lambda x, y: (abs((y - 13.5) - (x - 12)) <= 1 and 12 <= x <= 15) or (
        abs((y - 16.5) + (x - 15) * 0.9) <= 1 and 15 <= x <= 21)
    bars = lambda x, y: 10 <= y <= 16 and any(a <= x <= a + 20 for a in (32, 57, 82))
    return painter([(outer, PINK), (inner, WHITE), (disc, PINK), (tick, WHITE), (bars, PINK)], 112, 26)


def main():
    write_scaled(ROOT, "free_tip", 28, 15, free_tip)
    for plus in (False, True):
        name = "plus" if plus else "minus"
        write_scaled(ROOT, name, 34, 33, stepper(plus, False))
        write_scaled(ROOT, name + "_hit", 34, 33, stepper(plus, True))
    write_scaled(ROOT, "input_phone", 19, 24, phone())
    write_scaled(ROOT, "orderTypeNormal", 14, 14, choice_mark(False))
    write_scaled(ROOT, "orderTypeSelect", 14, 14, choice_mark(True))
    for kind in ("name", "phone", "address", "doorNum"):
        write_scaled(ROOT, "address_" + kind, 19, 20, address_icon(kind))
    write_scaled(ROOT, "3tag_reason_nor", 20, 20, reason_mark(False))
    write_scaled(ROOT, "3tag_reason_sel", 20, 20, reason_mark(True))
    write_scaled(ROOT, "3tag_payorder", 82, 27, list_button("pay"))
    write_scaled(ROOT, "3tagOrderListEva", 82, 27, list_button("evaluate"))
    write_scaled(ROOT, "3tagOrderListEvaed", 82, 27, list_button("evaluated"))
    write_scaled(ROOT, "statusHasDone", 14, 14, step_mark(True))
    write_scaled(ROOT, "statusUnDone", 14, 14, step_mark(False))
    write_scaled(ROOT, "pay_success_tips", 12, 12, tip_mark())
    write_scaled(ROOT, "orderResultLaceBottom", 375, 10, lace_bottom())
    write_scaled(ROOT, "add_order", 23, 15, add_badge())
    write_scaled(ROOT, "finish", 112, 26, finish_badge())


if __name__ == "__main__":
    main()
