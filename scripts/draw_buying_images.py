#!/usr/bin/env python3
"""Draws the pictures of the car detail (resources/images/buying/).

The carousel's placeholder while a photo loads and its page for a car without photos; the bottom
bar's message and phone icons; the purchase-list marks in the corner of the key facts (to
contact, contacted, ignored: a folded ribbon with a word-like stroke); the purchase assistant's
button, and the ticks and crosses of its rows; the filter history's subscribe bell; the buying
tab's row icons (subscriptions, city, province or region, catalogue, conditions, keyword). The
shapes and the canvas are the UI kit's
(scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_buying_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (Canvas, car, circle, lines, polygon, rect, ring,  # noqa: E402
                               save_all, segment)

BLUE = (11, 149, 255)
ORANGE = (255, 132, 0)
GREEN = (76, 217, 100)
GREY = (199, 199, 199)
PALE = (238, 238, 238)
INK = (141, 142, 144)
WHITE = (255, 255, 255)
SUBSCRIBE = (119, 119, 119)


def mark(colour, glyph):
    """A corner ribbon 50 × 41 with a white sign on it."""
    c = Canvas(50, 41)
    c.paint(polygon([(8, 0), (50, 0), (50, 41), (42, 33), (8, 33)]), colour)
    glyph(c)
    return c


def tick(c, points, width, colour=WHITE):
    c.paint(lines(points, width), colour)


def draw_all(out):
    pictures = {}

    c = Canvas(160, 120)                                # a photo on its way
    c.paint(rect(0, 0, 160, 120), PALE)
    car(c, 50, 78, 60, GREY)
    pictures["home_default"] = c

    c = Canvas(100, 80)                                 # a car without photos
    c.paint(rect(22, 22, 78, 62, 5), GREY)
    c.paint(rect(38, 16, 62, 24, 2), GREY)
    c.paint(ring(50, 42, 12, 3), WHITE)
    c.paint(segment(34, 26, 66, 58, 3), WHITE)
    pictures["personaldetails_nopicture"] = c

    c = Canvas(22, 22)                                  # a speech bubble
    c.paint(rect(2, 3, 20, 16, 3), BLUE)
    c.paint(polygon([(6, 15), (11, 15), (5, 20)]), BLUE)
    for x in (7, 11, 15):
        c.paint(circle(x, 9.5, 1.3), WHITE)
    pictures["message"] = c

    c = Canvas(22, 22)                                  # a handset
    c.paint(segment(6, 5, 16, 17, 4), BLUE)
    c.paint(rect(3, 2, 9, 8, 2.5), BLUE)
    c.paint(rect(13, 14, 19, 20, 2.5), BLUE)
    pictures["phone"] = c

    pictures["mark_need"] = mark(ORANGE, lambda c: c.paint(ring(29, 16, 8, 2), WHITE) or
                                 c.paint(segment(29, 11, 29, 16.5, 2), WHITE))
    pictures["mark_done"] = mark(GREEN, lambda c: tick(c, [(22, 16), (27, 21), (36, 11)], 2.4))
    pictures["mark_ignore"] = mark(GREY, lambda c: c.paint(segment(23, 10, 35, 22, 2.4), WHITE) or
                                   c.paint(segment(35, 10, 23, 22, 2.4), WHITE))

    c = Canvas(40, 32)                                  # the assistant: a bulb in a round badge
    c.paint(rect(0, 0, 40, 32, 16), BLUE)
    c.paint(circle(20, 13, 7), WHITE)
    c.paint(rect(16.5, 18, 23.5, 24, 1), WHITE)
    c.paint(segment(17, 26, 23, 26, 1.4), WHITE)
    pictures["helper"] = c

    c = Canvas(21, 21)
    c.paint(circle(10.5, 10.5, 10), ORANGE)
    tick(c, [(5.5, 11), (9, 14.5), (15.5, 7)], 2)
    pictures["advice_yes"] = c

    c = Canvas(21, 21)
    c.paint(circle(10.5, 10.5, 10), INK)
    c.paint(segment(7, 7, 14, 14, 2), WHITE)
    c.paint(segment(14, 7, 7, 14, 2), WHITE)
    pictures["advice_no"] = c

    c = Canvas(20, 20)                                  # a bell: subscribe to a search
    c.paint(circle(10, 9, 5.5), SUBSCRIBE)
    c.paint(rect(4.5, 9, 15.5, 15, 1), SUBSCRIBE)
    c.paint(rect(2.5, 14, 17.5, 15.8, 0.9), SUBSCRIBE)
    c.paint(circle(10, 17.3, 1.6), SUBSCRIBE)
    c.paint(circle(10, 2.8, 1.2), SUBSCRIBE)
    pictures["screening_record_subscribe"] = c

    # The buying tab's rows: a round tile of its colour with a white sign, 24 × 24.
    def tile(colour, sign):
        c = Canvas(24, 24)
        c.paint(circle(12, 12, 12), colour)
        sign(c)
        return c

    def bell(c):
        c.paint(circle(12, 11, 4.5), WHITE)
        c.paint(rect(7.5, 11, 16.5, 15.5, 1), WHITE)
        c.paint(circle(12, 17.5, 1.4), WHITE)

    def pin(colour):
        def sign(c):
            c.paint(circle(12, 10, 4.5), WHITE)
            c.paint(polygon([(8, 12), (16, 12), (12, 19)]), WHITE)
            c.paint(circle(12, 10, 1.8), colour)
        return tile(colour, sign)

    def car_sign(c):
        c.paint(rect(5, 11, 19, 16, 2), WHITE)
        c.paint(rect(8, 7.5, 16, 12, 2), WHITE)

    def sliders(c):
        for y, x in ((8, 9), (12, 15), (16, 11)):
            c.paint(segment(6, y, 18, y, 1.4), WHITE)
            c.paint(circle(x, y, 1.8), WHITE)

    def lens(c):
        c.paint(ring(11, 11, 4.5, 1.8), WHITE)
        c.paint(segment(14.5, 14.5, 18, 18, 2), WHITE)

    pictures["buy_icon01"] = tile((255, 74, 74), bell)
    pictures["buy_icon02"] = pin(ORANGE)
    pictures["buy_icon03"] = pin((76, 190, 120))
    pictures["buy_icon04"] = tile(BLUE, car_sign)
    pictures["buy_icon05"] = tile((140, 110, 230), sliders)
    pictures["buy_icon06"] = tile((40, 180, 200), lens)

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "buying"))
