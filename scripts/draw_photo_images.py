#!/usr/bin/env python3
"""Draws the pictures of the photo screens (resources/images/photos/).

- the 15 sample thumbnails, named after the car part they show ("左前45", "正前", … "后备箱"):
  a grey pictogram of the part on a light tile, 80 x 60 points;
- the sample pictures laid over the camera's 4:3 window ("sample_1" front left at 45 degrees,
  "sample_2_4" front or rear, "sample_3" side, "sample_5" open boot): translucent white car
  outlines, 375 x 281 points;
- the two first-use guide pages ("sample_guide_1", "sample_guide_2"): an arrow and a short note;
- the photo editors' pieces: the plate-shaped sticker cover "sticker" and its resize handle
  "sticker_zoom", the tip line's "remind", the tag editor's pencil "label_edit", and the six
  caption bubbles with the dot on the left ("lable_l1"…"lable_l6") or right ("lable_r1"…), each
  drawn for the cap insets 18/35/11/25 (mirrored for the right);
- the camera's controls (flash modes "lamp_*", "camera", the shutter "photograph", the guide
  toggle "photograph_sample_close"/"_open"), the upload tiles' marks ("upload_dottedline",
  "carsource_camerasmall", "carsource_exclamation", "corner_icon", "sticker_close") and the
  album's camera tile and tick ("camera_old", "multiplechoice_checked_h");
- the per-kind strip's add tile "publish_photograph_btn", its tiles' first-photo badge
  "firstpage_icon" and delete mark "publish_delete";
- the photo check screen's empty first-photo mark "person_al_add_btn".

The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py); shapes here carry a
bounding box so that the large pictures paint only where they draw. Notes in Chinese are set by
pango-view (Debian package pango1.0-tools) with the Noto CJK font the application draws with.
PNG files at @2x.

    scripts/draw_photo_images.py [output folder]
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (BLUE, RED, SAMPLES, SCALE, WHITE, Canvas, circle,  # noqa: E402
                               polygon, rect, ring, save_all, segment)

INK = (92, 100, 114)
TILE = (232, 236, 241)
SOFT = (141, 142, 144)
ORANGE = (255, 153, 0)
OUTLINE_ALPHA = 215


class Sheet(Canvas):
    """A canvas that paints a shape only inside its box (x0, y0, x1, y1 in points)."""

    def fill(self, inside, colour, box, alpha=255):
        x0, y0, x1, y1 = box
        px0, py0 = max(0, int(x0 * SCALE) - 1), max(0, int(y0 * SCALE) - 1)
        px1, py1 = min(self.pw, int(x1 * SCALE) + 2), min(self.ph, int(y1 * SCALE) + 2)
        step = 1.0 / (SCALE * SAMPLES)
        offsets = [(s + 0.5) * step for s in range(SAMPLES)]
        for py in range(py0, py1):
            ys = [py / SCALE + o for o in offsets]
            for px in range(px0, px1):
                xs = [px / SCALE + o for o in offsets]
                hits = sum(1 for y in ys for x in xs if inside(x, y))
                if hits:
                    self.blend(px, py, colour, alpha * hits / (SAMPLES * SAMPLES))

    def blend(self, px, py, colour, alpha):
        a = alpha / 255.0
        r0, g0, b0, a0 = self.pixels[py][px]
        a0 /= 255.0
        out = a + a0 * (1 - a)
        mix = lambda c, c0: int(round((c * a + c0 * a0 * (1 - a)) / out)) if out else 0
        self.pixels[py][px] = (mix(colour[0], r0), mix(colour[1], g0), mix(colour[2], b0),
                               int(round(out * 255)))

    # Shapes with their boxes.
    def line(self, points, width, colour, alpha=255):
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            pad = width / 2 + 0.5
            self.fill(segment(xa, ya, xb, yb, width), colour,
                      (min(xa, xb) - pad, min(ya, yb) - pad, max(xa, xb) + pad, max(ya, yb) + pad),
                      alpha)

    def closed(self, points, width, colour, alpha=255):
        self.line(points + [points[0]], width, colour, alpha)

    def dot(self, cx, cy, r, colour, alpha=255):
        self.fill(circle(cx, cy, r), colour, (cx - r, cy - r, cx + r, cy + r), alpha)

    def circle_line(self, cx, cy, r, width, colour, start=0.0, end=360.0, alpha=255):
        pad = r + width
        self.fill(ring(cx, cy, r, width, start, end), colour,
                  (cx - pad, cy - pad, cx + pad, cy + pad), alpha)

    def box(self, x0, y0, x1, y1, colour, radius=0.0, alpha=255):
        self.fill(rect(x0, y0, x1, y1, radius), colour, (x0, y0, x1, y1), alpha)

    def shape(self, points, colour, alpha=255):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(polygon(points), colour, (min(xs), min(ys), max(xs), max(ys)), alpha)

    def ellipse_line(self, cx, cy, rx, ry, width, colour, alpha=255, start=0.0, end=360.0):
        steps = 48
        a0, a1 = math.radians(start), math.radians(end)
        points = [(cx + rx * math.cos(a0 + (a1 - a0) * i / steps),
                   cy + ry * math.sin(a0 + (a1 - a0) * i / steps)) for i in range(steps + 1)]
        self.line(points, width, colour, alpha)

    def text(self, words, x, y, size, colour, anchor="left"):
        """Sets `words` with its top at y; x is its left edge, centre or right edge by `anchor`."""
        pixels, pw, ph = rendered_text(words, size, colour)
        left = x - {"left": 0, "centre": pw / SCALE / 2, "right": pw / SCALE}[anchor]
        ox, oy = int(round(left * SCALE)), int(round(y * SCALE))
        for row in range(ph):
            for col in range(pw):
                r, g, b, a = pixels[row][col]
                if a and 0 <= oy + row < self.ph and 0 <= ox + col < self.pw:
                    self.blend(ox + col, oy + row, (r, g, b), a)


def rendered_text(words, size, colour):
    """The RGBA pixels, width and height of `words` set by pango-view at the pictures' scale."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "text.png")
        subprocess.run(["pango-view", "-q", "--font", f"Noto Sans CJK SC {size}",
                        "--foreground", "#%02x%02x%02x" % colour, "--background", "transparent",
                        "--dpi", str(72 * SCALE), "--margin", "0", "--hinting", "none",
                        "-o", path, "--text", words], check=True)
        with open(path, "rb") as f:
            return read_png(f.read())


