#!/usr/bin/env python3
"""Builds the shipped databases and the placeholder tag images under resources/.

Databases: every resources/sql/<Name>.sql becomes resources/<Name>.sqlite (made afresh), so the
catalogue and the favourites table are reviewed and changed as SQL text.
Images: the bubbles of the market car list's tag labels, drawn as outlines in the label's colour at
scale 2 (the shipped stand-in until the labels are drawn with text on the device).

Run from anywhere: python3 scripts/make_resources.py
"""
import pathlib
import sqlite3
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "resources"

# Resource name, size in points, outline colour (red, green, blue out of 1).
GREY = (2 / 3, 2 / 3, 2 / 3)
ORANGE = (1.0, 0.4, 0.2)
TAGS = [
    ("carlist_tag_personal", 30, 18, GREY),
    ("carlist_tag_dealer", 30, 18, GREY),
    ("carlist_tag_guarantee", 30, 18, GREY),
    ("carlist_tag_extended_warranty", 30, 18, GREY),
    ("carlist_tag_quality_warranty", 30, 18, GREY),
    ("carlist_tag_certified", 30, 18, GREY),
    ("carlist_tag_quellfar", 48, 18, ORANGE),
    ("carlist_tag_marlento_certified", 38, 18, ORANGE),
]
SCALE = 2


def build_databases():
    for sql in sorted((RESOURCES / "sql").glob("*.sql")):
        target = RESOURCES / (sql.stem + ".sqlite")
        target.unlink(missing_ok=True)
        with sqlite3.connect(target) as db:
            db.executescript(sql.read_text(encoding="utf-8"))
        db.close()
        print(f"wrote {target.relative_to(ROOT)}")


def png(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def bubble(width_pt, height_pt, colour):
    w, h = width_pt * SCALE, height_pt * SCALE
    r, g, b = (round(c * 255) for c in colour)
    radius = 3 * SCALE
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            # Distance to the rounded rectangle's outline, one pixel wide.
            cx = min(max(x, radius), w - 1 - radius)
            cy = min(max(y, radius), h - 1 - radius)
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            on_outline = radius - 1 <= d <= radius if (x, y) != (cx, cy) else (
                x in (0, w - 1) or y in (0, h - 1))
            # A bar where the label's text sits.
            in_text = h * 0.4 <= y < h * 0.6 and w * 0.25 <= x < w * 0.75
            row += [r, g, b, 255] if on_outline or in_text else [0, 0, 0, 0]
        rows.append(row)
    return png(w, h, rows)


def draw_images():
    folder = RESOURCES / "images"
    folder.mkdir(exist_ok=True)
    for name, w, h, colour in TAGS:
        target = folder / f"{name}@2x.png"
        target.write_bytes(bubble(w, h, colour))
        print(f"wrote {target.relative_to(ROOT)}")


if __name__ == "__main__":
    build_databases()
    draw_images()
