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


def read_png_alpha(path):
    """The width, height and alpha rows (lists of 0..255) of an 8-bit RGBA PNG (the form pango-view writes)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                raise ValueError("not an 8-bit RGBA PNG: " + path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, prev, rows = zlib.decompress(idat), w * 4, bytearray(w * 4), []
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([line[x * 4 + 3] for x in range(w)])
        prev = line
    return w, h, rows


def text_mask(text, points, scale, font="Noto Sans CJK SC"):
    """The coverage of `text` set in the CJK face at `points` and pixel scale `scale`, drawn by
    pango-view: a function (x, y) in pixels, 0..1, with the text centred on (0, 0)."""
    import subprocess
    import tempfile

    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "text.png")
        subprocess.run(["pango-view", "--no-display", "--font=%s %g" % (font, points), "--foreground=#000000",
                        "--background=transparent", "--margin=0", "--dpi=%d" % (72 * scale), "-t", text, "-o", out],
                       check=True)
        w, h, rows = read_png_alpha(out)

    def at(x, y):
        px, py = int(x + w / 2), int(y + h / 2)
        return rows[py][px] / 255 if 0 <= px < w and 0 <= py < h else 0.0

    return at
