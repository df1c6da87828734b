#!/usr/bin/env python3
"""Draws the pictures of the own-car card, its panel and the operation screens
(resources/images/inventory/).

The grey car shown while a car's photo loads, the picture of a draft without photos, the orange
mark before a card's expiry warning, the panel's two entries (take down: a car with a downward
arrow; sold: a car with a tick) and its round cancel button. For the status change form: the four
badges of a car (new, maker's warranty, extended warranty, maker-approved) and the two faces of
its status buttons. For the sold form: the licence tile's placeholder and the dashed frame of the
add tile. For local recommendation: a fixed line chart of 24 hourly values from a formula below
(no chart data is loaded). For the own car lists: the top bar's blue search lens (the market's
magnifier) and the filter bar's small grey triangle pointing down. The shapes and the canvas are the UI kit's
(scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_inventory_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import math  # noqa: E402

from draw_market_images import magnifier  # noqa: E402
from draw_uikit_images import (BLUE, GREY, WHITE, Canvas, car, circle, lines,  # noqa: E402
                               polygon, rect, ring, save_all, segment, text)

PALE = (238, 241, 246)
ORANGE = (255, 132, 0)
RED = (255, 96, 64)
GREEN = (44, 182, 116)
TEXT_GREY = (153, 153, 153)


def entry(colour, mark):
    """A 50-point entry of the panel: a tinted disc with a white car and the entry's mark."""
    c = Canvas(50, 50)
    c.paint(circle(25, 25, 24), colour)
    car(c, 10, 31, 30, WHITE)
    c.paint(circle(36, 36, 9), WHITE)
    mark(c)
    return c


def badge(colour, mark):
    """A 16-point badge: a rounded square of the colour with a white mark."""
    c = Canvas(16, 16)
    c.paint(rect(0, 0, 16, 16, 3), colour)
    mark(c)
    return c


def shield(colour):
    c = Canvas(16, 16)
    c.paint(polygon([(8, 1), (14.5, 3.5), (13.5, 10), (8, 15), (2.5, 10), (1.5, 3.5)]), colour)
    c.paint(lines([(4.8, 8), (7.2, 10.4), (11.4, 5.6)], 1.6), WHITE)
    return c


def dashed_frame(width, height, dash, colour):
    """A rounded frame of dashes `dash` points long, 1 point wide, along the picture's edge."""
    def inside(x, y):
        if not rect(0.5, 0.5, width - 0.5, height - 0.5, 4)(x, y):
            return False
        if rect(1.5, 1.5, width - 1.5, height - 1.5, 3)(x, y):
            return False
        along = x if min(y, height - y) < 2 else y
        return int(along / dash) % 2 == 0
    return inside


# The chart's hourly values: a quiet night, a morning rise, a lunch bump and the evening peak.
def hourly_value(hour):
    return (18 + 12 * math.sin((hour - 9) * math.pi / 12) +
            22 * math.exp(-((hour - 12.5) / 1.8) ** 2) + 38 * math.exp(-((hour - 20.5) / 2.2) ** 2))


def chart(width, height):
    """The line chart of 24 hourly values: axes, grid, the line and a dot at each hour."""
    c = Canvas(width, height)
    left, right, top, bottom = 14, width - 8, 10, height - 14
    step = (right - left) / 23
    peak = max(hourly_value(h) for h in range(24))
    points = [(left + h * step, bottom - (bottom - top) * hourly_value(h) / peak * 0.92)
              for h in range(24)]

    def grid(x, y):
        on_row = any(abs(y - (bottom - k * (bottom - top) / 4)) < 0.3 for k in range(1, 5))
        return left <= x <= right and on_row

    c.paint(grid, (232, 234, 238))
    c.paint(lines([(left, top), (left, bottom), (right, bottom)], 1), (170, 176, 186))

    def ticks(x, y):
        hour = round((x - left) / step)
        return hour % 3 == 0 and abs(x - (left + hour * step)) < 0.5 and bottom < y < bottom + 4

    c.paint(ticks, (170, 176, 186))

    # Each point of the picture looks only at the segments and dots of its own hour.
    def near(x, y, test):
        hour = min(max(int((x - left) / step), 0), 22)
        return any(test(points[h], points[h + 1], x, y) for h in (hour - 1, hour, hour + 1)
                   if 0 <= h < 23)

    c.paint(lambda x, y: near(x, y, lambda a, b, px, py: segment(*a, *b, 1.6)(px, py)), BLUE)
    c.paint(lambda x, y: near(x, y, lambda a, b, px, py: circle(*a, 2.2)(px, py) or
                              circle(*b, 2.2)(px, py)), BLUE)
    c.paint(lambda x, y: near(x, y, lambda a, b, px, py: circle(*a, 1)(px, py) or
                              circle(*b, 1)(px, py)), WHITE)
    return c


