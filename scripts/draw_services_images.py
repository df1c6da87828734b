#!/usr/bin/env python3
"""Draws the pictures of the statistics and the wallet (resources/images/services/).

The date bars' calendars (the start day's with a dot on its first day, the end day's with a tick,
grey and, selected, blue) and the dash between them, under their own names and, drawn at scale 3, under
the "@3x" names the day-by-day detail asks for; the chart legend's two line keys (page views blue, visitors
orange); the wallet menu's icons (a product package, a ledger); the activity page's refresh, stop
and share buttons; the feedback conversation's bubbles (stretched from their caps), speaker
frames, recording dialog faces, input-mode buttons, send button, select-bar arrow and the contact
dialog's buttons. The shapes and the canvas are the
UI kit's (scripts/draw_uikit_images.py); PNG files at @2x.

    scripts/draw_services_images.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_uikit_images as uikit  # noqa: E402
from draw_uikit_images import (Canvas, circle, lines, polygon, rect, ring,  # noqa: E402
                               save_all, segment)

BLUE = (11, 149, 255)
GREY = (141, 142, 144)
LINE = (200, 200, 200)
PAGE_VIEWS = (24, 127, 255)
VISITORS = (248, 124, 16)
WALLET_ORANGE = (255, 132, 0)
WALLET_BLUE = (30, 151, 252)
WHITE = (255, 255, 255)
BUBBLE_BLUE = (160, 214, 255)
PRESSED_BLUE = (8, 112, 196)
CANCEL_RED = (255, 96, 80)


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


def feedback_pictures():
    """The feedback conversation's pictures."""
    pictures = {}
    c = Canvas(40, 30)                                  # the support staff's bubble, tail left
    c.paint(rect(6, 0.5, 39.5, 29.5, 8), LINE)
    c.paint(polygon([(0.5, 13), (7, 8), (7, 18)]), LINE)
    c.paint(rect(7, 1.5, 38.5, 28.5, 7), WHITE)
    c.paint(polygon([(2.2, 13), (8, 9.5), (8, 16.5)]), WHITE)
    pictures["bg_feedback_pop1"] = c
    c = Canvas(40, 30)                                  # the user's bubble, tail right
    c.paint(rect(0.5, 0.5, 34, 29.5, 8), BUBBLE_BLUE)
    c.paint(polygon([(39.5, 13), (33, 8), (33, 18)]), BUBBLE_BLUE)
    pictures["bg_feedback_pop2"] = c

    def speaker(arcs):
        c = Canvas(10, 15)                              # a dot and up to three sound arcs
        c.paint(circle(1.8, 7.5, 1.6), GREY)
        for r in (3.5, 6, 8.5)[:arcs]:
            c.paint(ring(0.5, 7.5, r, 1.3, 300, 60), GREY)
        return c
    pictures["anstat_fb_audio_play_default"] = speaker(3)
    for n in (1, 2, 3):
        pictures[f"anstat_fb_audio_play_0{n}"] = speaker(n)

    c = Canvas(64, 64)                                  # recording: a microphone
    c.paint(rect(24, 6, 40, 38, 8), WHITE)
    c.paint(ring(32, 28, 15, 2.5, 0, 180), WHITE)
    c.paint(segment(32, 43, 32, 52, 2.5), WHITE)
    c.paint(segment(24, 53, 40, 53, 2.5), WHITE)
    pictures["anstat_fb_audio_dialog_content"] = c
    c = Canvas(64, 64)                                  # cancel armed: an arrow turning back
    c.paint(ring(34, 34, 16, 3, 180, 90), CANCEL_RED)
    c.paint(polygon([(10, 34), (24, 34), (17, 24)]), CANCEL_RED)
    pictures["anstat_fb_audio_dialog_cancel"] = c

    for name, colour in (("ToolViewInputVoice", GREY), ("ToolViewInputVoiceHL", BLUE)):
        c = Canvas(35, 35)                              # voice mode: a ring with sound arcs
        c.paint(ring(17.5, 17.5, 15, 1.4), colour)
        c.paint(circle(12, 17.5, 1.8), colour)
        for r in (5, 9):
            c.paint(ring(10.5, 17.5, r, 1.5, 300, 60), colour)
        pictures[name] = c
    for name, colour in (("ToolViewInputText", GREY), ("ToolViewInputTextHL", BLUE)):
        c = Canvas(35, 35)                              # text mode: a ring with a keyboard
        c.paint(ring(17.5, 17.5, 15, 1.4), colour)
        c.paint(rect(8, 11.5, 27, 23.5, 2), colour)
        for y in (14, 17):
            for x in (11, 14.5, 18, 21.5, 25):
                c.paint(rect(x - 1, y - 1, x + 1, y + 1), WHITE)
        c.paint(rect(12.5, 19.5, 22.5, 21.5), WHITE)
        pictures[name] = c

    c = Canvas(60, 40)                                  # the send button's face, one line high
    c.paint(rect(0.5, 0.5, 59.5, 39.5, 5), LINE)
    c.paint(rect(1.5, 1.5, 58.5, 38.5, 4.5), WHITE)
    pictures["bg_feedback_btn_send"] = c
    for name, colour in (("bg_popup_btn", BLUE), ("bg_popup_btn_h", PRESSED_BLUE)):
        c = Canvas(20, 37)                              # the contact dialog's buttons
        c.paint(rect(0, 0, 20, 37, 5), colour)
        pictures[name] = c
    c = Canvas(7, 7)                                    # the select bar's corner arrow
    c.paint(polygon([(7, 0.5), (7, 7), (0.5, 7)]), BLUE)
    pictures["user_arrow_below"] = c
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
    pictures.update(feedback_pictures())
    save_all(pictures, out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    draw_all(sys.argv[1] if len(sys.argv) > 1 else
             os.path.join(root, "resources", "images", "services"))
