#!/usr/bin/env python3
"""The web app's icons from the game's own art: the blue hero's portrait on the interface's
dark rounded square, at 192 and 512 pixels (PNG, standard library only).

    python3 web/make_icons.py OUT_DIR
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PORTRAIT = os.path.join(HERE, "..", "assets", "sprites", "heroes", "blue_portrait.png")
BACKGROUND = (0x1E, 0x2A, 0x4A)
RIM = (0x5F, 0xB8, 0xF0)


def read_png(path=None, data=None):
    """RGBA pixels of an 8-bit RGB or RGBA (colour type 2 or 6), non-interlaced PNG: width,
    height and rows of bytes (four a pixel)."""
    data = data if data is not None else open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        prev = line
        if bpp == 3:
            rgba = bytearray(w * 4)
            for x in range(w):
                rgba[x * 4:x * 4 + 3] = line[x * 3:x * 3 + 3]
                rgba[x * 4 + 3] = 255
            line = rgba
        rows.append(line)
    return w, h, rows


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def icon(size, portrait):
    pw, ph, prow = portrait
    radius = size * 0.18
    rim = max(2, size // 40)
    # The portrait fills the safe zone of a maskable icon (the middle 80 %).
    inner = int(size * 0.72)
    off = (size - inner) // 2
    rows = []
    for y in range(size):
        row = bytearray(size * 4)
        for x in range(size):
            # Distance outside the rounded square (negative inside).
            dx = max(radius - x - 0.5, 0, x + 0.5 - (size - radius))
            dy = max(radius - y - 0.5, 0, y + 0.5 - (size - radius))
            d = (dx * dx + dy * dy) ** 0.5 - radius
            if d > 0.5:
                continue
            cover = min(1.0, 0.5 - d)
            col = RIM if d > -rim else BACKGROUND
            r, g, b = col
            u, v = x - off, y - off
            if 0 <= u < inner and 0 <= v < inner:
                sx, sy = u * pw // inner, v * ph // inner
                pr, pg, pb, pa = prow[sy][sx * 4:sx * 4 + 4]
                t = pa / 255
                r, g, b = (round(r * (1 - t) + pr * t), round(g * (1 - t) + pg * t),
                           round(b * (1 - t) + pb * t))
            row[x * 4:x * 4 + 4] = bytes((r, g, b, round(255 * cover)))
        rows.append(row)
    return rows


def main():
    out = sys.argv[1]
    portrait = read_png(PORTRAIT)
    for size in (192, 512):
        write_png(os.path.join(out, "icon-%d.png" % size), size, icon(size, portrait))


if __name__ == "__main__":
    main()
