#!/usr/bin/env python3
"""Draws the placeholder pictures of the shell (resources/images/shell/).

Each bottom tab has an unselected (grey) and a selected (the accent blue) picture with a pictogram
of its own, so a screenshot tells the tabs and the selection apart. The shapes and the canvas are
the UI kit's (scripts/draw_uikit_images.py); pictures of 30 x 30 points at @2x. The home tab's
city button has the arrow after the city's name that opens the city picker, in the top bar's blue.

The start-up pictures fill the screen: the launch image of each screen height and of the tablet
(a car on the road, the brand in the bottom strip that stays visible under an advert), the three
pages of the welcome guide at each guide size, and the guide's close button. They are drawn on a
canvas of their own that fills flat areas row by row and samples shapes only inside their
bounding box: the UI kit's canvas samples every pixel, which takes minutes at screen size.

The sandbox server's start-up advert (resources/sandbox/advert/spring.png) is drawn here too.

    scripts/draw_shell_images.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (BLUE, SCALE, WHITE, Canvas, circle, lines, polygon, rect,  # noqa: E402
                               ring)

GREY = (119, 119, 119)
SIZE = 30


def home(c, colour):
    c.paint(polygon([(3, 14), (15, 3), (27, 14)]), colour)
    c.paint(rect(7, 13, 23, 26), colour)


def collect(c, colour):
    c.paint(ring(15, 15, 11, 3), colour)
    c.paint(rect(13.5, 9, 16.5, 21), colour)
    c.paint(rect(9, 13.5, 21, 16.5), colour)


def stock(c, colour):
    for top in (6, 13, 20):
        c.paint(rect(5, top, 25, top + 4, 1), colour)


def newclue(c, colour):
    c.paint(rect(4, 5, 26, 19, 3), colour)
    c.paint(polygon([(8, 18), (14, 18), (8, 25)]), colour)


def shop(c, colour):
    c.paint(rect(3, 5, 27, 11, 1), colour)
    c.paint(rect(6, 11, 24, 26), colour)
    c.paint(circle(15, 20, 3), (255, 255, 255))


TABS = {"tab_home": home, "tab_collect": collect, "tab_stock": stock, "tab_newclue": newclue,
        "tab_shop": shop}


class Picture:
    """An opaque picture of `width` x `height` points at `scale`, filled with `colour`."""

    def __init__(self, width, height, scale, colour):
        self.width, self.height, self.scale = width, height, scale
        self.pw, self.ph = int(round(width * scale)), int(round(height * scale))
        self.rows = [bytearray(bytes(colour) * self.pw) for _ in range(self.ph)]

    def _span(self, a, b, limit):
        return max(0, int(a * self.scale)), min(limit, int(math.ceil(b * self.scale)))

    def band(self, y0, y1, top, bottom):
        """Rows from y0 to y1 (points) in a vertical gradient from `top` to `bottom`."""
        r0, r1 = self._span(y0, y1, self.ph)
        for py in range(r0, r1):
            t = (py - r0) / max(1, r1 - r0 - 1)
            colour = bytes(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
            self.rows[py][:] = colour * self.pw

    def fill(self, x0, y0, x1, y1, colour):
        """A plain rectangle in points, edges on whole pixels."""
        c0, c1 = self._span(x0, x1, self.pw)
        r0, r1 = self._span(y0, y1, self.ph)
        for py in range(r0, r1):
            self.rows[py][c0 * 3:c1 * 3] = bytes(colour) * (c1 - c0)

    def paint(self, inside, box, colour, samples=3):
        """A shape (a test of a point in points) within `box` = (x0, y0, x1, y1), smoothed."""
        c0, c1 = self._span(box[0], box[2], self.pw)
        r0, r1 = self._span(box[1], box[3], self.ph)
        step = 1.0 / (self.scale * samples)
        offsets = [(i + 0.5) * step for i in range(samples)]
        total = samples * samples
        for py in range(r0, r1):
            row = self.rows[py]
            base_y = py / self.scale
            for px in range(c0, c1):
                base_x = px / self.scale
                hits = sum(1 for dy in offsets for dx in offsets if inside(base_x + dx, base_y + dy))
                if hits:
                    a = hits / total
                    i = px * 3
                    for k in range(3):
                        row[i + k] = int(round(colour[k] * a + row[i + k] * (1 - a)))

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(row) for row in self.rows)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.pw, self.ph, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


SKY_TOP, SKY_BOTTOM = (214, 234, 255), (246, 250, 255)
ROAD = (205, 211, 220)
INK = (51, 51, 51)
# The strip under an advert is at least this high: the brand must fit in it.
BRAND_STRIP = 108

# A 5 x 7 dot font for the few letters the start-up pictures carry.
LETTERS = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
}


def glyph_cells(word, x, y, dot):
    """The top left corners of the dots of `word` in the dot font, its top left corner at (x, y)."""
    return [(x + (n * 6 + col) * dot, y + row * dot)
            for n, letter in enumerate(word)
            for row, bits in enumerate(LETTERS[letter])
            for col, bit in enumerate(bits) if bit == "1"]


def letters(picture, word, x, y, dot, colour):
    """`word` in the dot font on a picture, dots of `dot` points."""
    for cx, cy in glyph_cells(word, x, y, dot):
        picture.paint(rect(cx, cy, cx + dot, cy + dot), (cx, cy, cx + dot, cy + dot), colour)


def side_car(picture, x, y, w, colour):
    """The UI kit's car, `w` points long, its wheels' bottom at y."""
    h = w * 0.42
    box = (x, y - h, x + w, y)
    picture.paint(rect(x, y - h * 0.72, x + w, y - h * 0.22, h * 0.12), box, colour)
    picture.paint(polygon([(x + w * 0.2, y - h * 0.7), (x + w * 0.32, y - h), (x + w * 0.68, y - h),
                           (x + w * 0.82, y - h * 0.7)]), box, colour)
    picture.paint(rect(x + w * 0.34, y - h * 0.92, x + w * 0.49, y - h * 0.72), box, WHITE)
    picture.paint(rect(x + w * 0.52, y - h * 0.92, x + w * 0.66, y - h * 0.72), box, WHITE)
    for wx in (x + w * 0.24, x + w * 0.76):
        r = h * 0.2
        wheel = (wx - r, y - h * 0.2 - r, wx + r, y - h * 0.2 + r)
        picture.paint(circle(wx, y - h * 0.2, r), wheel, INK)
        picture.paint(circle(wx, y - h * 0.2, h * 0.08), wheel, WHITE)


def brand(picture, centre_x, centre_y, size):
    """The brand mark: a blue rounded square with "QV" in white."""
    half = size / 2
    box = (centre_x - half, centre_y - half, centre_x + half, centre_y + half)
    picture.paint(rect(*box, size * 0.22), box, BLUE)
    dot = size / 14
    letters(picture, "QV", centre_x - 5.5 * dot, centre_y - 3.5 * dot, dot, WHITE)


def launch_image(width, height, scale):
    """Sky, road and a car above; the brand centred in the strip an advert leaves free."""
    p = Picture(width, height, scale, WHITE)
    road_top = (height - BRAND_STRIP) * 0.72
    p.band(0, road_top, SKY_TOP, SKY_BOTTOM)
    p.fill(0, road_top, width, road_top + 6, ROAD)
    car_width = width * 0.56
    side_car(p, (width - car_width) / 2, road_top, car_width, BLUE)
    p.fill(width * 0.2, height - BRAND_STRIP, width * 0.8, height - BRAND_STRIP + 1, ROAD)
    brand(p, width / 2, height - BRAND_STRIP / 2, 56)
    return p


# Launch images by name: points and scale of the screen each is for.
LAUNCH_IMAGES = {
    "LaunchImage": (320, 480, 2),
    "LaunchImage-700-568h": (320, 568, 2),
    "LaunchImage-800-667h": (375, 667, 2),
    "LaunchImage-800-Portrait-736h": (414, 736, 3),
    "LaunchImage-Portrait": (768, 1024, 2),
    "LaunchImage-700-Portrait": (768, 1024, 2),
}

# Guide pages by the name's pixel size: points and scale.
GUIDE_SIZES = {"640x960": (320, 480, 2), "640x1136": (320, 568, 2), "750x1334": (375, 667, 2),
               "1242x2208": (414, 736, 3)}
GUIDE_COLOURS = [((222, 238, 255), (250, 252, 255)), ((226, 247, 236), (250, 255, 252)),
                 ((255, 240, 222), (255, 252, 248))]
GUIDE_INK = [BLUE, (30, 170, 100), (240, 130, 30)]


def guide_page(number, width, height, scale):
    """Page `number` (1 to 3): its own colour and pictogram, its number in a circle above."""
    p = Picture(width, height, scale, WHITE)
    top, bottom = GUIDE_COLOURS[number - 1]
    ink = GUIDE_INK[number - 1]
    p.band(0, height, top, bottom)
    cx, cy = width / 2, height * 0.42
    unit = width / 375
    if number == 1:
        side_car(p, cx - 110 * unit, cy + 40 * unit, 220 * unit, ink)
    elif number == 2:
        for row in range(3):
            y = cy - 60 * unit + row * 45 * unit
            p.paint(rect(cx - 100 * unit, y, cx + 100 * unit, y + 32 * unit, 6 * unit),
                    (cx - 100 * unit, y, cx + 100 * unit, y + 32 * unit), ink)
            p.paint(circle(cx - 78 * unit, y + 16 * unit, 9 * unit),
                    (cx - 88 * unit, y + 6 * unit, cx - 68 * unit, y + 26 * unit), WHITE)
    else:
        box = (cx - 100 * unit, cy - 80 * unit, cx + 100 * unit, cy + 60 * unit)
        p.paint(polygon([(cx - 100 * unit, cy - 30 * unit), (cx - 80 * unit, cy - 80 * unit),
                         (cx + 80 * unit, cy - 80 * unit), (cx + 100 * unit, cy - 30 * unit)]),
                box, ink)
        p.paint(rect(cx - 85 * unit, cy - 30 * unit, cx + 85 * unit, cy + 60 * unit), box, ink)
        p.paint(rect(cx - 20 * unit, cy + 5 * unit, cx + 20 * unit, cy + 60 * unit), box, WHITE)
    badge = (cx - 26 * unit, height * 0.14 - 26 * unit, cx + 26 * unit, height * 0.14 + 26 * unit)
    p.paint(circle(cx, height * 0.14, 26 * unit), badge, WHITE)
    letters(p, str(number), cx - 12.5 * unit, height * 0.14 - 17.5 * unit, 5 * unit, ink)
    return p


def close_button():
    """The guide's close button: a blue pill with "GO" and an arrow."""
    c = Canvas(140, 40)
    c.paint(rect(0, 0, 140, 40, 20), BLUE)
    c.paint(text_go(46, 13, 2), WHITE)
    c.paint(lines([(84, 14), (91, 20), (84, 26)], 2.6), WHITE)
    return c


