"""The PNG writer and drawing helpers the artwork scripts share (standard library only: zlib and struct)."""
import os
import struct
import sys
import zlib


def resources_root():
    """The resources folder the running script writes below: its first argument, else the repository's."""
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources")


def coverage(inside, x, y, n=4):
    """Fraction of an n x n grid of samples of pixel (x, y) that lies inside the shape."""
    hits = 0
    for j in range(n):
        for i in range(n):
            if inside(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def rounded(w, h, r):
    """The inside test of a w x h rectangle with corners of radius r."""

    def inside(x, y):
        cx = min(max(x, r), w - r)
        cy = min(max(y, r), h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def clamp(v):
    return max(0, min(255, int(round(v))))


def write_png(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a), 0..255 each; straight alpha."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x, y)
            rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_scaled(root, name, w, h, make, scales=(2, 3)):
    """Writes images/<name>@<s>x.png below root for each scale s: w x h points painted by make(s)."""
    for s in scales:
        write_png(os.path.join(root, "images", "%s@%dx.png" % (name, s)), w * s, h * s, make(s))
