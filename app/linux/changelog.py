#!/usr/bin/env python3
# @file Turns CHANGELOG.md into the Debian changelog and the AppStream release notes, at build time.
"""changelog.py CHANGELOG.md debian OUT.gz "Name <address>"
changelog.py CHANGELOG.md appstream

debian: the Debian changelog of the native package voltaris, gzipped as lintian expects (best
compression, no name or time stamp in the gzip header). appstream: the <release> elements of
the metainfo file, newest first, written to stdout. Standard library only.
"""

import datetime
import gzip
import re
import sys
import textwrap
from xml.sax.saxutils import escape

HEADING = re.compile(r"^## (\d+\.\d+\.\d+) \((\d{4}-\d{2}-\d{2})(?: (\d{2}:\d{2}) UTC)?\)$")


def read_versions(path):
    """[(version, date, time, [item, ...]), ...] newest first; an item's lines joined by spaces;
    the time "00:00" where the heading gives none."""
    versions = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip()
            heading = HEADING.match(line)
            if heading:
                versions.append((heading[1], heading[2], heading[3] or "00:00", []))
            elif line.startswith("## "):
                raise SystemExit(f"{path}:{number}: a version heading is '## 1.2.3 (2026-12-31)' or '## 1.2.3 (2026-12-31 18:00 UTC)'")
            elif versions and line.startswith("- "):
                versions[-1][3].append(line[2:].strip())
            elif versions and line.startswith("  ") and versions[-1][3]:
                versions[-1][3][-1] += " " + line.strip()
            elif versions and line:
                raise SystemExit(f"{path}:{number}: neither an item ('- ') nor its continuation")
    if not versions or not all(items for _, _, _, items in versions):
        raise SystemExit(f"{path}: every version needs at least one item")
    return versions


def debian(versions, maintainer):
    entries = []
    for version, date, time, items in versions:
        day = datetime.datetime.strptime(f"{date} {time}", "%Y-%m-%d %H:%M").replace(
            tzinfo=datetime.timezone.utc)
        lines = [f"voltaris ({version}) unstable; urgency=medium", ""]
        for item in items:
            lines += textwrap.wrap(item, 79, initial_indent="  * ", subsequent_indent="    ",
                                   break_on_hyphens=False)
        lines += ["", f" -- {maintainer}  {day.strftime('%a, %d %b %Y %H:%M:%S %z')}"]
        entries.append("\n".join(lines) + "\n")
    return "\n".join(entries)


def appstream(versions):
    out = []
    for version, date, _, items in versions:
        out.append(f'    <release version="{version}" date="{date}">')
        out.append("      <description>")
        out.append("        <ul>")
        out += [f"          <li>{escape(item)}</li>" for item in items]
        out.append("        </ul>")
        out.append("      </description>")
        out.append("    </release>")
    return "\n".join(out)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    versions = read_versions(sys.argv[1])
    if sys.argv[2] == "debian" and len(sys.argv) == 5:
        with open(sys.argv[3], "wb") as f:
            # mtime 0 and no file name: the same changelog always gives the same bytes.
            with gzip.GzipFile(filename="", mode="wb", fileobj=f, compresslevel=9, mtime=0) as z:
                z.write(debian(versions, sys.argv[4]).encode("utf-8"))
    elif sys.argv[2] == "appstream" and len(sys.argv) == 3:
        sys.stdout.write(appstream(versions))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
