#!/usr/bin/env python3
# @file Makes the Windows icon (.ico) from the game's own 32 x 32 icon picture, at build time.
"""PYTHONPATH=app app/windows/make_ico.py IN.png OUT.ico

The sizes Windows asks for on scaled displays and in Explorer, made as ../icon_picture.py
makes pixel art bigger or smaller. 16, 32 and 64 are stored as 32-bit bitmaps, 256 as PNG (as Windows expects).
Standard library only.
"""

import struct
import sys

from icon_picture import png, read_picture, sized  # app/, on PYTHONPATH


def bitmap(rows):
    """An icon image as a 32-bit bitmap: header, colour rows bottom-up, then the 1-bit mask."""
    size = len(rows)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(colours) + len(mask), 0, 0, 0, 0)
    return header + colours + bytes(mask)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rows = read_picture(sys.argv[1])
    images = [(16, bitmap(sized(rows, 16))), (32, bitmap(rows)), (64, bitmap(sized(rows, 64))),
              (256, png(sized(rows, 256)))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = len(out) + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(sys.argv[2], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
