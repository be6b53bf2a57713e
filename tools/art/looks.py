#!/usr/bin/env python3
"""Draws the maps of the eighteen photo looks.

Writes, below resources/images/ (plain names, no scale suffix):
  curve maps     256 x 3 px  row 0 the red curve, row 1 green, row 2 blue, read along x
  lookup maps    256 x 256 px  a colour for each (x, y) pair: overlay, soft light, vignette, blowouts
  texture maps   128 x 128 px  laid over the picture at each pixel's own place
Only the standard library is used (PNG through zlib), so the output is the same everywhere.
Run: python3 tools/art/looks.py [resources-folder]
"""
import math
import os

from png import resources_root, write_png

ROOT = resources_root()


def path(name):
    return os.path.join(ROOT, "images", name if name.endswith(".png") else name + ".png")


def clamp01(v):
    return max(0.0, min(1.0, v))


def smoothstep(e0, e1, x):
    u = clamp01((x - e0) / (e1 - e0))
    return u * u * (3 - 2 * u)


def tone(contrast=0.0, lift=0.0, fade=0.0, gamma=1.0):
    """A tone curve: an S of the given strength, gamma, then the black lifted and the white faded."""
    def f(v):
        v = clamp01(v) ** gamma
        s = v + contrast * (smoothstep(0, 1, v) - v) * 2
        return clamp01(lift + (1 - lift - fade) * clamp01(s))
    return f


def lookup_map(name, f):
    """f(x, y) -> (r, g, b), all 0..1, x and y 0..1."""
    write_png(path(name), 256, 256, lambda x, y: tuple(clamp01(v) * 255 for v in f(x / 255, y / 255)) + (255,))


def per_channel(g):
    return lambda x, y: (g(x, y),) * 3


def texture_map(name, f):
    """f(u, v) -> (r, g, b) at the texture coordinate (centre of the pixel)."""
    n = 128
    write_png(path(name), n, n, lambda x, y: tuple(clamp01(v) * 255 for v in f((x + 0.5) / n, (y + 0.5) / n)) + (255,))


def radial(u, v):
    return (2 * u - 1) ** 2 + (2 * v - 1) ** 2


def grain(u, v, seed):
    """A fixed, gentle grain in -1..1."""
    return math.sin(u * 91.7 + seed) * math.cos(v * 77.3 + seed * 1.7) * 0.5 + math.sin((u + v) * 53.1 + seed) * 0.5


def overlay(s, v):
    return 2 * s * v if v < 0.5 else 1 - 2 * (1 - s) * (1 - v)


def soft_light(s, v):
    return (1 - 2 * s) * v * v + 2 * s * v


