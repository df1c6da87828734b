#!/usr/bin/env python3
"""Draws the picture of the city search (resources/images/catalogue/): the magnifier "home_search"
shown in the search field. The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py);
PNG files at @2x.

    scripts/draw_city_search_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import DARK_GREY, Canvas, ring, save_all, segment  # noqa: E402


def magnifier():
    """A ring with a handle towards the lower right; 14 x 14 points."""
    c = Canvas(14, 14)
    c.paint(ring(5.8, 5.8, 4.6, 1.6), DARK_GREY)
    c.paint(segment(9.2, 9.2, 12.8, 12.8, 1.9), DARK_GREY)
    return c


def draw_all(out):
    save_all({"home_search": magnifier()}, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "catalogue"))
