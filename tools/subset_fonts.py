#!/usr/bin/env python3
"""Cuts the fonts the browser page carries down to the characters the game can show.

The page downloads its fonts with the game, and DejaVu's 6,000 glyphs are most of that weight. The
game's text comes from its data files and its own source, so the glyphs kept are Latin with its
punctuation and common symbols, and every other character found in those files.

    subset_fonts.py --root REPO --out DIR FONT...
"""
import argparse
import os
import sys

BASE_RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x017F),  # Latin, Latin-1 and Latin Extended-A
    (0x2000, 0x206F), (0x20A0, 0x20CF),  # punctuation, currency
    (0x2190, 0x21FF), (0x25A0, 0x25FF),  # arrows, geometric shapes
    (0x2600, 0x26FF), (0x2700, 0x27BF),  # symbols, dingbats
    (0xFFFD, 0xFFFD),                    # the replacement character
]
SCANNED = ("assets", "content", "game", "framework", "utils", "engine", "app")
TEXT_ENDINGS = (".csv", ".json", ".txt", ".cpp", ".h")


def characters(root):
    found = set()
    for top in SCANNED:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith(TEXT_ENDINGS):
                    continue
                try:
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        found.update(ord(c) for c in f.read() if ord(c) > 0x7E)
                except (UnicodeDecodeError, OSError):
                    continue
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("fonts", nargs="+")
    args = ap.parse_args()
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("subset_fonts: python3-fonttools is not installed (scripts/bootstrap --web installs it)")
    unicodes = set(characters(args.root))
    for lo, hi in BASE_RANGES:
        unicodes.update(range(lo, hi + 1))
    os.makedirs(args.out, exist_ok=True)
    for font in args.fonts:
        out = os.path.join(args.out, os.path.basename(font))
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        tt = subset.load_font(font, options)
        sub = subset.Subsetter(options)
        sub.populate(unicodes=sorted(unicodes))
        sub.subset(tt)
        subset.save_font(tt, out, options)
        print("subset_fonts: %s %d -> %d bytes" % (os.path.basename(font), os.path.getsize(font), os.path.getsize(out)))


if __name__ == "__main__":
    main()
