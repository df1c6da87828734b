#!/usr/bin/env python3
"""Draws the pictures of the sale-car forms (resources/images/saleforms/).

The grey pencil at the end of a typed row, the grey chevron at the end of a picked row (the step editor's), the empty
and chosen circles of the document state buttons, and the colour swatch of "其他" (four colours in
quarters); the camera and album of the photo sheet, its fold chevrons and the example of the six
angles a car is photographed from; the comment's history clock and the empty box of a checklist row
(its ticked one is the photo album's). The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py).

    scripts/draw_saleforms_images.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_publishing_images import arrow as chevron  # noqa: E402
from draw_uikit_images import BLUE, DARK_GREY, GREY, WHITE, Canvas, car, circle, lines, polygon, rect, ring, save_all  # noqa: E402,E501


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


def camera():
    c = Canvas(34, 28)
    c.paint(rect(2, 7, 32, 26, 3), BLUE)
    c.paint(rect(11, 3, 23, 8, 1.5), BLUE)
    c.paint(circle(17, 16.5, 6.5), WHITE)
    c.paint(circle(17, 16.5, 4), BLUE)
    return c


def album():
    c = Canvas(34, 28)
    c.paint(rect(2, 3, 32, 26, 3), BLUE)
    c.paint(rect(5, 6, 29, 23, 1), WHITE)
    c.paint(polygon([(6, 22), (14, 12), (20, 19), (24, 15), (28, 22)]), BLUE)
    c.paint(circle(23, 10, 2.4), BLUE)
    return c


def fold_chevron(pointing_up):
    c = Canvas(20, 12)
    points = [(3, 9), (10, 3), (17, 9)] if pointing_up else [(3, 3), (10, 9), (17, 3)]
    c.paint(lines(points, 1.8), GREY)
    return c


def reference_photo():
    """Six panels, three across and two down: the angles the car photos should show, each named
    under its drawing (set in the photo pictures' font)."""
    from draw_photo_images import SOFT, Sheet
    c = Sheet(320, 150)
    shade = (236, 238, 240)
    body = (120, 130, 145)
    captions = ["正前方", "左侧面", "右侧面", "正后方", "左前45°", "中控台"]
    for n, caption in enumerate(captions):
        x = 6 + (n % 3) * 104
        y = 6 + (n // 3) * 72
        c.paint(rect(x, y, x + 100, y + 66, 3), shade)
        if n in (0, 3):  # front and rear: the car head on
            c.paint(rect(x + 28, y + 12, x + 72, y + 40, 5), body)
            c.paint(rect(x + 34, y + 16, x + 66, y + 26, 2), WHITE)
            c.paint(circle(x + 33, y + 34, 3), WHITE)
            c.paint(circle(x + 67, y + 34, 3), WHITE)
        elif n == 5:  # the inside: a steering wheel
            c.paint(ring(x + 50, y + 26, 16, 4), body)
            c.paint(rect(x + 34, y + 24, x + 66, y + 28), body)
        else:  # the sides and the three-quarter view
            car(c, x + 18 + (n == 4) * 6, y + 44, 64 - (n == 4) * 12, body)
        c.text(caption, x + 50, y + 50, 8, SOFT, "centre")
    return c


def history_clock():
    c = Canvas(20, 20)
    cx, cy, r, start = 10, 10, 7.5, 250
    # The face open at the upper left, its end an arrowhead turning back against the clock.
    c.paint(ring(cx, cy, r, 1.6, start, 180), DARK_GREY)
    a = math.radians(start)
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = math.sin(a), -math.cos(a)
    rx, ry = math.cos(a), math.sin(a)
    c.paint(polygon([(ex + 3 * tx, ey + 3 * ty), (ex + 2.6 * rx, ey + 2.6 * ry),
                     (ex - 2.6 * rx, ey - 2.6 * ry)]), DARK_GREY)
    c.paint(lines([(cx, cy - 4.5), (cx, cy), (cx + 3.2, cy + 2)], 1.5), DARK_GREY)
    return c


def unticked_box():
    c = Canvas(22, 22)
    c.paint(ring(11, 11, 9.8, 1.2), GREY)
    return c


def draw_all(out):
    save_all({
        "sellcar_publish_butten": pencil(),
        "sellcar_information_butten": chevron(),
        "individual_publish_circle": state_circle(False),
        "individual_publish_circle_h": state_circle(True),
        "color_other": colour_other(),
        "releasecar_photograph": camera(),
        "releasecar_album": album(),
        "releasecar_extend_hide": fold_chevron(False),
        "releasecar_extend_show": fold_chevron(True),
        "releasecar_referencephoto": reference_photo(),
        "icon_history": history_clock(),
        "multiplechoice_checked": unticked_box(),
    }, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1
             else os.path.join(root, "resources", "images", "saleforms"))