def read_png(data):
    """Decodes an 8-bit RGBA, non-interlaced PNG (what pango-view writes)."""
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour_type == 6, "pango-view wrote an unexpected PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        previous = line
    return rows, width, height


# ---- Thumbnails: one pictogram per sample, 80 x 60 points.

def thumbnail(draw):
    c = Sheet(80, 60)
    c.box(0, 0, 80, 60, TILE)
    draw(c)
    return c


def wheels(c, xs, y, r):
    for x in xs:
        c.dot(x, y, r, INK)
        c.dot(x, y, r * 0.4, TILE)


def front_left(c):
    c.shape([(14, 38), (18, 30), (30, 27), (38, 19), (58, 19), (66, 27), (68, 38), (64, 42),
             (18, 42)], INK)
    c.shape([(32, 27), (39, 21), (56, 21), (62, 27)], TILE)
    c.box(15, 31, 23, 35, TILE, 1.5)
    wheels(c, (25, 60), 42, 6)


def straight_front(c, lamp=TILE):
    c.shape([(20, 28), (27, 16), (53, 16), (60, 28)], INK)
    c.box(16, 27, 64, 44, INK, 4)
    c.shape([(29, 18), (51, 18), (56, 27), (24, 27)], TILE)
    c.box(20, 31, 29, 36, lamp, 2)
    c.box(51, 31, 60, 36, lamp, 2)
    c.box(33, 33, 47, 39, TILE, 1)
    c.box(19, 44, 27, 50, INK, 2)
    c.box(53, 44, 61, 50, INK, 2)


def straight_side(c):
    c.box(10, 28, 70, 42, INK, 4)
    c.shape([(22, 29), (30, 17), (52, 17), (60, 29)], INK)
    c.box(31, 20, 40, 28, TILE)
    c.box(43, 20, 52, 28, TILE)
    wheels(c, (22, 58), 43, 6.5)


def headlight(c):
    c.shape([(18, 22), (42, 18), (50, 30), (42, 42), (18, 38)], INK)
    c.dot(30, 30, 6, TILE)
    for dy in (-10, 0, 10):
        c.line([(55, 30 + dy * 0.6), (68, 30 + dy * 1.1)], 2.6, INK)


def rear_light(c):
    c.box(12, 20, 68, 44, INK, 5)
    c.box(16, 25, 32, 33, (230, 70, 60), 2)
    c.box(48, 25, 64, 33, (230, 70, 60), 2)
    c.box(33, 34, 47, 40, TILE, 1)


