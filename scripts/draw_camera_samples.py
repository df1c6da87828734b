#!/usr/bin/env python3
"""Draws the sample photos the camera stand-in "takes" (resources/device/camera/).

Each picture is a simple scene, a car on a road under a sky, in a different colour and from a
different side, so tests and screenshots can tell the shots apart. Standard library only; the
pictures are PNG files, 640 x 480 like a phone's 4:3 photo scaled down.

    scripts/draw_camera_samples.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 640, 480

SCENES = [
    # name, car body colour, sky top, sky bottom, car faces right
    ("sample_01_front_left", (200, 40, 40), (90, 150, 220), (190, 220, 245), True),
    ("sample_02_side", (30, 90, 180), (120, 170, 230), (210, 230, 250), False),
    ("sample_03_rear", (235, 235, 235), (70, 120, 200), (170, 200, 240), True),
    ("sample_04_dusk", (40, 40, 45), (60, 40, 110), (240, 150, 90), False),
    ("sample_05_cloudy", (160, 160, 40), (150, 160, 170), (210, 215, 220), True),
]


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def inside_rounded_rect(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def pixel(x, y, body, sky_top, sky_bottom, faces_right):
    horizon = HEIGHT * 0.62
    # The car: a body, a cabin set towards its back, two wheels with hubs, a lamp at the front.
    left, right = 150, 490
    if inside_rounded_rect(x, y, left, 250, right, 330, 22):
        front = right - 20 if faces_right else left + 20
        if abs(x - front) < 14 and 265 < y < 285:
            return (250, 230, 150)
        return body
    cabin_left, cabin_right = (220, 400) if faces_right else (240, 420)
    if inside_rounded_rect(x, y, cabin_left, 195, cabin_right, 262, 30):
        if inside_rounded_rect(x, y, cabin_left + 14, 206, cabin_right - 14, 252, 18):
            return (170, 205, 225)
        return mix(body, (0, 0, 0), 0.15)
    for wheel_x in (220, 420):
        d = math.hypot(x - wheel_x, y - 330)
        if d < 16:
            return (180, 180, 185)
        if d < 40:
            return (25, 25, 28)
    # Road with a dashed centre line, then grass strip, then sky.
    if y >= horizon:
        if 380 < y < 388 and (x // 40) % 2 == 0:
            return (235, 235, 210)
        return mix((95, 95, 100), (60, 60, 64), (y - horizon) / (HEIGHT - horizon))
    if y >= horizon - 12:
        return (80, 140, 70)
    return mix(sky_top, sky_bottom, y / horizon)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "device", "camera")
    os.makedirs(out, exist_ok=True)
    for name, body, sky_top, sky_bottom, faces_right in SCENES:
        rows = []
        for y in range(HEIGHT):
            row = []
            for x in range(WIDTH):
                row.extend(pixel(x, y, body, sky_top, sky_bottom, faces_right))
            rows.append(row)
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()
