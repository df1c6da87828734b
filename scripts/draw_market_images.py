#!/usr/bin/env python3
"""Draws the pictures of the market's filter screens and car lists (resources/images/market/).

The filter screen's clear button in its light top bar: a dustbin with a lid and its handle and
three grooves. The car list's round scroll-to-top button, the activity banner's close button and
its placeholder, the row's photo placeholder for a car without photos and its selection mark, and
the filter screens' funnel button of the top bar. The keyword search's magnifiers (the field's and
the result header's), and its history's clock beside "最近搜索" and clear button (the dustbin); the field's microphone is
the sale forms' "search_voice". The shapes and the canvas are the UI kit's
(scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_market_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (Canvas, car, circle, lines, polygon, rect, ring,  # noqa: E402
                               save_all, segment)

INK = (102, 102, 102)
BLUE = (11, 149, 255)
WHITE = (255, 255, 255)
PALE = (238, 238, 238)
GREY = (200, 203, 208)



def magnifier(side, colour):
    """A lens and its handle towards the lower right, filling a square of `side` points."""
    c = Canvas(side, side)
    r = side * 0.3
    c.paint(ring(side * 0.42, side * 0.42, r, side * 0.1), colour)
    c.paint(segment(side * 0.64, side * 0.64, side * 0.9, side * 0.9, side * 0.12), colour)
    return c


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

    c = Canvas(44, 44)                                  # scroll to top: an arrow over a bar
    c.paint(circle(22, 22, 18), (0, 0, 0), 140)
    c.paint(segment(14, 14, 30, 14, 1.6), WHITE)
    c.paint(lines([(15, 25), (22, 18), (29, 25)], 1.8), WHITE)
    c.paint(segment(22, 19, 22, 31, 1.8), WHITE)
    pictures["top"] = c

    c = Canvas(18, 18)                                  # the activity banner's close button
    c.paint(circle(9, 9, 8.5), (0, 0, 0), 110)
    c.paint(segment(5.5, 5.5, 12.5, 12.5, 1.3), WHITE)
    c.paint(segment(12.5, 5.5, 5.5, 12.5, 1.3), WHITE)
    pictures["banner_hide"] = c

    c = Canvas(160, 30)                                 # the banner's placeholder, stretched
    c.paint(rect(0, 0, 160, 30), PALE)
    car(c, 62, 24, 36, GREY)
    pictures["activities"] = c

    c = Canvas(112, 84)                                 # a car without photos
    c.paint(rect(0, 0, 112, 84), PALE)
    c.paint(rect(36, 24, 76, 54, 4), GREY)              # a camera with a crossed lens
    c.paint(rect(47, 20, 65, 26, 2), GREY)
    c.paint(ring(56, 39, 9, 2.4), WHITE)
    c.paint(segment(47, 30, 65, 48, 2), WHITE)
    pictures["display_unupload"] = c

    c = Canvas(112, 84)                                 # a picked car: a veil and a tick
    c.paint(rect(0, 0, 112, 84), WHITE, 90)
    c.paint(circle(98, 14, 10), BLUE)
    c.paint(lines([(93, 14), (97, 18.5), (104, 10)], 2), WHITE)
    pictures["cariList_selected"] = c

    c = Canvas(22, 22)                                  # more filters: a funnel
    c.paint(polygon([(3, 4), (19, 4), (13, 11.5), (9, 11.5)]), INK)
    c.paint(rect(9, 11, 13, 19, 0.8), INK)
    pictures["screening"] = c

    pictures["home_seach_btn"] = magnifier(15, (153, 153, 153))
    pictures["searchIcon_gray"] = magnifier(12, (141, 142, 144))

    c = Canvas(16, 16)                                  # recent searches: a clock
    c.paint(ring(8, 8, 6.6, 1.3), INK)
    c.paint(segment(8, 4.5, 8, 8.4, 1.2), INK)
    c.paint(segment(8, 8.4, 10.8, 10, 1.2), INK)
    pictures["search_history"] = c
    pictures["search_history_clear"] = pictures["navbar_delete"]

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "market"))