def tyre(c):
    c.dot(40, 30, 21, INK)
    c.dot(40, 30, 12, TILE)
    c.dot(40, 30, 3.5, INK)
    for k in range(5):
        a = math.radians(90 + 72 * k)
        c.line([(40, 30), (40 + 11 * math.cos(a), 30 - 11 * math.sin(a))], 2.4, INK)


def door(c):
    c.shape([(22, 10), (56, 10), (60, 50), (20, 50)], INK)
    c.shape([(27, 14), (52, 14), (54, 28), (25, 28)], TILE)
    c.box(44, 33, 53, 36, TILE, 1.5)


def seat(c, x):
    c.box(x, 10, x + 16, 36, INK, 5)
    c.box(x - 2, 36, x + 20, 46, INK, 4)
    c.box(x + 3, 4, x + 13, 9, INK, 2)


def front_seats(c):
    seat(c, 16)
    seat(c, 46)


def console(c):
    c.box(8, 14, 72, 48, INK, 6)
    c.box(28, 18, 52, 33, TILE, 2)
    for x in (18, 62):
        c.dot(x, 26, 4.5, TILE)
    for x in (30, 40, 50):
        c.dot(x, 41, 2.5, TILE)


def rear_seats(c):
    c.box(10, 12, 70, 36, INK, 6)
    c.box(8, 36, 72, 47, INK, 4)
    c.line([(40, 15), (40, 34)], 1.6, TILE)


def dials(c):
    c.box(6, 14, 74, 46, INK, 12)
    for x in (25, 55):
        c.circle_line(x, 30, 11, 2.2, TILE)
        c.line([(x, 30), (x + 7, 24)], 2, (255, 153, 0))


def engine(c):
    c.box(14, 24, 66, 48, INK, 3)
    for x in (20, 32, 44, 56):
        c.box(x, 12, x + 8, 24, INK, 1.5)
    c.line([(10, 34), (14, 34)], 3, INK)
    c.line([(66, 34), (70, 34)], 3, INK)
    c.box(22, 30, 58, 34, TILE, 1)


def gear_lever(c):
    c.box(20, 44, 60, 52, INK, 3)
    c.line([(40, 44), (40, 20)], 4, INK)
    c.dot(40, 15, 8, INK)
    for x0, x1, y in ((34, 46, 12), (34, 46, 18)):
        c.line([(x0, y), (x1, y)], 1.2, TILE)


def boot(c):
    c.box(12, 28, 68, 46, INK, 4)
    c.shape([(18, 28), (24, 8), (56, 8), (62, 28)], INK, 110)
    c.box(20, 28, 60, 40, TILE, 2)
    c.box(19, 46, 27, 51, INK, 2)
    c.box(53, 46, 61, 51, INK, 2)


THUMBNAILS = [
    ("左前45", front_left), ("正前", straight_front), ("正侧", straight_side),
    ("正后", lambda c: straight_front(c, (230, 70, 60))), ("车灯", headlight),
    ("后灯", rear_light), ("轮胎", tyre), ("车门", door), ("前排", front_seats),
    ("中控", console), ("后排", rear_seats), ("仪表盘", dials), ("发动机", engine),
    ("变速杆", gear_lever), ("后备箱", boot),
]


# ---- Sample pictures: translucent outlines the dealer lines the car up with (375 x 281).

W43, H43 = 375, 281
STROKE = 3


def sample_sheet():
    c = Sheet(W43, H43)
    # Corner marks of the frame the car should fill.
    for x, y, dx, dy in ((20, 20, 1, 1), (355, 20, -1, 1), (20, 261, 1, -1), (355, 261, -1, -1)):
        c.line([(x, y + 18 * dy), (x, y), (x + 18 * dx, y)], 2, WHITE, 160)
    return c


def outline(c, points, closed=True):
    (c.closed if closed else c.line)(points, STROKE, WHITE, OUTLINE_ALPHA)


def sample_front_left():
    c = sample_sheet()
    outline(c, [(55, 185), (62, 150), (105, 135), (150, 92), (265, 88), (305, 128), (330, 140),
                (335, 180), (318, 200), (80, 206)])
    outline(c, [(112, 134), (152, 98), (258, 95), (290, 128)])           # windows
    outline(c, [(62, 150), (150, 155), (175, 206)], closed=False)       # front corner
    outline(c, [(150, 155), (305, 140)], closed=False)                  # bonnet line
    outline(c, [(68, 158), (100, 160), (98, 172), (66, 170)])           # headlamp
    for cx, rx in ((120, 24), (275, 22)):
        c.ellipse_line(cx, 206, rx, 26, STROKE, WHITE, OUTLINE_ALPHA, 180, 360)
    c.line([(30, 232), (345, 232)], 2, WHITE, 120)
    return c


