#!/usr/bin/env python3
# @file Makes the hicolor theme's icons (PNG) from the game's own 32 x 32 icon picture, at build time.
"""PYTHONPATH=app app/linux/make_icons.py IN.png OUT_DIR SIZE...

Writes OUT_DIR/SIZExSIZE/apps/voltaris.png for each size, made as ../icon_picture.py makes
pixel art bigger or smaller (16, or a whole multiple of 32).
"""

import os
import sys

from icon_picture import png, read_picture, sized  # app/, on PYTHONPATH


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    rows = read_picture(sys.argv[1])
    for size in map(int, sys.argv[3:]):
        folder = os.path.join(sys.argv[2], f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "voltaris.png"), "wb") as f:
            f.write(png(sized(rows, size)))


if __name__ == "__main__":
    main()
