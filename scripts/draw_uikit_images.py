#!/usr/bin/env python3
"""Draws the placeholder pictures of the UI kit's views (resources/images/uikit/).

Each picture is a few flat shapes: the back arrows of the top bars (blue, and white for the image
browser's dark bar), the toast's two icons, the red dot and "NEW" mark of the bars, the empty-state
pictures, the loading pictures, the activity tab background, the night prompt's stars, the month
calendar's range tiles and arrows, the picture scroller's page dots, the car prompt's close button
and the image browser's thumbnail placeholder. Standard library only; PNG files at scale 2
("name@2x.png"), drawn at four samples a pixel side so edges are smooth.

    scripts/draw_uikit_images.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SCALE = 2
SAMPLES = 4
BLUE = (11, 149, 255)
GREY = (200, 205, 214)
DARK_GREY = (150, 158, 172)
RED = (255, 74, 74)
WHITE = (255, 255, 255)


class Canvas:
    """A picture in points; shapes are tests of a point, painted over what is there."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pw, self.ph = int(round(width * SCALE)), int(round(height * SCALE))
        self.pixels = [[(0, 0, 0, 0)] * self.pw for _ in range(self.ph)]

    def paint(self, inside, colour, alpha=255):
        step = 1.0 / (SCALE * SAMPLES)
        for py in range(self.ph):
            for px in range(self.pw):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = (px * SAMPLES + sx + 0.5) * step
                        y = (py * SAMPLES + sy + 0.5) * step
                        if inside(x, y):
                            hits += 1
                if hits:
                    a = alpha * hits / (SAMPLES * SAMPLES) / 255.0
                    r0, g0, b0, a0 = self.pixels[py][px]
                    a0 /= 255.0
                    out = a + a0 * (1 - a)
                    mix = lambda c, c0: int(round((c * a + c0 * a0 * (1 - a)) / out)) if out else 0
                    self.pixels[py][px] = (mix(colour[0], r0), mix(colour[1], g0),
                                           mix(colour[2], b0), int(round(out * 255)))

    def save(self, path):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row)
                       for row in self.pixels)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.pw, self.ph, 8, 6, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width, start=0.0, end=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start <= angle <= end if start <= end else angle >= start or angle <= end
    return inside


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= width / 2
    return inside


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + 1e-9
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def lines(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


# A 5 x 7 dot font for the few letters and digits the pictures carry.
GLYPHS = {
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "E": ["11111", "10000", "11110", "10000", "10000", "10000", "11111"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
}


def text(word, x, y, dot):
    cells = []
    for n, letter in enumerate(word):
        for row, bits in enumerate(GLYPHS[letter]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    cx = x + (n * 6 + col) * dot
                    cells.append((cx, y + row * dot))
    return lambda px, py: any(cx <= px < cx + dot and cy <= py < cy + dot for cx, cy in cells)


def car(c, x, y, w, colour):
    """A side view of a car, `w` points long, its wheels' bottom at y."""
    h = w * 0.42
    c.paint(rect(x, y - h * 0.72, x + w, y - h * 0.22, h * 0.12), colour)
    c.paint(polygon([(x + w * 0.2, y - h * 0.7), (x + w * 0.32, y - h), (x + w * 0.68, y - h),
                     (x + w * 0.82, y - h * 0.7)]), colour)
    c.paint(rect(x + w * 0.34, y - h * 0.92, x + w * 0.49, y - h * 0.72), WHITE)
    c.paint(rect(x + w * 0.52, y - h * 0.92, x + w * 0.66, y - h * 0.72), WHITE)
    for wx in (x + w * 0.24, x + w * 0.76):
        c.paint(circle(wx, y - h * 0.2, h * 0.2), colour)
        c.paint(circle(wx, y - h * 0.2, h * 0.08), WHITE)


def empty_state(glyph):
    c = Canvas(130, 130)
    c.paint(circle(65, 65, 60), (238, 241, 246))
    glyph(c)
    return c


def draw_all(out):
    pictures = {}

    for name, colour in (("topbar_backbtn", BLUE), ("topbar_white_backbtn", WHITE)):
        c = Canvas(12, 22)
        c.paint(lines([(9.5, 3), (2.5, 11), (9.5, 19)], 2.4), colour)
        pictures[name] = c

    c = Canvas(36, 36)
    c.paint(ring(18, 18, 15, 2.4), WHITE)
    c.paint(lines([(10.5, 18.5), (16, 24), (26, 12.5)], 2.8), WHITE)
    pictures["tips_icon_success"] = c

    c = Canvas(36, 36)
    c.paint(ring(18, 18, 15, 2.4), WHITE)
    c.paint(segment(18, 9.5, 18, 21, 3), WHITE)
    c.paint(circle(18, 26, 1.8), WHITE)
    pictures["tips_icon_error"] = c

    c = Canvas(8, 8)
    c.paint(circle(4, 4, 3.6), RED)
    pictures["home_point"] = c

    c = Canvas(22, 12.5)
    c.paint(rect(0, 0, 22, 12.5, 3), RED)
    c.paint(text("NEW", 2.6, 2.5, 1.08), WHITE)
    pictures["NEW"] = c

    def no_network(c):
        for r in (18, 30, 42):
            c.paint(ring(65, 90, r, 6, 225, 315), DARK_GREY)
        c.paint(circle(65, 88, 6), DARK_GREY)
        c.paint(segment(38, 38, 92, 92, 6), RED)
    pictures["nodate_wangluobutong"] = empty_state(no_network)
    pictures["nodate_wuche"] = empty_state(lambda c: car(c, 25, 88, 80, DARK_GREY))

    def shop(c):
        c.paint(polygon([(30, 55), (40, 35), (90, 35), (100, 55)]), DARK_GREY)
        c.paint(rect(36, 55, 94, 95), GREY)
        c.paint(rect(56, 70, 74, 95), DARK_GREY)
    pictures["nodate_dianpu"] = empty_state(shop)

    def history(c):
        c.paint(rect(38, 30, 92, 100, 5), DARK_GREY)
        for y in (48, 62, 76):
            c.paint(rect(48, y - 2.5, 82, y + 2.5, 2), WHITE)
    pictures["nodate_liulan"] = empty_state(history)

    def subscription(c):
        c.paint(polygon([(65, 28), (75, 52), (101, 54), (81, 71), (88, 97), (65, 83), (42, 97),
                         (49, 71), (29, 54), (55, 52)]), DARK_GREY)
    pictures["nodate_dingyue"] = empty_state(subscription)

    def not_found(c):
        c.paint(text("404", 31, 50, 4), DARK_GREY)
    pictures["404"] = empty_state(not_found)

    def comments(c):
        c.paint(rect(28, 36, 102, 86, 14), DARK_GREY)
        c.paint(polygon([(44, 84), (40, 100), (60, 84)]), DARK_GREY)
        for x in (48, 65, 82):
            c.paint(circle(x, 61, 4.5), WHITE)
    pictures["strategy_comments_nodata"] = empty_state(comments)

    c = Canvas(80, 97)
    c.paint(ring(80, 97, 62, 3, 200, 262), DARK_GREY)
    c.paint(polygon([(63, 40), (75, 25), (72, 45)]), DARK_GREY)
    pictures["nodate_arrow"] = c

    c = Canvas(40, 40)
    c.paint(ring(20, 20, 16, 4, 0, 270), BLUE)
    c.paint(ring(20, 20, 16, 4, 270, 359.9), (200, 225, 250))
    pictures["network_loading"] = c

    c = Canvas(40, 40)
    c.paint(ring(20, 20, 15, 3.5, 40, 330), DARK_GREY)
    c.paint(polygon([(26, 6), (36, 12), (27, 18)]), DARK_GREY)
    pictures["network_refresh"] = c

    c = Canvas(375, 44)
    for band in range(15):
        t = band / 14.0
        colour = (int(230 - 30 * t), int(50 + 20 * t), int(40 + 10 * t))
        c.paint(rect(375 * band / 15, 0, 375 * (band + 1) / 15 + 0.5, 44), colour)
    pictures["buy_activity_tab"] = c

    c = Canvas(200, 150)
    c.paint(circle(150, 40, 22), (250, 230, 160))
    c.paint(circle(160, 32, 19), (30, 30, 30))  # the prompt's own grey: the moon's bite
    for x, y, r in ((30, 30, 3), (70, 20, 2), (110, 55, 2.5), (40, 100, 2), (90, 120, 3),
                    (170, 110, 2), (130, 90, 1.8), (20, 65, 1.6)):
        c.paint(circle(x, y, r), (250, 240, 200))
    pictures["night_stars"] = c

    # The month calendar's range tiles and month arrows. A tile stretches across a day cell
    # between caps of half its width, so it is one point wider than two caps.
    c = Canvas(41, 40)
    c.paint(rect(0.5, 0, 40.5, 40, 20), BLUE)
    pictures["kal_tile_selected"] = c
    c = Canvas(41, 40)
    c.paint(rect(0, 1, 41, 39, 19), BLUE)
    c.paint(rect(20, 1, 41, 39), BLUE)
    pictures["kal_tile_range_left"] = c
    c = Canvas(41, 40)
    c.paint(rect(0, 1, 41, 39), (90, 180, 255))
    pictures["kal_tile_range"] = c
    c = Canvas(41, 40)
    c.paint(rect(0, 1, 41, 39, 19), BLUE)
    c.paint(rect(0, 1, 21, 39), BLUE)
    pictures["kal_tile_range_right"] = c
    c = Canvas(42, 45)
    c.paint(lines([(24, 15), (17, 22.5), (24, 30)], 2.4), DARK_GREY)
    pictures["date_arrow_reduction"] = c
    c = Canvas(42, 45)
    c.paint(lines([(18, 15), (25, 22.5), (18, 30)], 2.4), DARK_GREY)
    pictures["date_arrow_add"] = c

    # The picture scroller's page dots: the current page white, the others see-through white.
    for name, alpha in (("sale_pictureswitch_over", 255), ("sale_pictureswitch", 110)):
        c = Canvas(7, 7)
        c.paint(circle(3.5, 3.5, 3), WHITE, alpha)
        pictures[name] = c

    # The car prompt's close button, under its white panel on the dimmed screen.
    c = Canvas(40, 40)
    c.paint(ring(20, 20, 17, 2.4), WHITE)
    c.paint(segment(13.5, 13.5, 26.5, 26.5, 2.4), WHITE)
    c.paint(segment(26.5, 13.5, 13.5, 26.5, 2.4), WHITE)
    pictures["popclose"] = c

    # A thumbnail still loading: a grey frame with a landscape.
    c = Canvas(77, 58)
    c.paint(rect(0, 0, 77, 58), (238, 241, 246))
    c.paint(polygon([(20, 42), (33, 24), (42, 35), (48, 29), (58, 42)]), GREY)
    c.paint(circle(50, 19, 4), GREY)
    pictures["display_load"] = c

    save_all(pictures, out)


def save_all(pictures, out):
    """Writes each named canvas to out/<name>@2x.png."""
    os.makedirs(out, exist_ok=True)
    for name, canvas in sorted(pictures.items()):
        path = os.path.join(out, f"{name}@{SCALE}x.png")
        canvas.save(path)
        print(f"wrote {path}")


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "uikit"))
