#!/usr/bin/env python3
"""Writes evlora.ico: the calendar page of gui/icons/evlora.svg (as the Qt
window paints it) in 16, 24, 32, 48 and 256 pixels, the small ones as 32-bit
bitmaps and the large one as PNG. Usage: make-icon.py OUTPUT.ico"""
import struct
import sys
import zlib

OUTLINE = (0x4A, 0x4A, 0x4A)
PAGE = (0xFD, 0xFD, 0xFB)
HEADER = (0xC8, 0x37, 0x2D)
RING = (0x7A, 0x7A, 0x7A)
DAY = (0x9A, 0xA3, 0xAD)
MARKED = (0x2D, 0x6F, 0xC8)


def in_rounded(x, y, left, top, width, height, radius):
    if not (left <= x <= left + width and top <= y <= top + height):
        return False
    cx = min(max(x, left + radius), left + width - radius)
    cy = min(max(y, top + radius), top + height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def colour_at(x, y):
    """The colour at a point of the 256-unit canvas, or None (transparent)."""
    colour = None
    if in_rounded(x, y, 20, 32, 216, 204, 22):
        colour = OUTLINE
    if in_rounded(x, y, 28, 40, 200, 188, 14):
        colour = HEADER if y < 84 else PAGE
        if 84 <= y < 88:
            colour = OUTLINE
    for left in (70, 168):
        if in_rounded(x, y, left - 3, 13, 24, 50, 12):
            colour = OUTLINE
        if in_rounded(x, y, left, 16, 18, 44, 9):
            colour = RING
    for row in range(3):
        for col in range(4):
            if row == 2 and col == 3:
                continue
            if in_rounded(x, y, 48 + 42 * col, 108 + 38 * row, 28, 24, 4):
                colour = MARKED if (row, col) == (1, 1) else DAY
    return colour


def render(size):
    """Rows of (r, g, b, a), top row first, 4 x 4 samples a pixel."""
    scale = 256.0 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(4):
                for sx in range(4):
                    c = colour_at((px + (sx + 0.5) / 4) * scale, (py + (sy + 0.5) / 4) * scale)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            row.append((r // a, g // a, b // a, a * 255 // 16) if a else (0, 0, 0, 0))
        rows.append(row)
    return rows


def bitmap(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    images = [(size, png(render(size)) if size == 256 else bitmap(render(size)))
              for size in (256, 48, 32, 24, 16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
