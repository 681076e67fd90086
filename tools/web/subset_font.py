#!/usr/bin/env python3
"""Cuts the interface font down to the characters the game can show, for the browser build.

usage: subset_font.py FONT OUTPUT TEXT_DIR...

Every character of every UTF-8 text file under the TEXT_DIRs (the asset tree with its terms
and tables, the game's sources) is kept, with all of printable ASCII, Latin-1, the common
punctuation and the full-width forms, so numbers, names and messages always draw."""
import os
import subprocess
import sys
import tempfile

ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]


def characters(folders):
    found = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                try:
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        found.update(f.read())
                except (UnicodeDecodeError, OSError):
                    continue  # images, sounds
    for low, high in ALWAYS:
        found.update(chr(c) for c in range(low, high + 1))
    return sorted(c for c in found if c.isprintable())


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font, output, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as text:
        text.write("".join(characters(folders)))
    try:
        subprocess.run(["pyftsubset", font, "--font-number=0", f"--text-file={text.name}",
                        "--layout-features=*", "--no-hinting", f"--output-file={output}"],
                       check=True)
    finally:
        os.unlink(text.name)


if __name__ == "__main__":
    main()
