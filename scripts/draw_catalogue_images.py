#!/usr/bin/env python3
"""Draws the placeholder pictures of the catalogue's pickers (resources/images/catalogue/).

The city picker's dark back arrow, the magnifier of its search bar, the pin of its location row and
the tick of a chosen row. The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py);
PNG files at @2x.

    scripts/draw_catalogue_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import Canvas, circle, lines, polygon, ring, save_all, segment  # noqa: E402

DARK = (20, 24, 35)
GREY = (192, 199, 209)
MARK = (70, 128, 209)
WHITE = (255, 255, 255)


def draw_all(out):
    pictures = {}

    c = Canvas(12, 22)
    c.paint(lines([(9.5, 3), (2.5, 11), (9.5, 19)], 2.4), DARK)
    pictures["topbar_backbtn_tq"] = c

    c = Canvas(14, 14)
    c.paint(ring(6, 6, 4.8, 1.6), GREY)
    c.paint(segment(9.4, 9.4, 13, 13, 1.8), GREY)
    pictures["home_search"] = c

    c = Canvas(14, 18)
    c.paint(circle(7, 6.5, 6), MARK)
    c.paint(polygon([(1.9, 9.5), (12.1, 9.5), (7, 17.5)]), MARK)
    c.paint(circle(7, 6.5, 2.4), WHITE)
    pictures["screening_coordinate"] = c

    c = Canvas(13, 13)
    c.paint(lines([(1.5, 7), (5, 10.5), (11.5, 2.5)], 2), MARK)
    pictures["screening_radio"] = c

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "catalogue"))