def main():
    # Curves: (red, green, blue) tone curves per look.
    curves = {
        "amaroMap": (tone(0.15, 0.04, 0.02), tone(0.1, 0.03), tone(0.05, 0.08, 0.05)),
        "riseMap": (tone(0.1, 0.06, 0.0, 0.9), tone(0.08, 0.04, 0.02, 0.95), tone(0.05, 0.03, 0.08)),
        "hudsonMap": (tone(0.2, 0.02, 0.04), tone(0.2, 0.03), tone(0.2, 0.06, 0.0, 0.9)),
        "xproMap": (tone(0.35, 0.0, 0.0, 0.95), tone(0.3), tone(0.1, 0.12, 0.1)),
        "sierraMap": (tone(0.05, 0.1, 0.05), tone(0.0, 0.08, 0.06), tone(0.0, 0.1, 0.1)),
        "lomoMap": (tone(0.4), tone(0.4), tone(0.3)),
        "earlyBirdCurves": (tone(0.1, 0.08, 0.0, 0.9), tone(0.1, 0.05, 0.03), tone(0.05, 0.02, 0.12, 1.1)),
        "sutroCurves": (tone(0.2, 0.02, 0.05), tone(0.2, 0.0, 0.08), tone(0.15, 0.04, 0.04)),
        "toasterCurves": (tone(0.2, 0.1, 0.0, 0.85), tone(0.1, 0.04, 0.05), tone(0.05, 0.0, 0.15, 1.1)),
        "toasterColorShift": (tone(0.0, 0.03), tone(0.0, 0.0, 0.02), tone(0.0, 0.0, 0.06)),
        "brannanProcess": (tone(0.2, 0.05), tone(0.2, 0.05), tone(0.2, 0.08)),
        "brannanBlowout": (tone(0.0, 0.1, 0.0, 0.8), tone(0.0, 0.1, 0.0, 0.8), tone(0.0, 0.1, 0.0, 0.8)),
        "brannanContrast": (tone(0.3), tone(0.3), tone(0.3)),
        "brannanScreen": (tone(0.0, 0.06), tone(0.0, 0.05), tone(0.0, 0.04)),
        "inkwellMap": (tone(0.25, 0.02, 0.02), tone(0.25, 0.02, 0.02), tone(0.25, 0.02, 0.02)),
        "waldenMap": (tone(0.0, 0.06, 0.0, 0.9), tone(0.0, 0.08, 0.0, 0.9), tone(0.0, 0.12, 0.04, 0.95)),
        "hefeMap": (tone(0.3, 0.0, 0.04), tone(0.3, 0.0, 0.05), tone(0.25, 0.0, 0.1)),
        "valenciaMap": (tone(0.05, 0.06, 0.02), tone(0.05, 0.08, 0.02), tone(0.0, 0.04, 0.08)),
        "nashvilleMap": (tone(0.1, 0.1, 0.0, 0.9), tone(0.05, 0.06, 0.05), tone(0.0, 0.2, 0.1)),
        "1977map": (tone(0.0, 0.12, 0.0, 0.85), tone(0.0, 0.05, 0.05), tone(0.0, 0.08, 0.05)),
        "kelvinMap": (tone(0.1, 0.1, 0.0, 0.8), tone(0.1, 0.04, 0.02, 0.95), tone(0.1, 0.0, 0.15, 1.2)),
    }
    for name, (r, g, b) in curves.items():
        write_png(path(name), 256, 3, lambda x, y, c=(r, g, b): tuple(c[y](x / 255) * 255 for _ in range(3)) + (255,))

    # Two-dimensional lookups.
    lookup_map("overlayMap", per_channel(lambda s, v: overlay(s, v)))
    lookup_map("softLight", per_channel(lambda s, v: soft_light(s, v)))
    lookup_map("hefeSoftLight", per_channel(lambda s, v: soft_light(s, v) * 0.96 + 0.02))
    lookup_map("vignetteMap", per_channel(lambda d, v: v * (1 - 0.45 * smoothstep(0.35, 1.0, d))))
    lookup_map("earlybirdOverlayMap", lambda l, _: (0.5 + 0.45 * l, 0.45 + 0.4 * l, 0.3 + 0.35 * l))
    lookup_map("earlybirdBlowout", per_channel(lambda v, b: v + (1 - v) * 0.25 * (1 - b)))
    lookup_map("earlybirdMap", lambda v, b: (v * 0.95 + 0.05, v * 0.92 + 0.03, v * 0.85 + 0.02 * b))
    lookup_map("brannanLuma", lambda l, _: (l, l, l))
    lookup_map("valenciaGradientMap", lambda l, v: (v * 0.85 + l * 0.15 + 0.02, v * 0.88 + l * 0.12, v * 0.85 + l * 0.1))

    # Textures laid over the picture.
    texture_map("blackboard1024", lambda u, v: (0.5 + 0.03 * grain(u, v, 1.0),) * 3)
    texture_map("hudsonBackground", lambda u, v: (0.47, 0.5, 0.56 - 0.06 * radial(u, v) / 2))
    texture_map("sierraVignette", lambda u, v: (0.5 - 0.12 * smoothstep(0.4, 2.0, radial(u, v)),) * 3)
    texture_map("sutroMetal", lambda u, v: (0.5 + 0.04 * grain(u, v, 2.0),) * 3)
    texture_map("sutroEdgeBurn", lambda u, v: (1 - 0.3 * smoothstep(0.5, 2.0, radial(u, v)),) * 3)
    texture_map("toasterMetal", lambda u, v: (0.5 + 0.04 * grain(u, v, 3.0),) * 3)
    texture_map("toasterSoftLight", lambda u, v: (0.6, 0.5, 0.4))
    texture_map("toasterOverlayMapWarm", lambda u, v: (0.62, 0.5, 0.38))
    texture_map("edgeBurn", lambda u, v: (1 - 0.25 * smoothstep(0.4, 2.0, radial(u, v)),) * 3)
    texture_map("hefeMetal", lambda u, v: (0.52 + 0.04 * grain(u, v, 4.0), 0.5, 0.47))
    texture_map("hefeGradientMap", lambda u, v: (u, u, u))
    texture_map("1977blowout", lambda u, v: (0.55, 0.45, 0.5))


if __name__ == "__main__":
    main()
