#!/usr/bin/env python3
# @file Pins the page's inline script and style into its Content-Security-Policy by hash, at build time.
"""pin_inline.py IN.html OUT.html

Every <script> without a src and every <style> of the page is hashed (SHA-256, as browsers
check them); the hashes replace {inline-scripts} and {inline-styles} in the page's policy.
"""

import base64
import hashlib
import re
import sys


def hashes(html, tag):
    bodies = re.findall(rf"<{tag}>(.*?)</{tag}>", html, re.S)
    return " ".join("'sha256-%s'" % base64.b64encode(hashlib.sha256(b.encode()).digest()).decode()
                    for b in bodies)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        html = f.read()
    for token, tag in (("{inline-scripts}", "script"), ("{inline-styles}", "style")):
        if token not in html:
            raise SystemExit(f"{sys.argv[1]}: no {token} in the page's policy")
        html = html.replace(token, hashes(html, tag))
    with open(sys.argv[2], "w", encoding="utf-8", newline="") as f:
        f.write(html)


if __name__ == "__main__":
    main()
