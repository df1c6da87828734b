#!/usr/bin/env python3
"""Draws the placeholder pictures of the account screens (resources/images/account/).

A dark blue background with a soft glow (painted pixel by pixel, as it is shown aspect-filled
behind the whole screen), a round logo with a car, and the white pictograms of the account and
password rows; the pictures of the recovery and registration forms, the registration-done page,
the contact bar and the profile header. The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py);
PNG files at @2x.

    scripts/draw_account_images.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (BLUE, DARK_GREY, GREY, WHITE, Canvas, car, circle, lines,  # noqa: E402
                               rect, ring, save_all)

GREEN = (76, 217, 100)

TOP = (18, 52, 110)
BOTTOM = (8, 22, 52)


def background():
    """A vertical gradient with a lighter glow behind the logo; 188 x 334 points."""
    c = Canvas(188, 334)
    for py in range(c.ph):
        t = py / (c.ph - 1)
        base = [TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3)]
        for px in range(c.pw):
            d = math.hypot(px - c.pw / 2, py - c.ph * 0.3) / c.pw
            glow = max(0.0, 1 - d * 1.6) * 40
            c.pixels[py][px] = tuple(min(255, int(v + glow)) for v in base) + (255,)
    return c


def logo():
    c = Canvas(80, 80)
    c.paint(circle(40, 40, 38), BLUE)
    c.paint(ring(40, 40, 38, 2.5), WHITE)
    car(c, 16, 52, 48, WHITE)
    return c


def user():
    c = Canvas(15, 20)
    c.paint(circle(7.5, 6, 4.5), WHITE)
    c.paint(ring(7.5, 19.5, 7, 2.2, 180, 360), WHITE)
    return c


def password():
    c = Canvas(15, 20)
    c.paint(ring(7.5, 8, 4.2, 2, 180, 360), WHITE)
    c.paint(rect(3.3, 7.5, 5.3, 10), WHITE)
    c.paint(rect(9.7, 7.5, 11.7, 10), WHITE)
    c.paint(rect(1, 10, 14, 20, 2), WHITE)
    c.paint(circle(7.5, 14.5, 1.6), BOTTOM)
    return c


def keyboard_off():
    """A rounded key with a downward chevron: the button that closes the keyboard."""
    c = Canvas(36, 26)
    c.paint(rect(0, 0, 36, 26, 4), DARK_GREY)
    c.paint(lines([(12, 10), (18, 16), (24, 10)], 2.2), WHITE)
    return c


def tick_box(on):
    c = Canvas(18, 18)
    if on:
        c.paint(circle(9, 9, 8.5), BLUE)
        c.paint(lines([(4.5, 9.5), (8, 13), (13.5, 6)], 2), WHITE)
    else:
        c.paint(ring(9, 9, 8.5, 1.2), GREY)
    return c


def arrow_right(size, colour):
    c = Canvas(size, size)
    c.paint(lines([(size * 0.38, size * 0.22), (size * 0.65, size * 0.5),
                   (size * 0.38, size * 0.78)], max(1.5, size / 10)), colour)
    return c


def done():
    c = Canvas(100, 100)
    c.paint(circle(50, 50, 48), BLUE)
    c.paint(lines([(28, 52), (44, 67), (73, 36)], 7), WHITE)
    return c


def person(size, colour, background):
    c = Canvas(size, size)
    if background:
        c.paint(circle(size / 2, size / 2, size / 2), background)
    c.paint(circle(size / 2, size * 0.38, size * 0.18), colour)
    c.paint(ring(size / 2, size * 0.98, size * 0.32, size * 0.16, 180, 360), colour)
    return c


def photo_ring(size):
    """The white ring around a member's round photo: the photo shows through."""
    c = Canvas(size, size)
    c.paint(ring(size / 2, size / 2, size / 2 - 1.5, 2.5), WHITE)
    return c


def badge(on):
    c = Canvas(14, 14)
    if on:
        c.paint(circle(7, 7, 7), GREEN)
        c.paint(lines([(3.5, 7.2), (6, 9.8), (10.5, 4.5)], 1.6), WHITE)
    else:
        c.paint(ring(7, 7, 6.5, 1.2), DARK_GREY)
    return c


def telephone():
    c = Canvas(36, 36)
    c.paint(circle(18, 18, 17), BLUE)
    c.paint(ring(18, 26, 9, 3.5, 200, 340), WHITE)
    c.paint(rect(9, 21, 14, 26, 1.5), WHITE)
    c.paint(rect(22, 21, 27, 26, 1.5), WHITE)
    return c


def draw_all(out):
    save_all({"login_bg": background(), "login_logo": logo(), "login_user": user(),
              "login_password": password(), "keboard_off_btn": keyboard_off(),
              "enroll_agree_butten": tick_box(False), "enroll_agree_butten_h": tick_box(True),
              "set_arrow_right": arrow_right(15, DARK_GREY), "reg_done": done(),
              "shop_visitor": person(58, BLUE, WHITE), "shop_circle": photo_ring(64),
              "portrait_l": person(60, WHITE, GREY), "shop_arraw": arrow_right(27, WHITE),
              "shop_checked": badge(True), "shop_unchecked": badge(False),
              "merchant home_tel_btn_icon": telephone()}, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "account"))