def sample_front_rear():
    c = sample_sheet()
    outline(c, [(75, 205), (72, 150), (100, 128), (130, 78), (245, 78), (275, 128), (303, 150),
                (300, 205)])
    outline(c, [(138, 86), (237, 86), (262, 125), (113, 125)])          # windscreen
    outline(c, [(88, 148), (130, 152), (128, 170), (86, 166)])          # lamps
    outline(c, [(287, 148), (245, 152), (247, 170), (289, 166)])
    outline(c, [(150, 165), (225, 165), (225, 188), (150, 188)])        # plate
    for x in (80, 255):
        outline(c, [(x, 205), (x, 228), (x + 40, 228), (x + 40, 205)], closed=False)
    c.line([(30, 232), (345, 232)], 2, WHITE, 120)
    return c


def sample_side():
    c = sample_sheet()
    outline(c, [(30, 200), (32, 160), (60, 148), (115, 140), (150, 100), (250, 98), (292, 138),
                (338, 150), (345, 198)])
    outline(c, [(125, 138), (155, 106), (245, 105), (280, 138)])        # windows
    outline(c, [(200, 106), (200, 198)], closed=False)                  # door line
    for cx in (95, 285):
        c.ellipse_line(cx, 200, 30, 30, STROKE, WHITE, OUTLINE_ALPHA, 180, 360)
        c.circle_line(cx, 205, 24, STROKE, WHITE, alpha=OUTLINE_ALPHA)
    c.line([(20, 232), (355, 232)], 2, WHITE, 120)
    return c


def sample_open_boot():
    c = sample_sheet()
    outline(c, [(70, 210), (68, 150), (100, 132), (275, 132), (307, 150), (305, 210)])
    outline(c, [(105, 132), (125, 40), (250, 40), (270, 132)])          # the lid, lifted
    outline(c, [(100, 150), (275, 150), (268, 195), (107, 195)])        # the boot's floor
    outline(c, [(80, 150), (98, 152), (98, 166), (80, 164)])            # tail lamps
    outline(c, [(295, 150), (277, 152), (277, 166), (295, 164)])
    c.line([(30, 232), (345, 232)], 2, WHITE, 120)
    return c


# ---- The first-use guide's two pages (drawn at x 0, 15 points below the camera's top bar).

def arrow(c, points, colour=WHITE):
    c.line(points, 3, colour)
    (xa, ya), (xb, yb) = points[-2], points[-1]
    angle = math.atan2(yb - ya, xb - xa)
    for turn in (2.6, -2.6):
        c.line([(xb, yb), (xb + 14 * math.cos(angle + turn), yb + 14 * math.sin(angle + turn))],
               3, colour)


def guide_page(pointer, note, note_y):
    c = Sheet(375, 460)
    arrow(c, pointer)
    c.box(40, note_y, 335, note_y + 64, (0, 0, 0), 10, 120)
    c.text(note[0], 187.5, note_y + 8, 15, WHITE, "centre")
    c.text(note[1], 187.5, note_y + 36, 12, (255, 200, 120), "centre")
    return c


# ---- Controls and marks.

def bolt(c, x, y, colour=WHITE):
    c.shape([(x + 7, y), (x, y + 11), (x + 5, y + 11), (x + 3, y + 20), (x + 11, y + 7),
             (x + 6, y + 7), (x + 9, y)], colour)


def lamp(kind):
    c = Sheet(24, 24)
    bolt(c, 5, 2)
    if kind == "close":
        c.line([(3, 3), (21, 21)], 2, WHITE)
    elif kind == "auto":
        c.text("A", 19, 7, 8, WHITE, "centre")
    return c


def camera_body(c, x, y, w, h, colour, lens_fill):
    c.box(x, y + h * 0.2, x + w, y + h, colour, 3)
    c.box(x + w * 0.32, y, x + w * 0.68, y + h * 0.3, colour, 2)
    c.dot(x + w / 2, y + h * 0.6, h * 0.28, lens_fill)
    c.dot(x + w / 2, y + h * 0.6, h * 0.17, colour)


