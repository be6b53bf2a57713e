"""A baseline JPEG writer for the artwork scripts (standard library only).

Colour pictures are written without chroma subsampling, with one flat quantiser and Huffman
tables built for each picture from its own symbols.
Identical 8 x 8 blocks are transformed once, so flat placeholder pictures encode quickly.
"""
import math
import os
import struct

QUANT = 6  # every coefficient divided by this: fine for flat artwork

# Cosine table of the 8-point DCT.
_C = [[(math.sqrt(0.5) if u == 0 else 1.0) * math.cos((2 * x + 1) * u * math.pi / 16) / 2 for x in range(8)]
      for u in range(8)]


def _zigzag():
    order = []
    for s in range(15):
        rows = range(max(0, s - 7), min(s, 7) + 1)
        if s % 2 == 0:
            rows = reversed(list(rows))
        for r in rows:
            order.append(r * 8 + (s - r))
    return order


ZIGZAG = _zigzag()
def _code_lengths(freq):
    """Huffman code lengths of the symbols used (at most 16 bits); a reserved extra symbol takes
    the all-ones code, which JPEG forbids. Nothing when a length would exceed 16."""
    import heapq
    heap = [(f, i, [sym]) for i, (sym, f) in enumerate(sorted(freq.items()))]
    heap.append((0, len(heap), [256]))
    heapq.heapify(heap)
    lengths = {sym: 0 for sym in list(freq) + [256]}
    counter = len(heap)
    while len(heap) > 1:
        f1, _, s1 = heapq.heappop(heap)
        f2, _, s2 = heapq.heappop(heap)
        for sym in s1 + s2:
            lengths[sym] += 1
        counter += 1
        heapq.heappush(heap, (f1 + f2, counter, s1 + s2))
    if max(lengths.values()) > 16:
        return None
    return lengths


def _table(freq, fallback_symbols, fallback_length):
    """(codes by symbol, DHT bits, DHT symbols) for the frequencies."""
    lengths = _code_lengths(freq) if freq else None
    if lengths is None:
        lengths = {sym: fallback_length for sym in fallback_symbols}
    ordered = sorted(lengths.items(), key=lambda kv: (kv[1], kv[0]))
    codes, bits, code, previous = {}, [0] * 16, 0, None
    for sym, length in ordered:
        if previous is not None:
            code = (code + 1) << (length - previous)
        previous = length
        if sym != 256:
            codes[sym] = (code, length)
            bits[length - 1] += 1
    symbols = [sym for sym, _ in ordered if sym != 256]
    return codes, bits, symbols


def _dht(table_class, table_id, bits, symbols):
    body = bytes([(table_class << 4) | table_id]) + bytes(bits) + bytes(symbols)
    return b"\xff\xc4" + struct.pack(">H", len(body) + 2) + body


def _dct(block):
    """Quantised coefficients in zigzag order of 64 samples (row-major, already level-shifted)."""
    tmp = [[sum(_C[v][y] * block[y * 8 + x] for y in range(8)) for x in range(8)] for v in range(8)]
    out = [0] * 64
    for v in range(8):
        row = tmp[v]
        for u in range(8):
            out[v * 8 + u] = int(round(sum(_C[u][x] * row[x] for x in range(8)) / QUANT))
    return [out[i] for i in ZIGZAG]


class _Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = 0
                self.n = 0

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def _amplitude(v):
    size = abs(v).bit_length()
    return size, (v if v >= 0 else v + (1 << size) - 1)


def write_jpeg(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b), 0..255 each."""
    planes = [bytearray(w * h) for _ in range(3)]
    for y in range(h):
        for x in range(w):
            r, g, b = pixel(x, y)[:3]
            i = y * w + x
            planes[0][i] = max(0, min(255, int(round(0.299 * r + 0.587 * g + 0.114 * b))))
            planes[1][i] = max(0, min(255, int(round(-0.168736 * r - 0.331264 * g + 0.5 * b + 128))))
            planes[2][i] = max(0, min(255, int(round(0.5 * r - 0.418688 * g - 0.081312 * b + 128))))

    # First pass: the symbols of every block, with their amplitude bits.
    stream = []  # (table index: 0 DC luma, 1 AC luma, 2 DC chroma, 3 AC chroma, symbol, amplitude, size)
    previous = [0, 0, 0]
    cache = {}
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                plane = planes[c]
                samples = bytearray()
                for y in range(by, by + 8):
                    yy = min(y, h - 1) * w
                    samples += bytes(plane[yy + min(x, w - 1)] for x in range(bx, bx + 8))
                key = (c, bytes(samples))
                coeffs = cache.get(key)
                if coeffs is None:
                    coeffs = _dct([s - 128 for s in samples])
                    cache[key] = coeffs
                dc, ac = (0, 1) if c == 0 else (2, 3)
                size, amp = _amplitude(coeffs[0] - previous[c])
                previous[c] = coeffs[0]
                stream.append((dc, size, amp, size))
                run = 0
                for v in coeffs[1:]:
                    if v == 0:
                        run += 1
                        continue
                    while run > 15:
                        stream.append((ac, 0xF0, 0, 0))
                        run -= 16
                    size, amp = _amplitude(max(-1023, min(1023, v)))
                    stream.append((ac, (run << 4) | size, amp, size))
                    run = 0
                if run:
                    stream.append((ac, 0x00, 0, 0))

    freqs = [{}, {}, {}, {}]
    for table, sym, _, _ in stream:
        freqs[table][sym] = freqs[table].get(sym, 0) + 1
    all_ac = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]
    tables = [_table(freqs[0], range(12), 4), _table(freqs[1], all_ac, 8),
              _table(freqs[2], range(12), 4), _table(freqs[3], all_ac, 8)]

    bits = _Bits()
    for table, sym, amp, size in stream:
        bits.put(*tables[table][0][sym])
        if size:
            bits.put(amp, size)
    bits.flush()

    out = bytearray(b"\xff\xd8")
    out += b"\xff\xe0" + struct.pack(">HBBBBBBBBHHBB", 16, 0x4A, 0x46, 0x49, 0x46, 0, 1, 1, 0, 1, 1, 0, 0)
    for table_id in (0, 1):
        out += b"\xff\xdb" + struct.pack(">HB", 67, table_id) + bytes([QUANT] * 64)
    out += b"\xff\xc0" + struct.pack(">HBHHB", 17, 8, h, w, 3)
    for c in range(3):
        out += bytes([c + 1, 0x11, 0 if c == 0 else 1])
    for table_id, (dc, ac) in enumerate([(tables[0], tables[1]), (tables[2], tables[3])]):
        out += _dht(0, table_id, dc[1], dc[2]) + _dht(1, table_id, ac[1], ac[2])
    out += b"\xff\xda" + struct.pack(">HB", 12, 3)
    for c in range(3):
        out += bytes([c + 1, 0x00 if c == 0 else 0x11])
    out += bytes([0, 63, 0])
    out += bits.out + b"\xff\xd9"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)
