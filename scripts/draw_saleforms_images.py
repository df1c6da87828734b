#!/usr/bin/env python3
"""Draws the pictures of the sale-car forms (resources/images/saleforms/).

The grey pencil at the end of a typed row, the grey chevron at the end of a picked row (the step editor's), the empty
and chosen circles of the document state buttons, and the colour swatch of "其他" (four colours in
quarters). The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py).

    scripts/draw_saleforms_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_publishing_images import arrow as chevron  # noqa: E402
from draw_uikit_images import BLUE, DARK_GREY, GREY, WHITE, Canvas, circle, lines, polygon, rect, ring, save_all  # noqa: E402,E501


def pencil():
    c = Canvas(14, 14)
    # The shaft from top right to bottom left, its tip a small triangle.
    c.paint(polygon([(10.2, 1.2), (12.8, 3.8), (5.2, 11.4), (2.6, 8.8)]), DARK_GREY)
    c.paint(polygon([(2.2, 9.4), (4.6, 11.8), (1.2, 12.8)]), DARK_GREY)
    c.paint(lines([(2.5, 13.2), (12.5, 13.2)], 0.8), GREY)
    return c


def state_circle(chosen):
    c = Canvas(12, 12)
    if chosen:
        c.paint(circle(6, 6, 5.6), BLUE)
        c.paint(circle(6, 6, 2.2), WHITE)
    else:
        c.paint(ring(6, 6, 5.1, 1), GREY)
    return c


def colour_other():
    c = Canvas(13, 13)
    quarters = [((0, 0, 6.5, 6.5), (220, 40, 40)), ((6.5, 0, 13, 6.5), (240, 200, 40)),
                ((0, 6.5, 6.5, 13), (40, 160, 80)), ((6.5, 6.5, 13, 13), (40, 90, 200))]
    for (x0, y0, x1, y1), colour in quarters:
        c.paint(rect(x0, y0, x1, y1), colour)
    return c


def draw_all(out):
    save_all({
        "sellcar_publish_butten": pencil(),
        "sellcar_information_butten": chevron(),
        "individual_publish_circle": state_circle(False),
        "individual_publish_circle_h": state_circle(True),
        "color_other": colour_other(),
    }, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1
             else os.path.join(root, "resources", "images", "saleforms"))
