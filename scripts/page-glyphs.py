#!/usr/bin/env python3
"""Writes the characters the page can show, for cutting its fonts down to them.

Every printable ASCII character (numbers, scores and anything put together at run time
stay drawable), and every other character in the game's sources and authored data, which
is where all its texts come from. Reading whole files rather than only the string
literals costs a few glyphs of comments and never misses a text.

    scripts/page-glyphs.py OUT.txt
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ["app", "shell", "games", "framework", "services", "platform", "frontend/web", "assets"]
SUFFIXES = {".cpp", ".h", ".json", ".js", ".html"}


def main():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in SOURCES:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                text = path.read_text(encoding="utf-8", errors="ignore")
                chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
    out = pathlib.Path(sys.argv[1])
    out.write_text("".join(sorted(chars)), encoding="utf-8")


if __name__ == "__main__":
    main()