def camera_switch():
    c = Sheet(28, 24)
    camera_body(c, 1, 2, 26, 20, WHITE, (51, 51, 51))
    c.circle_line(14, 14, 5, 1.4, WHITE, 200, 340)
    c.circle_line(14, 14, 5, 1.4, WHITE, 20, 160)
    return c


def shutter():
    c = Sheet(66, 66)
    c.circle_line(33, 33, 30.5, 3.5, WHITE)
    c.dot(33, 33, 25, WHITE)
    return c


def guide_toggle(colour):
    c = Sheet(18, 18)
    c.box(1, 3, 17, 15, colour, 2)
    c.box(2.6, 4.6, 15.4, 13.4, (0, 0, 0), 1)
    c.shape([(4, 12), (7, 8), (9, 10), (11, 7), (14, 12)], colour)
    return c


def dotted_frame():
    c = Sheet(80, 60)
    c.box(0, 0, 80, 60, (247, 248, 250), 4)
    dash, gap = 5, 3
    for x in range(4, 76, dash + gap):
        c.box(x, 0.5, min(x + dash, 76), 1.5, (190, 196, 205))
        c.box(x, 58.5, min(x + dash, 76), 59.5, (190, 196, 205))
    for y in range(4, 56, dash + gap):
        c.box(0.5, y, 1.5, min(y + dash, 56), (190, 196, 205))
        c.box(78.5, y, 79.5, min(y + dash, 56), (190, 196, 205))
    return c


def small_camera():
    c = Sheet(30, 24)
    camera_body(c, 1, 2, 28, 21, (170, 176, 186), (247, 248, 250))
    return c


def exclamation():
    c = Sheet(20, 20)
    c.dot(10, 10, 9.5, RED)
    c.line([(10, 4.5), (10, 11.5)], 2.4, WHITE)
    c.dot(10, 15, 1.4, WHITE)
    return c


def cover_badge():
    c = Sheet(32, 16)
    c.box(0, 0, 32, 16, ORANGE)
    c.text("封面", 16, 1.5, 9, WHITE, "centre")
    return c


def close_mark():
    c = Sheet(20, 20)
    c.dot(10, 10, 9.5, (60, 60, 60), 230)
    c.line([(6.5, 6.5), (13.5, 13.5)], 1.8, WHITE)
    c.line([(13.5, 6.5), (6.5, 13.5)], 1.8, WHITE)
    return c


def plate_cover():
    """A plain number-plate shape in the middle of a square, so that scaling keeps its shape."""
    c = Sheet(104, 104)
    c.box(0, 30, 104, 74, (24, 76, 168), 6)
    c.box(3, 33, 101, 71, (242, 246, 252), 4)
    c.box(5, 35, 99, 69, (24, 76, 168), 3)
    return c


def resize_handle():
    c = Sheet(26, 26)
    c.dot(13, 13, 12.5, BLUE)
    c.line([(8, 18), (18, 8)], 1.8, WHITE)
    c.shape([(18.8, 7.2), (12.5, 7.6), (18.4, 13.5)], WHITE)
    c.shape([(7.2, 18.8), (13.5, 18.4), (7.6, 12.5)], WHITE)
    return c


def remind_mark():
    c = Sheet(14, 14)
    c.dot(7, 7, 6.5, ORANGE)
    c.line([(7, 3.2), (7, 8.2)], 1.6, WHITE)
    c.dot(7, 10.4, 0.95, WHITE)
    return c


def pencil():
    c = Sheet(15, 15)
    c.line([(3.5, 11.5), (11.5, 3.5)], 3.2, SOFT)
    c.line([(10.2, 2.2), (12.8, 4.8)], 3.2, (120, 124, 130))
    c.shape([(1.5, 13.5), (2.3, 10.3), (4.7, 12.7)], INK)
    return c


# The captions' bubble styles (fill, opacity), opaque so that stretched parts meet without seams;
# the caption is white on 1, 3, 5 and dark on 2, 4, 6.
BUBBLES = [((64, 64, 64), 255), (WHITE, 255), ((11, 149, 255), 255),
           ((255, 214, 10), 255), ((240, 72, 60), 255), ((190, 236, 200), 255)]


