#!/usr/bin/env python3
"""Draws the placeholder pictures of the own-car card and its panel (resources/images/inventory/).

The grey car shown while a car's photo loads, the picture of a draft without photos, the orange
mark before a card's expiry warning, the panel's two entries (take down: a car with a downward
arrow; sold: a car with a tick) and its round cancel button. The shapes and the canvas are the UI
kit's (scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_inventory_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (GREY, WHITE, Canvas, car, circle, lines, rect, ring,  # noqa: E402
                               save_all, segment)

PALE = (238, 241, 246)
ORANGE = (255, 132, 0)
RED = (255, 96, 64)
GREEN = (44, 182, 116)
TEXT_GREY = (153, 153, 153)


def entry(colour, mark):
    """A 50-point entry of the panel: a tinted disc with a white car and the entry's mark."""
    c = Canvas(50, 50)
    c.paint(circle(25, 25, 24), colour)
    car(c, 10, 31, 30, WHITE)
    c.paint(circle(36, 36, 9), WHITE)
    mark(c)
    return c


def draw_all(out):
    pictures = {}

    c = Canvas(90, 68)
    c.paint(rect(0, 0, 90, 68), PALE)
    car(c, 27, 44, 36, GREY)
    pictures["display_load"] = c

    c = Canvas(90, 68)
    c.paint(rect(0, 0, 90, 68), PALE)
    c.paint(rect(32, 22, 58, 42, 3), GREY)
    c.paint(rect(39, 19, 51, 24, 1.5), GREY)
    c.paint(circle(45, 32, 6), PALE)
    c.paint(circle(45, 32, 3.5), GREY)
    c.paint(segment(30, 46, 60, 18, 2), PALE)
    c.paint(segment(30, 44.5, 60, 16.5, 1.4), GREY)
    pictures["carphoto_nophoto"] = c

    c = Canvas(12, 12)
    c.paint(circle(6, 6, 5.8), ORANGE)
    c.paint(segment(6, 2.8, 6, 6.9, 1.6), WHITE)
    c.paint(circle(6, 9.1, 0.9), WHITE)
    pictures["carsource_exclamation"] = c

    def down_arrow(c):
        c.paint(segment(36, 31, 36, 40, 2), RED)
        c.paint(lines([(32, 36.5), (36, 40.5), (40, 36.5)], 2), RED)

    pictures["carsource_undercarriage"] = entry(RED, down_arrow)

    def tick(c):
        c.paint(lines([(31.5, 36), (35, 39.5), (40.5, 32.5)], 2), GREEN)

    pictures["carsource_solded"] = entry(GREEN, tick)

    c = Canvas(32, 32)
    c.paint(ring(16, 16, 14.5, 1.4), TEXT_GREY)
    c.paint(segment(11, 11, 21, 21, 1.6), TEXT_GREY)
    c.paint(segment(21, 11, 11, 21, 1.6), TEXT_GREY)
    pictures["carsource_cancle"] = c

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "inventory"))
