#!/usr/bin/env python3
"""Draws the pictures of the shop tab (resources/images/shop/).

The thirteen tool tiles (a white sign on a coloured disc), the adviser bar's phone, the header's
paid and unpaid member marks, the ten row icons of the info bar's preset menus, the base
information form's map button, and the two
company pictures and the member's photo the sandbox's demo dealer shows
(resources/sandbox/photos/). The shapes and the canvas are the UI kit's
(scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_shop_images.py [output folder] [sandbox photo folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_uikit_images import (Canvas, car, circle, lines, polygon, rect, ring,  # noqa: E402
                               save_all, segment)

BLUE = (11, 149, 255)
ORANGE = (255, 152, 0)
GREEN = (76, 200, 110)
RED = (255, 95, 87)
PURPLE = (140, 110, 240)
TEAL = (40, 190, 200)
GOLD = (245, 185, 40)
GREY = (170, 172, 176)
PALE = (238, 238, 238)
WHITE = (255, 255, 255)

# Signs are drawn on 28 points and the tiles shrunk to 24: with the title 9 below the icon and
# the new mark under the title, a tile fits a row of 85 at an icon inset of 19.
T = 28
TILE = 24


def disc(colour):
    c = Canvas(T, T)
    c.paint(circle(T / 2, T / 2, T / 2), colour)
    return c


def share(c, w=WHITE):
    for x, y in ((9, 14), (19, 8.5), (19, 19.5)):
        c.paint(circle(x, y, 2.6), w)
    c.paint(segment(9, 14, 19, 8.5, 1.6), w)
    c.paint(segment(9, 14, 19, 19.5, 1.6), w)


def wrench(c, w=WHITE):
    c.paint(segment(9, 19, 17, 11, 3), w)
    c.paint(ring(18.5, 9.5, 3.5, 2.2, 90, 360), w)


def coin(c, w=WHITE):
    c.paint(ring(14, 14, 7.5, 2), w)
    c.paint(lines([(11, 10), (14, 13.5), (17, 10)], 1.6), w)
    c.paint(segment(14, 13.5, 14, 19, 1.6), w)
    c.paint(segment(11, 15, 17, 15, 1.4), w)


def barrier(c, w=WHITE):
    c.paint(rect(7, 9, 21, 13, 1), w)
    c.paint(segment(9, 13, 9, 21, 1.8), w)
    c.paint(segment(19, 13, 19, 21, 1.8), w)
    c.paint(segment(7, 18, 21, 18, 1.4), w)


def truck(c, w=WHITE):
    c.paint(rect(6, 10, 16, 18, 1), w)
    c.paint(polygon([(16, 12), (20, 12), (22.5, 15), (22.5, 18), (16, 18)]), w)
    for x in (9.5, 19):
        c.paint(circle(x, 19.5, 2), w)


def chart(c, w=WHITE):
    for x, top in ((9, 15), (14, 10), (19, 13)):
        c.paint(rect(x - 1.6, top, x + 1.6, 20), w)


def bell(c, w=WHITE):
    c.paint(polygon([(9, 18), (10, 11), (14, 8), (18, 11), (19, 18)]), w)
    c.paint(rect(7.5, 18, 20.5, 19.5, 0.7), w)
    c.paint(circle(14, 21, 1.6), w)


def question(c, w=WHITE):
    c.paint(ring(14, 11.5, 3.6, 2, 180, 90), w)
    c.paint(segment(14, 15, 14, 17, 2), w)
    c.paint(circle(14, 20, 1.3), w)


def pencil(c, w=WHITE):
    c.paint(segment(9, 19, 18, 10, 3.2), w)
    c.paint(polygon([(7.5, 20.5), (8.2, 17.2), (10.8, 19.8)]), w)


def shopfront(c, w=WHITE):
    c.paint(polygon([(7, 12), (9, 8), (19, 8), (21, 12)]), w)
    c.paint(rect(8.5, 12, 19.5, 20), w)


def wallet(c, w=WHITE, back=None):
    c.paint(rect(7, 9, 21, 20, 2), w)
    if back:
        c.paint(rect(16, 13, 21, 16.5, 1), back)


def people(c, w=WHITE):
    c.paint(circle(11, 11, 2.6), w)
    c.paint(circle(17.5, 11, 2.6), w)
    c.paint(rect(7, 15, 15, 20, 3), w)
    c.paint(rect(13.5, 15, 21.5, 20, 3), w)


def gear(c, w=WHITE, back=None):
    for a, b in (((14, 7), (14, 21)), ((7, 14), (21, 14)), ((9, 9), (19, 19)), ((19, 9), (9, 19))):
        c.paint(segment(*a, *b, 3), w)
    c.paint(circle(14, 14, 5), w)
    if back:
        c.paint(circle(14, 14, 2.2), back)


def phone(c, w):
    c.paint(lines([(5.5, 4.5), (4.5, 8), (7, 12), (11, 15.5), (14, 14.5)], 2.6), w)


def tiles():
    made = {}
    for name, colour, sign in (
            ("shop_fenxiang", BLUE, share), ("shop_baoyang", GREEN, wrench),
            ("shop_gujia", ORANGE, coin), ("shop_xianqian", RED, barrier),
            ("shop_rurudu", TEAL, truck), ("shop_shuju", PURPLE, chart),
            ("shop_xiaoxi", ORANGE, bell), ("shop_bangzhu", GREEN, question),
            ("shop_yijian", BLUE, pencil), ("shop_dianpu", RED, shopfront),
            ("shop_qianbao", GOLD, lambda c: wallet(c, WHITE, GOLD)),
            ("shop_yuangong", TEAL, people), ("shop_shezi", GREY, lambda c: gear(c, WHITE, GREY))):
        c = disc(colour)
        sign(c)
        made[name] = shrink(c, TILE)
    return made


def shrink(canvas, size):
    """The canvas drawn again `size` points square, each pixel the mean of 16 samples of it."""
    small = Canvas(size, size)
    ratio = canvas.pw / small.pw
    for py in range(small.ph):
        for px in range(small.pw):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    r, g, b, a = canvas.pixels[int((py + (sy + 0.5) / 4) * ratio)][
                        int((px + (sx + 0.5) / 4) * ratio)]
                    for i, v in enumerate((r * a, g * a, b * a, a)):
                        total[i] += v
            alpha = total[3] / 16
            small.pixels[py][px] = tuple(int(round(t / total[3])) if total[3] else 0
                                         for t in total[:3]) + (int(round(alpha)),)
    return small


def row_icons():
    """22-point line icons in the accent blue for the preset menus' rows."""
    made = {}
    scale = 22 / T
    for name, sign in (
            ("shop_list_tool", wrench), ("shop_list_feedback", pencil),
            ("shop_list_help", question), ("shop_list_set", gear), ("shop_list_wallet", wallet),
            ("shop_list_representative", people), ("shop_list_shop", shopfront),
            ("shop_list_data", chart), ("shop_list_notice", bell)):
        big = Canvas(T, T)
        sign(big, BLUE)
        c = Canvas(22, 22)
        c.paint(lambda x, y, big=big: big_hit(big, x / scale, y / scale), BLUE)
        made[name] = c
    c = Canvas(22, 22)
    phone(c, BLUE)
    made["shop_list_phone"] = c
    return made


