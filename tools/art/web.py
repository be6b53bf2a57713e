#!/usr/bin/env python3
"""Draws the artwork of the web pages' share button, share sheet and voucher rules.

Writes, below resources/images/ (each at @2x and @3x):
  share_gray_icon  22 x 22 pt  grey share arrow of the web page's share button
  wxMomentsIcon    50 x 50 pt  moments entry of the share sheet: a six-colour shutter
  wxIcon           50 x 50 pt  chat entry of the share sheet: two speech bubbles on green
  ticketExplain   364 x 366 pt the voucher rules card: a ticket with ruled lines
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/web.py [resources-folder]
"""
import math

from png import coverage, resources_root, write_scaled

ROOT = resources_root()


def share_arrow(w, h):
    def inside(x, y):
        u, v = x / w, y / h
        box = 0.15 <= u <= 0.85 and 0.45 <= v <= 0.9 and not (0.23 <= u <= 0.77 and v <= 0.82)
        stem = abs(u - 0.5) <= 0.04 and 0.12 <= v <= 0.65
        head = 0.06 <= v <= 0.3 and abs(u - 0.5) <= (v - 0.06)
        return box or stem or head
    return lambda x, y: (136, 136, 136, 255 * coverage(inside, x, y))


def shutter(w, h):
    colours = [(255, 71, 112), (255, 170, 40), (250, 220, 50), (90, 200, 90), (60, 160, 240), (150, 90, 220)]

    def pixel(x, y):
        u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
        r = math.hypot(u, v)
        if r > 0.46:
            return (0, 0, 0, 0)
        if r < 0.14:
            return (255, 255, 255, 255)
        sector = int(((math.atan2(v, u) + math.pi) / (2 * math.pi)) * 6) % 6
        return (*colours[sector], 255)
    return pixel


def bubbles(w, h):
    def ellipse(cx, cy, rx, ry):
        return lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1

    big, small = ellipse(0.42, 0.45, 0.26, 0.21), ellipse(0.62, 0.6, 0.21, 0.17)

    def pixel(x, y):
        u, v = (x + 0.5) / w, (y + 0.5) / h
        cx, cy = min(max(u, 0.2), 0.8), min(max(v, 0.2), 0.8)
        if (u - cx) ** 2 + (v - cy) ** 2 > 0.04:
            return (0, 0, 0, 0)
        if big(u, v) or small(u, v):
            return (255, 255, 255, 255)
        return (68, 176, 53, 255)
    return pixel


def ticket(w, h):
    def pixel(x, y):
        u, v = x / w, y / h
        notch = min((u - 0) ** 2 + (v - 0.3) ** 2, (u - 1) ** 2 + (v - 0.3) ** 2) < 0.0016
        if notch:
            return (235, 235, 235, 255)
        if v < 0.3:
            return (255, 71, 112, 255)
        line = 0.38 <= v <= 0.92 and (v - 0.38) % 0.09 < 0.015 and 0.08 <= u <= 0.92 - 0.2 * ((v * 11) % 1 > 0.5)
        return (210, 210, 210, 255) if line else (255, 255, 255, 255)
    return pixel


ART = [
    ("share_gray_icon", 22, 22, lambda s: share_arrow(22 * s, 22 * s)),
    ("wxMomentsIcon", 50, 50, lambda s: shutter(50 * s, 50 * s)),
    ("wxIcon", 50, 50, lambda s: bubbles(50 * s, 50 * s)),
    ("ticketExplain", 364, 366, lambda s: ticket(364 * s, 366 * s)),
]

if __name__ == "__main__":
    for name, w, h, make in ART:
        write_scaled(ROOT, name, w, h, make)