def draw_all(out):
    pictures = {}

    c = Canvas(90, 68)
    c.paint(rect(0, 0, 90, 68), PALE)
    car(c, 27, 44, 36, GREY)
    pictures["display_load"] = c

    c = Canvas(90, 68)
    c.paint(rect(0, 0, 90, 68), PALE)
    c.paint(rect(32, 22, 58, 42, 3), GREY)
    c.paint(rect(39, 19, 51, 24, 1.5), GREY)
    c.paint(circle(45, 32, 6), PALE)
    c.paint(circle(45, 32, 3.5), GREY)
    c.paint(segment(30, 46, 60, 18, 2), PALE)
    c.paint(segment(30, 44.5, 60, 16.5, 1.4), GREY)
    pictures["carphoto_nophoto"] = c

    c = Canvas(12, 12)
    c.paint(circle(6, 6, 5.8), ORANGE)
    c.paint(segment(6, 2.8, 6, 6.9, 1.6), WHITE)
    c.paint(circle(6, 9.1, 0.9), WHITE)
    pictures["carsource_exclamation"] = c

    def down_arrow(c):
        c.paint(segment(36, 31, 36, 40, 2), RED)
        c.paint(lines([(32, 36.5), (36, 40.5), (40, 36.5)], 2), RED)

    pictures["carsource_undercarriage"] = entry(RED, down_arrow)

    def tick(c):
        c.paint(lines([(31.5, 36), (35, 39.5), (40.5, 32.5)], 2), GREEN)

    pictures["carsource_solded"] = entry(GREEN, tick)

    c = Canvas(32, 32)
    c.paint(ring(16, 16, 14.5, 1.4), TEXT_GREY)
    c.paint(segment(11, 11, 21, 21, 1.6), TEXT_GREY)
    c.paint(segment(21, 11, 11, 21, 1.6), TEXT_GREY)
    pictures["carsource_cancle"] = c

    pictures["new_car"] = badge((44, 182, 116), lambda c: c.paint(text("N", 5.5, 4.5, 1.1), WHITE))
    pictures["factory_warrant"] = shield(BLUE)
    pictures["ext_warrant"] = shield(ORANGE)
    pictures["factory_approve"] = badge(RED, lambda c: c.paint(
        polygon([(8, 2.5), (9.6, 6.3), (13.5, 6.5), (10.5, 9), (11.5, 13), (8, 10.8), (4.5, 13),
                 (5.5, 9), (2.5, 6.5), (6.4, 6.3)]), WHITE))

    c = Canvas(65, 32)
    c.paint(rect(0, 0, 65, 32, 4), (204, 204, 204))
    c.paint(rect(1, 1, 64, 31, 3), WHITE)
    pictures["butten_corner"] = c
    c = Canvas(65, 32)
    c.paint(rect(0, 0, 65, 32, 4), BLUE)
    pictures["butten_corner_blue_h"] = c

    c = Canvas(90, 60)
    c.paint(dashed_frame(90, 60, 4, (190, 196, 206)), (190, 196, 206))
    pictures["carsource_dottedline"] = c

    # The licence tile's placeholder: a licence card with its photo and lines, and a "+".
    c = Canvas(160, 104)
    c.paint(dashed_frame(160, 104, 5, GREY), GREY)
    c.paint(rect(44, 22, 116, 70, 4), PALE)
    c.paint(rect(50, 30, 72, 54, 2), GREY)
    for row in range(3):
        c.paint(rect(78, 32 + row * 9, 108 - row * 8, 35 + row * 9, 1.5), GREY)
    c.paint(circle(80, 80, 10), BLUE)
    c.paint(segment(74.5, 80, 85.5, 80, 2), WHITE)
    c.paint(segment(80, 74.5, 80, 85.5, 2), WHITE)
    pictures["carsource_republish_uploaddrivinglicense"] = c

    pictures["recommendData"] = chart(300, 150)

    pictures["search"] = magnifier(22, BLUE)
    c = Canvas(8, 5)
    c.paint(polygon([(0.5, 0.5), (7.5, 0.5), (4, 4.5)]), (141, 142, 144))
    pictures["collect_filter_normal"] = c

    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "inventory"))