def text_go(x, y, dot):
    cells = glyph_cells("GO", x, y, dot)
    return lambda px, py: any(cx <= px < cx + dot and cy <= py < cy + dot for cx, cy in cells)


def spring_advert():
    """The sandbox server's start-up advert: a car show on a warm ground, flags and confetti."""
    width, height = 375, 527
    p = Picture(width, height, SCALE, WHITE)
    p.band(0, height, (255, 122, 69), (255, 214, 170))
    p.fill(0, height * 0.74, width, height, (250, 236, 220))
    side_car(p, 60, height * 0.74 + 4, 255, (40, 60, 90))
    for n, colour in enumerate([(255, 236, 140), (120, 200, 255), WHITE, (255, 236, 140)]):
        x = 36 + n * 90
        p.fill(x, 40, x + 3, 150, WHITE)
        p.paint(polygon([(x + 3, 40), (x + 48, 58), (x + 3, 76)]), (x, 40, x + 50, 78), colour)
    for x, y, r in ((30, 220, 5), (90, 190, 4), (180, 230, 6), (260, 200, 4), (340, 240, 5),
                    (130, 260, 3), (300, 180, 4)):
        p.paint(circle(x, y, r), (x - r, y - r, x + r, y + r), WHITE)
    return p


def save(picture, path):
    picture.save(path)
    print(f"wrote {path}")


