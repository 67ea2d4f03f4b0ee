#!/usr/bin/env python3
# @file Makes the web app's icons (PNG) from the game's own 32 x 32 icon picture, at build time.
"""make_icons.py IN.png OUT_DIR

Writes OUT_DIR/icon-192.png and OUT_DIR/icon-512.png, the picture enlarged as the desktop icons
are (app/icon_picture.py), and OUT_DIR/icon-maskable-512.png: the picture smaller, on the page's
black, inside the circle a home screen may cut any icon down to.
"""

import os
import sys

from icon_picture import png, read_picture, sized  # app/, on PYTHONPATH

# A maskable icon keeps its picture within the middle circle of 80 % of its width: 9 x 32 pixels'
# diagonal (407) fits 512's safe circle (410).
MASKABLE_SIZE = 512
MASKABLE_PICTURE = 9 * 32
BACKGROUND = (0, 0, 0, 255)


def on_background(rows, size):
    """rows centred on an opaque square of BACKGROUND, size pixels wide, laid over it."""
    margin = (size - len(rows)) // 2
    out = [[BACKGROUND] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, (r, g, b, a) in enumerate(row):
            under = out[margin + y][margin + x]
            out[margin + y][margin + x] = tuple(
                (c * a + u * (255 - a) + 127) // 255 for c, u in zip((r, g, b), under[:3])) + (255,)
    return out


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rows, folder = read_picture(sys.argv[1]), sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    icons = {"icon-192.png": sized(rows, 192), "icon-512.png": sized(rows, 512),
             "icon-maskable-512.png": on_background(sized(rows, MASKABLE_PICTURE), MASKABLE_SIZE)}
    for name, picture in icons.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png(picture))


if __name__ == "__main__":
    main()
