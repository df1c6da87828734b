#!/usr/bin/env python3
"""Draws the placeholder pictures of the login screen (resources/images/account/).

A dark blue background with a soft glow (painted pixel by pixel, as it is shown aspect-filled
behind the whole screen), a round logo with a car, and the white pictograms of the account and
password rows. The shapes and the canvas are the UI kit's (scripts/draw_uikit_images.py);
PNG files at @2x.

    scripts/draw_account_images.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import BLUE, WHITE, Canvas, car, circle, rect, ring, save_all  # noqa: E402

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


def draw_all(out):
    save_all({"login_bg": background(), "login_logo": logo(), "login_user": user(),
              "login_password": password()}, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "account"))
