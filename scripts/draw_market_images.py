#!/usr/bin/env python3
"""Draws the pictures of the market's filter screens (resources/images/market/).

The filter screen's clear button in its light top bar: a dustbin with a lid and its handle and
three grooves. The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py); PNG
files at @2x.

    scripts/draw_market_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import Canvas, rect, save_all, segment  # noqa: E402

INK = (102, 102, 102)


def draw_all(out):
    pictures = {}

    c = Canvas(22, 22)
    c.paint(segment(9, 5, 9, 3, 1.2), INK)              # the handle
    c.paint(segment(9, 3, 13, 3, 1.2), INK)
    c.paint(segment(13, 3, 13, 5, 1.2), INK)
    c.paint(rect(3, 5, 19, 6.6, 0.6), INK)              # the lid
    c.paint(segment(5.2, 8, 6.2, 19.2, 1.5), INK)       # the bin's sides and bottom
    c.paint(segment(16.8, 8, 15.8, 19.2, 1.5), INK)
    c.paint(segment(6.2, 19.2, 15.8, 19.2, 1.5), INK)
    for x in (8.8, 11, 13.2):                           # the grooves
        c.paint(segment(x, 9.5, x, 16.8, 1.1), INK)
    pictures["navbar_delete"] = c

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "market"))