def city_open():
    c = Canvas(11, 7)
    c.paint(lines([(1.5, 1.5), (5.5, 5.5), (9.5, 1.5)], 1.8), BLUE)
    return c


def draw_all(out, sandbox):
    os.makedirs(out, exist_ok=True)
    save(city_open(), os.path.join(out, f"city_open@{SCALE}x.png"))
    for name, pictogram in TABS.items():
        for suffix, colour in (("", GREY), ("_pre", BLUE)):
            canvas = Canvas(SIZE, SIZE)
            pictogram(canvas, colour)
            save(canvas, os.path.join(out, f"{name}{suffix}@{SCALE}x.png"))
    for name, (width, height, scale) in LAUNCH_IMAGES.items():
        save(launch_image(width, height, scale), os.path.join(out, f"{name}@{scale}x.png"))
    for size, (width, height, scale) in GUIDE_SIZES.items():
        for number in (1, 2, 3):
            save(guide_page(number, width, height, scale),
                 os.path.join(out, f"{size}-{number}@{scale}x.png"))
    save(close_button(), os.path.join(out, f"yingdaoye_button@{SCALE}x.png"))
    os.makedirs(sandbox, exist_ok=True)
    save(spring_advert(), os.path.join(sandbox, "spring.png"))


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "images", "shell"),
             os.path.join(root, "resources", "sandbox", "advert"))
