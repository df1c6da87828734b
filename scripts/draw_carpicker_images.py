#!/usr/bin/env python3
"""Draws the placeholder pictures of the car picker (resources/images/catalogue/).

The back arrow of the picker's deeper levels, the "more" mark of a series row, the ticked and
unticked marks of the spec rows and the grey car shown until a brand's logo arrives. The shapes
and the canvas are the UI kit's (scripts/draw_uikit_images.py).

    scripts/draw_carpicker_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (BLUE, GREY, SCALE, WHITE, Canvas, car, circle, lines,  # noqa: E402
                               rect, ring)

SLATE = (74, 87, 108)


def draw_all(out):
    os.makedirs(out, exist_ok=True)
    pictures = {}

    c = Canvas(12, 22)
    c.paint(lines([(9.5, 3), (2.5, 11), (9.5, 19)], 2.4), WHITE)
    pictures["nvbar_return"] = c

    c = Canvas(20, 20)
    c.paint(rect(2.5, 3.5, 17.5, 16.5, 2), SLATE, 40)
    for y in (7, 10, 13):
        c.paint(lines([(5.5, y), (14.5, y)], 1.4), SLATE)
    pictures["screening_car_more"] = c

    c = Canvas(24, 24)
    c.paint(circle(12, 12, 10.5), BLUE)
    c.paint(lines([(7, 12.5), (10.5, 16), (17, 8.5)], 2), WHITE)
    pictures["screening_mchoice_selected"] = c

    c = Canvas(24, 24)
    c.paint(ring(12, 12, 10, 1.2), GREY)
    pictures["screening_mchoice_unselected"] = c

    c = Canvas(30, 30)
    c.paint(rect(0, 0, 30, 30, 4), (238, 241, 246))
    car(c, 4, 22, 22, GREY)
    pictures["screen_picture"] = c

    for name, canvas in pictures.items():
        path = os.path.join(out, f"{name}@{SCALE}x.png")
        canvas.save(path)
        print(f"wrote {path}")


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "catalogue"))