def big_hit(canvas, x, y):
    px, py = int(x * canvas.pw / canvas.width), int(y * canvas.ph / canvas.height)
    return 0 <= px < canvas.pw and 0 <= py < canvas.ph and canvas.pixels[py][px][3] > 127


def member_mark(fill, edge):
    """The header's member mark: a crown on a rounded tag, 34 × 16."""
    c = Canvas(34, 16)
    c.paint(rect(0, 0, 34, 16, 8), fill)
    c.paint(polygon([(9, 11.5), (8, 5), (12, 8), (17, 3.5), (22, 8), (26, 5), (25, 11.5)]), edge)
    c.paint(rect(9, 12, 25, 13.5, 0.6), edge)
    return c


def company_picture(sky, wall):
    """A showroom with cars, 240 × 180: what a dealer puts up as a company picture."""
    c = Canvas(240, 180)
    c.paint(rect(0, 0, 240, 180), sky)
    c.paint(rect(20, 50, 220, 150), wall)
    c.paint(rect(20, 40, 220, 56), BLUE)
    for x in (40, 100, 160):
        c.paint(rect(x, 70, x + 40, 130), (200, 225, 245))
    c.paint(rect(0, 150, 240, 180), (120, 124, 130))
    car(c, 30, 170, 80, RED)
    car(c, 130, 170, 80, WHITE)
    return c


def portrait():
    """The demo member's photo, 120 × 120: a head and shoulders on a pale ground."""
    c = Canvas(120, 120)
    c.paint(rect(0, 0, 120, 120), (215, 230, 245))
    c.paint(circle(60, 130, 48), BLUE)
    c.paint(circle(60, 52, 24), (245, 215, 190))
    c.paint(ring(60, 46, 24, 10, 190, 350), (70, 60, 55))
    return c


def map_place():
    """The address row's map button: a blue place pin with a white eye, 17 × 24."""
    c = Canvas(17, 24)
    c.paint(circle(8.5, 8.5, 8), BLUE)
    c.paint(polygon([(2.2, 13), (14.8, 13), (8.5, 23.5)]), BLUE)
    c.paint(circle(8.5, 8.5, 3.2), WHITE)
    return c


def draw_all(out, photos):
    pictures = tiles()
    pictures.update(row_icons())
    c = Canvas(18, 18)
    phone(c, BLUE)
    pictures["shop_dianhua"] = c
    pictures["shop_member"] = member_mark(GOLD, WHITE)
    pictures["shop_unmember"] = member_mark((120, 190, 255), (200, 230, 255))
    pictures["shop_admin_place"] = map_place()
    save_all(pictures, out)
    for name, canvas in (("shop-front", company_picture((190, 220, 250), PALE)),
                         ("shop-hall", company_picture((250, 235, 210), (245, 245, 240))),
                         ("shop-portrait", portrait())):
        path = os.path.join(photos, name + ".png")
        canvas.save(path)
        print(f"wrote {path}")


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "shop"),
             sys.argv[2] if len(sys.argv) > 2 else
             os.path.join(root, "resources", "sandbox", "photos"))