def bubble(fill, alpha, dot_left):
    """61 x 30 points: the rounded body and, towards the dot, a pointer within the end cap and
    the top cap (y 10 to 18), so that stretching leaves it whole. The white style gets a grey
    rim so that it shows on white."""
    c = Sheet(61, 30)
    x0, x1, tip, base = (6, 61, 0, 6.5) if dot_left else (0, 55, 61, 54.5)
    if fill == WHITE:
        c.box(x0, 0, x1, 30, (200, 204, 210), 6, alpha)
        c.shape([(tip, 14), (base, 9.5), (base, 18.5)], (200, 204, 210), alpha)
        c.box(x0 + 1, 1, x1 - 1, 29, fill, 5, 255)
    else:
        c.box(x0, 0, x1, 30, fill, 6, alpha)
    inner = 1 if fill == WHITE else 0
    c.shape([(tip + (inner if dot_left else -inner), 14), (base, 10), (base, 18)], fill, alpha)
    return c


def editor_pictures():
    pictures = {"sticker": plate_cover(), "sticker_zoom": resize_handle(),
                "remind": remind_mark(), "label_edit": pencil()}
    for n, (fill, alpha) in enumerate(BUBBLES, 1):
        pictures[f"lable_l{n}"] = bubble(fill, alpha, True)
        pictures[f"lable_r{n}"] = bubble(fill, alpha, False)
    return pictures


def album_camera():
    c = Sheet(75, 75)
    c.box(0, 0, 75, 75, (70, 74, 82))
    camera_body(c, 23, 18, 29, 23, WHITE, (70, 74, 82))
    c.text("拍照", 37.5, 47, 10, WHITE, "centre")
    return c


def tick():
    c = Sheet(22, 22)
    c.dot(11, 11, 10.5, BLUE)
    c.line([(6, 11.5), (9.5, 15), (16, 7.5)], 2.2, WHITE)
    return c


def add_tile():
    c = dotted_frame()
    c.line([(40, 17), (40, 35)], 2.4, SOFT)
    c.line([(31, 26), (49, 26)], 2.4, SOFT)
    c.text("添加照片", 40, 40, 10, SOFT, "centre")
    return c


def first_photo_badge():
    c = Sheet(30, 16)
    c.box(0, 0, 30, 16, BLUE, 2)
    c.text("首图", 15, 1.5, 9, WHITE, "centre")
    return c


def delete_mark():
    c = Sheet(18, 18)
    c.dot(9, 9, 8.5, RED)
    c.line([(5, 9), (13, 9)], 2, WHITE)
    return c


def strip_pictures():
    return {"publish_photograph_btn": add_tile(), "firstpage_icon": first_photo_badge(),
            "publish_delete": delete_mark()}


def add_mark():
    """The check screen's empty first-photo area: a grey ring with a plus, 40 points."""
    c = Sheet(40, 40)
    c.circle_line(20, 20, 18.5, 2, SOFT)
    c.line([(11, 20), (29, 20)], 2.4, SOFT)
    c.line([(20, 11), (20, 29)], 2.4, SOFT)
    return c


def draw_all(out):
    pictures = {name: thumbnail(draw) for name, draw in THUMBNAILS}
    pictures.update(editor_pictures())
    pictures["sample_1"] = sample_front_left()
    pictures["sample_2_4"] = sample_front_rear()
    pictures["sample_3"] = sample_side()
    pictures["sample_5"] = sample_open_boot()
    # Page 1 points up at the sample strip; page 2 down at the guide toggle under the window.
    pictures["sample_guide_1"] = guide_page([(187, 150), (187, 60)],
                                            ("点击上方缩略图，切换拍摄部位", "按示例对准车辆，拍出好照片"), 160)
    pictures["sample_guide_2"] = guide_page([(200, 330), (290, 420)],
                                            ("点此关闭引导，自由拍摄", "再次点击可重新打开拍照引导"), 250)
    for kind in ("close", "auto", "light"):
        pictures[f"lamp_{kind}"] = lamp(kind)
    pictures["camera"] = camera_switch()
    pictures["photograph"] = shutter()
    pictures["photograph_sample_close"] = guide_toggle(SOFT)
    pictures["photograph_sample_open"] = guide_toggle(BLUE)
    pictures["upload_dottedline"] = dotted_frame()
    pictures["carsource_camerasmall"] = small_camera()
    pictures["carsource_exclamation"] = exclamation()
    pictures["corner_icon"] = cover_badge()
    pictures["sticker_close"] = close_mark()
    pictures["camera_old"] = album_camera()
    pictures["multiplechoice_checked_h"] = tick()
    pictures.update(strip_pictures())
    pictures["person_al_add_btn"] = add_mark()
    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "photos"))
