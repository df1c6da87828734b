#!/usr/bin/env python3
"""Draws the placeholder pictures of the web page screens (resources/images/web/).

The close button of a web page screen's top bar: a cross in the accent blue, the size of the back
arrow's touch area. The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py).

    scripts/draw_web_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import BLUE, SCALE, Canvas, segment  # noqa: E402


def draw_all(out):
    os.makedirs(out, exist_ok=True)
    close = Canvas(18, 18)
    close.paint(segment(3, 3, 15, 15, 2.4), BLUE)
    close.paint(segment(15, 3, 3, 15, 2.4), BLUE)
    path = os.path.join(out, f"navbar_close@{SCALE}x.png")
    close.save(path)
    print(f"wrote {path}")


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "images", "web"))
