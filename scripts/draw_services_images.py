#!/usr/bin/env python3
"""Draws the pictures of the statistics and the wallet (resources/images/services/).

The date bars' calendars (the start day's with a dot on its first day, the end day's with a tick,
grey and, selected, blue) and the dash between them, under their own names and, drawn at scale 3, under
the "@3x" names the day-by-day detail asks for; the chart legend's two line keys (page views blue, visitors
orange); the wallet menu's icons (a product package, a ledger); the activity page's refresh, stop
and share buttons. The shapes and the canvas are the
UI kit's (scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_services_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_uikit_images as uikit  # noqa: E402
from draw_uikit_images import (Canvas, circle, lines, polygon, rect, save_all,  # noqa: E402
                               segment)

BLUE = (11, 149, 255)
GREY = (141, 142, 144)
LINE = (200, 200, 200)
PAGE_VIEWS = (24, 127, 255)
VISITORS = (248, 124, 16)
WALLET_ORANGE = (255, 132, 0)
WALLET_BLUE = (30, 151, 252)
WHITE = (255, 255, 255)


def calendar(colour, mark):
    """A 16-point desk calendar: rings, a band across the top, and a mark on its page."""
    c = Canvas(16, 16)
    c.paint(rect(1, 2.5, 15, 15, 2), colour)
    c.paint(rect(2.5, 6, 13.5, 13.5, 1), WHITE)
    c.paint(rect(4, 0.5, 5.6, 4.5, 0.8), colour)
    c.paint(rect(10.4, 0.5, 12, 4.5, 0.8), colour)
    mark(c, colour)
    return c


def first_day(c, colour):
    c.paint(rect(4, 7.5, 7, 10.5, 0.5), colour)


def tick(c, colour):
    c.paint(lines([(4.5, 9.5), (7, 12), (11.5, 7.5)], 1.5), colour)


def date_bar():
    """The date bars' pictures at the canvas scale in force."""
    c = Canvas(20, 4)                                   # the dash between the two days
    c.paint(segment(5, 2, 15, 2, 1), LINE)
    return {"date_start": calendar(GREY, first_day), "date_start_std": calendar(BLUE, first_day),
            "date_end": calendar(GREY, tick), "date_end_std": calendar(BLUE, tick),
            "date_division": c}


def activity_controls():
    """The activity page's refresh and stop faces and its share button, enabled and disabled."""
    pictures = {}
    c = Canvas(22, 22)                                  # refresh: a ring with an arrow head
    c.paint(lines([(17, 6), (14, 3.5), (8, 3.5), (4, 7.5), (4, 14.5), (8, 18.5), (14, 18.5),
                   (18, 14.5), (18, 10)], 1.6), GREY)
    c.paint(polygon([(13, 2), (19, 4), (16, 9)]), GREY)
    pictures["merchant_home_shuffle_btns"] = c
    c = Canvas(22, 22)                                  # stop: a cross
    c.paint(segment(5, 5, 17, 17, 1.8), GREY)
    c.paint(segment(17, 5, 5, 17, 1.8), GREY)
    pictures["merchant_delete_btn"] = c
    for name, colour in (("detail_share_btn", BLUE), ("detail_share_btn_d", LINE)):
        c = Canvas(22, 22)                              # three joined dots
        c.paint(lines([(16, 5), (6, 11), (16, 17)], 1.4), colour)
        for x, y in ((16, 5), (6, 11), (16, 17)):
            c.paint(circle(x, y, 2.6), colour)
        pictures[name] = c
    return pictures


def draw_all(out):
    uikit.SCALE = 3
    for name, canvas in sorted(date_bar().items()):
        path = os.path.join(out, f"{name}@3x.png")
        os.makedirs(out, exist_ok=True)
        canvas.save(path)
        print(f"wrote {path}")
    uikit.SCALE = 2
    pictures = date_bar()

    for name, colour in (("data_browse", PAGE_VIEWS), ("data_visitor", VISITORS)):
        c = Canvas(12, 4)                               # a line key with its point
        c.paint(segment(0.5, 2, 11.5, 2, 1), colour)
        c.paint(circle(6, 2, 2), colour)
        pictures[name] = c

    c = Canvas(20, 20)                                  # a product package
    c.paint(polygon([(10, 2), (18, 6), (18, 15), (10, 19), (2, 15), (2, 6)]), WALLET_ORANGE)
    c.paint(lines([(2.5, 6.2), (10, 10), (17.5, 6.2)], 1.2), WHITE)
    c.paint(segment(10, 10, 10, 18.5, 1.2), WHITE)
    pictures["wallet_buy"] = c

    c = Canvas(20, 20)                                  # a ledger of payments
    c.paint(rect(3, 1.5, 17, 18.5, 2), WALLET_BLUE)
    for y in (6, 10, 14):
        c.paint(segment(6.5, y, 13.5, y, 1.3), WHITE)
    pictures["wallet_detail"] = c

    pictures.update(activity_controls())
    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "services"))
