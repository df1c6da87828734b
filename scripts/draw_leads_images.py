#!/usr/bin/env python3
"""Draws the pictures of the leads tab and the follow-up form (resources/images/leads/).

A row of a sales chance: the kind's badge (an enquiry's speech bubble, a customer's incoming
call, a call-back), the new-customer tag, the car, place and clock icons of its lines and the
follow-up pencil; the form: a chip's delete cross, the state row's empty and ticked marks and the
contact button's handset; the customer filters' arrows, down and up. The shapes and the canvas are the UI kit's
(scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_leads_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (Canvas, car, circle, lines, polygon, rect, ring,  # noqa: E402
                               save_all, segment, text)

BLUE = (11, 149, 255)
ORANGE = (255, 132, 0)
GREEN = (76, 190, 100)
RED = (255, 74, 74)
INK = (141, 142, 144)
LINE = (199, 199, 199)
WHITE = (255, 255, 255)


def handset(c, x, y, size, colour):
    """A telephone handset in a square of `size` points from (x, y)."""
    s = size / 22.0
    c.paint(segment(x + 6 * s, y + 5 * s, x + 16 * s, y + 17 * s, 4 * s), colour)
    c.paint(rect(x + 3 * s, y + 2 * s, x + 9 * s, y + 8 * s, 2.5 * s), colour)
    c.paint(rect(x + 13 * s, y + 14 * s, x + 19 * s, y + 20 * s, 2.5 * s), colour)


def badge(colour, glyph):
    """A round 16-point badge with a white sign on it."""
    c = Canvas(16, 16)
    c.paint(circle(8, 8, 8), colour)
    glyph(c)
    return c


def draw_all(out):
    pictures = {}

    def bubble(c):
        c.paint(rect(3.5, 4, 12.5, 10.5, 2), WHITE)
        c.paint(polygon([(5.5, 10), (8.5, 10), (5, 13)]), WHITE)
    pictures["askchance"] = badge(ORANGE, bubble)
    pictures["customercall"] = badge(GREEN, lambda c: handset(c, 3, 3, 10, WHITE))

    def callback(c):
        handset(c, 2.5, 4, 9, WHITE)
        c.paint(lines([(9.5, 3.5), (13, 3.5), (13, 7)], 1.4), WHITE)
        c.paint(segment(13, 3.5, 9.5, 7, 1.4), WHITE)
    pictures["salercall"] = badge(BLUE, callback)

    c = Canvas(30, 14)                                  # the new customer's tag: "NEW"
    c.paint(rect(0, 0, 30, 14, 3), RED)
    c.paint(text("NEW", 6, 3.5, 1.1), WHITE)
    pictures["newsale-new"] = c

    c = Canvas(16, 14)
    car(c, 0.5, 12.5, 15, INK)
    pictures["caricon"] = c

    c = Canvas(14, 14)                                  # a map pin
    c.paint(circle(7, 5.5, 4.8), INK)
    c.paint(polygon([(3, 7.5), (11, 7.5), (7, 13.5)]), INK)
    c.paint(circle(7, 5.5, 1.8), WHITE)
    pictures["saleschancelocation"] = c

    c = Canvas(14, 14)                                  # a clock
    c.paint(ring(7, 7, 5.6, 1.4), INK)
    c.paint(lines([(7, 3.8), (7, 7.2), (9.6, 8.6)], 1.3), INK)
    pictures["salechancetime"] = c

    c = Canvas(16, 16)                                  # a pencil over a line
    c.paint(polygon([(3, 11), (11, 3), (13, 5), (5, 13), (2.5, 13.5)]), BLUE)
    c.paint(segment(2, 15, 14, 15, 1), BLUE)
    pictures["carfollow"] = c

    c = Canvas(22, 22)                                  # a chip's delete cross
    c.paint(circle(11, 11, 9), LINE)
    c.paint(segment(7.5, 7.5, 14.5, 14.5, 1.8), WHITE)
    c.paint(segment(14.5, 7.5, 7.5, 14.5, 1.8), WHITE)
    pictures["carDelete"] = c

    c = Canvas(22, 22)                                  # a state not chosen
    c.paint(ring(11, 11, 9.5, 1.2), LINE)
    pictures["btn_styledefault"] = c

    c = Canvas(22, 22)                                  # the chosen state
    c.paint(circle(11, 11, 10), BLUE)
    c.paint(lines([(6.5, 11.5), (9.8, 14.8), (15.5, 8)], 2), WHITE)
    pictures["btn_styleselected1"] = c

    c = Canvas(18, 18)
    handset(c, 0, 0, 18, BLUE)
    pictures["saleschancephone"] = c

    for name, tip in (("arrow_down", 10), ("arrow_up", 3)):  # a filter button's drop-down arrow
        c = Canvas(12, 12)
        base = 13 - tip
        c.paint(polygon([(2, base), (10, base), (6, tip)]), INK if tip > base else BLUE)
        pictures[name] = c

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "leads"))
