#!/usr/bin/env python3
"""Draws the pictures of the sync run (resources/images/distribution/).

The row's status icons (waiting: an open ring that turns; done; failed; in review), the retry
button's outlined background, one icon per site of the sync-site table (a rounded square in the
site's colour with its short mark), the toast's warning sign, and a four-character picture code
that the sandbox's fake sites serve. The shapes and the canvas are the UI kit's
(scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_distribution_images.py [output folder]
"""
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

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "distribution"))
