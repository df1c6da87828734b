#!/usr/bin/env python3
"""Draws the pictures of the publishing screens (resources/images/publishing/).

The tick in a blue disc of the publish-succeeded page, the empty and ticked check boxes of the
dealer-circle list, the grey chevron at the end of the step editor's city row, the republish
screen's empty VIN-plate photo tile and the manual model entry's gearbox choices. The shapes and
the canvas are the UI kit's (scripts/draw_uikit_images.py).

    scripts/draw_publishing_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import BLUE, DARK_GREY, GREY, SCALE, WHITE, Canvas, circle, lines, rect, ring  # noqa: E402,E501


def addcar_done():
    c = Canvas(51, 51)
    c.paint(circle(25.5, 25.5, 25.5), BLUE)
    c.paint(lines([(14, 26), (22, 34), (37, 18)], 4), WHITE)
    return c


def check_box(ticked):
    c = Canvas(22, 22)
    if ticked:
        c.paint(circle(11, 11, 10), BLUE)
        c.paint(lines([(6, 11.5), (9.5, 15), (16, 8)], 2), WHITE)
    else:
        c.paint(ring(11, 11, 9.5, 1.2), GREY)
    return c


def arrow():
    c = Canvas(8, 13)
    c.paint(lines([(1.5, 1.5), (6.5, 6.5), (1.5, 11.5)], 1.6), DARK_GREY)
    return c


def upload_tile():
    """The empty VIN-plate photo tile: a pale panel with a thin border, a camera in the middle."""
    c = Canvas(345, 193)
    c.paint(rect(0, 0, 345, 193, 6), GREY)
    c.paint(rect(1, 1, 344, 192, 5), (246, 247, 249))
    c.paint(rect(147, 72, 198, 112, 5), DARK_GREY)
    c.paint(rect(162, 66, 183, 74, 2), DARK_GREY)
    c.paint(ring(172.5, 92, 10, 3), WHITE)
    return c


def gearbox_choice(chosen):
    c = Canvas(18, 18)
    if chosen:
        c.paint(circle(9, 9, 8.5), BLUE)
        c.paint(circle(9, 9, 3.5), WHITE)
    else:
        c.paint(ring(9, 9, 8, 1), GREY)
    return c


def draw_all(out):
    os.makedirs(out, exist_ok=True)
    pictures = {
        "addcar_done": addcar_done(),
        "contrast_all_icon": check_box(False),
        "contrast_choose_btn_h": check_box(True),
        "arrow": arrow(),
        "carsource_republish_uploadimage": upload_tile(),
        "vehicle_circle": gearbox_choice(False),
        "vehicle_circle_h": gearbox_choice(True),
    }
    for name, canvas in pictures.items():
        path = os.path.join(out, f"{name}@{SCALE}x.png")
        canvas.save(path)
        print(f"wrote {path}")


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1
             else os.path.join(root, "resources", "images", "publishing"))
