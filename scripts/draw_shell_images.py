#!/usr/bin/env python3
"""Draws the placeholder pictures of the main tab screen (resources/images/shell/).

Each bottom tab has an unselected (grey) and a selected (the accent blue) picture with a pictogram
of its own, so a screenshot tells the tabs and the selection apart. The shapes and the canvas are
the UI kit's (scripts/draw_uikit_images.py); pictures of 30 x 30 points at @2x.

    scripts/draw_shell_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import BLUE, SCALE, Canvas, circle, polygon, rect, ring  # noqa: E402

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


def draw_all(out):
    os.makedirs(out, exist_ok=True)
    for name, pictogram in TABS.items():
        for suffix, colour in (("", GREY), ("_pre", BLUE)):
            canvas = Canvas(SIZE, SIZE)
            pictogram(canvas, colour)
            path = os.path.join(out, f"{name}{suffix}@{SCALE}x.png")
            canvas.save(path)
            print(f"wrote {path}")


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "images", "shell"))
