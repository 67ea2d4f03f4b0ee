#!/usr/bin/env python3
# @file The game's icon picture read and enlarged for the icons the desktops ask for (build time).
"""Shared by windows/make_ico.py and linux/make_icons.py. The picture is pixel art, so bigger
sizes are whole-number enlargements (every pixel repeated) and 16 x 16 is an average of 2 x 2
blocks. Standard library only.
"""

import struct
import zlib


def decode_png(path):
    """Width, height, channels (3 or 4) and the unfiltered rows (bytearrays) of an 8-bit RGB or
    RGBA PNG without interlace. The tests' harness reads the design pictures with it too."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB(A) without interlace is read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = bytearray(raw[start + 1 : start + 1 + stride])
        _unfilter(raw[start], row, prev, channels)
        rows.append(row)
        prev = row
    return width, height, channels, rows


def _unfilter(kind, row, prev, bpp):
    if kind == 1:
        for i in range(bpp, len(row)):
            row[i] = (row[i] + row[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(len(row)):
            row[i] = (row[i] + prev[i]) & 0xFF
    elif kind == 3:
        for i in range(len(row)):
            left = row[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + ((left + prev[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(len(row)):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            row[i] = (row[i] + pred) & 0xFF
    elif kind != 0:
        raise ValueError(f"unknown PNG filter {kind}")


def read_png(path):
    """Width, height and rows of (r, g, b, a) of the picture (see decode_png)."""
    width, height, channels, raw = decode_png(path)
    rows = [[tuple(row[x * channels : x * channels + 3]) +
             ((row[x * channels + 3],) if channels == 4 else (255,))
             for x in range(width)] for row in raw]
    return width, height, rows


def enlarge(rows, k):
    return [[p for p in row for _ in range(k)] for row in rows for _ in range(k)]


def halve(rows):
    """2 x 2 blocks averaged, colours weighted by their opacity."""
    out = []
    for y in range(0, len(rows), 2):
        line = []
        for x in range(0, len(rows[0]), 2):
            block = [rows[y][x], rows[y][x + 1], rows[y + 1][x], rows[y + 1][x + 1]]
            alpha = sum(p[3] for p in block)
            if alpha == 0:
                line.append((0, 0, 0, 0))
                continue
            rgb = tuple((sum(p[c] * p[3] for p in block) + alpha // 2) // alpha for c in range(3))
            line.append(rgb + ((alpha + 2) // 4,))
        out.append(line)
    return out


def png(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_picture(path):
    """The game's 32 x 32 icon picture as rows of (r, g, b, a)."""
    width, height, rows = read_png(path)
    if (width, height) != (32, 32):
        raise SystemExit(f"{path}: the icon picture must be 32 x 32, not {width} x {height}")
    return rows


def sized(rows, size):
    """The picture at 16 (blocks averaged) or a whole multiple of 32 (pixels repeated)."""
    if size == 16:
        return halve(rows)
    if size % 32:
        raise SystemExit(f"{size} x {size} is no whole-number enlargement of 32 x 32")
    return enlarge(rows, size // 32)
