#!/usr/bin/env python3
"""Draws the pictures of the sync run (resources/images/distribution/).

The row's status icons (waiting: an open ring that turns; done; failed; in review), the retry
button's outlined background, one icon per site of the sync-site table (a rounded square in the
site's colour with its short mark), the toast's warning sign, a four-character picture code
that the sandbox's fake sites serve, and the share panel's, QR placeholder's and share history's
pictures. The shapes and the canvas are the UI kit's
(scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_distribution_images.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (GLYPHS, Canvas, circle, lines, polygon, rect, ring,  # noqa: E402
                               save_all, segment, text)

BLUE = (30, 151, 252)
GREEN = (76, 217, 100)
RED = (255, 80, 80)
ORANGE = (255, 160, 0)
WHITE = (255, 255, 255)
PALE = (236, 238, 240)
INK = (90, 90, 90)

# The few more letters the site marks and the picture code need, in the UI kit's dot font.
GLYPHS.update({
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
})

# Icon name, colour and mark of each site of the sync-site table.
SITES = [
    ("sync_icon_tavoro", (11, 149, 255), "Q"),
    ("sync_icon_58", (255, 112, 0), "58"),
    ("sync_icon_ganji", (46, 170, 80), "G"),
    ("sync_icon_taoche", (230, 60, 60), "T"),
    ("sync_icon_baixing", (120, 90, 200), "B"),
    ("sync_icon_huaxia", (200, 40, 90), "H"),
    ("sync_icon_51auto", (0, 120, 200), "51"),
    ("sync_icon_sohu", (250, 180, 0), "S"),
]


def site_icon(colour, mark):
    c = Canvas(27, 27)
    c.paint(rect(0, 0, 27, 27, 5), colour)
    dot = 2 if len(mark) == 1 else 1.6
    width = (len(mark) * 6 - 1) * dot
    c.paint(text(mark, (27 - width) / 2, (27 - 7 * dot) / 2, dot), WHITE)
    return c


def status(colour, glyph):
    c = Canvas(16, 16)
    c.paint(circle(8, 8, 7.5), colour)
    glyph(c)
    return c


def draw_all(out):
    pictures = {}

    c = Canvas(16, 16)                                  # an open ring that turns while busy
    c.paint(ring(8, 8, 6.5, 2, 0, 290), BLUE)
    pictures["sync_wait"] = c
    pictures["sync_done"] = status(GREEN, lambda c: c.paint(
        lines([(4.5, 8.2), (7, 10.7), (11.5, 5.5)], 1.6), WHITE))
    pictures["sync_error"] = status(RED, lambda c: c.paint(segment(8, 4, 8, 9, 1.8), WHITE) or
                                    c.paint(circle(8, 11.8, 1.1), WHITE))
    pictures["sync_check"] = status(ORANGE, lambda c: c.paint(segment(8, 4, 8, 8.5, 1.5), WHITE) or
                                    c.paint(segment(8, 8.5, 11, 10, 1.5), WHITE))

    c = Canvas(71, 30)                                  # the retry button's outline
    c.paint(rect(0, 0, 71, 30, 4), BLUE)
    c.paint(rect(1, 1, 70, 29, 3), WHITE)
    pictures["sync_retry"] = c

    for name, colour, mark in SITES:
        pictures[name] = site_icon(colour, mark)

    c = Canvas(34, 34)                                  # the toast's warning
    c.paint(polygon([(17, 3), (32, 30), (2, 30)]), WHITE)
    c.paint(segment(17, 12, 17, 21, 2.6), (60, 60, 60))
    c.paint(circle(17, 25.5, 1.6), (60, 60, 60))
    pictures["tips_icon_warning"] = c

    c = Canvas(50, 36)                                  # a picture code: four characters, noise
    c.paint(rect(0, 0, 50, 36), PALE)
    for x0, y0, x1, y1 in [(0, 8, 50, 30), (0, 28, 50, 6), (10, 0, 40, 36)]:
        c.paint(segment(x0, y0, x1, y1, 0.6), (170, 170, 170))
    c.paint(text("7K3P", 3.5, 11, 2), INK)
    pictures["sync_code"] = c

    c = Canvas(50, 50)                                  # a publish or binding that went through
    c.paint(circle(25, 25, 24.5), GREEN)
    c.paint(lines([(14, 25.5), (22, 33.5), (36.5, 17)], 4), WHITE)
    pictures["start_done"] = c

    # Sharing: the panel's four platform icons, the default share picture, the picture shown
    # while the QR code is missing, the history's time-line dot and the share-count badge.
    def platform_icon(colour, glyph):
        c = Canvas(50, 50)
        c.paint(circle(25, 25, 25), colour)
        glyph(c)
        return c

    def bubble(c, cx, cy, rx, ry, colour):
        c.paint(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour)
        c.paint(polygon([(cx - rx * 0.5, cy + ry * 0.6), (cx - rx * 0.7, cy + ry * 1.4),
                         (cx - rx * 0.1, cy + ry * 0.8)]), colour)

    def chat(c):
        bubble(c, 21, 22, 11, 9, WHITE)
        bubble(c, 31, 30, 9, 7.5, (220, 245, 225))

    def aperture(c):
        c.paint(ring(25, 25, 12, 3), WHITE)
        for k in range(6):
            a = math.radians(60 * k)
            c.paint(segment(25 + 5 * math.cos(a), 25 + 5 * math.sin(a),
                            25 + 12 * math.cos(a + 1.2), 25 + 12 * math.sin(a + 1.2), 2), WHITE)

    def microblog(c):
        bubble(c, 24, 27, 13, 9, WHITE)
        c.paint(circle(22, 28, 4), (40, 40, 40))
        c.paint(ring(34, 16, 6, 2, 270, 360), (255, 200, 60))

    def message(c):
        bubble(c, 25, 23, 13, 10, WHITE)
        for x in (19, 25, 31):
            c.paint(circle(x, 23, 1.8), (60, 190, 120))

    pictures["share_wechat"] = platform_icon((46, 190, 80), chat)
    pictures["share_friends"] = platform_icon((70, 120, 210), aperture)
    pictures["share_weibo"] = platform_icon((230, 70, 60), microblog)
    pictures["share_message"] = platform_icon((60, 190, 120), message)

    c = Canvas(60, 60)                                  # the shared picture without one of its own
    c.paint(rect(0, 0, 60, 60, 10), BLUE)
    c.paint(text("Q", 24, 23, 2), WHITE)
    pictures["share_default"] = c

    c = Canvas(155, 155)                                # a picture that did not load
    c.paint(rect(0, 0, 155, 155), PALE)
    c.paint(rect(52, 55, 103, 100, 4), (200, 203, 208))
    c.paint(polygon([(57, 95), (72, 72), (84, 88), (91, 80), (98, 95)]), WHITE)
    c.paint(circle(90, 65, 4), WHITE)
    pictures["failedtoload"] = c

    c = Canvas(12, 12)                                  # a share's dot on the time line
    c.paint(circle(6, 6, 6), (209, 209, 209))
    c.paint(circle(6, 6, 3.5), BLUE)
    pictures["sharehistory_time"] = c

    c = Canvas(8.5, 11)                                 # the share count's arrow
    c.paint(polygon([(4.25, 0), (8.5, 4.5), (5.5, 4.5), (5.5, 8), (3, 8), (3, 4.5), (0, 4.5)]),
            WHITE)
    c.paint(rect(0, 9.5, 8.5, 11), WHITE)
    pictures["share_number"] = c

    c = Canvas(48, 17)                                  # the share count's badge
    c.paint(rect(0, 0, 48, 17, 3), ORANGE, 230)
    pictures["share_number_bg"] = c

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "distribution"))
