#!/usr/bin/env python3
"""Data of the dealer services (see __init__.py): the demo dealer's system notices.

Thirty notices (part "sysnotices"), newest first, of several categories, their bodies written in
HTML as the platform sends them; five are unread ("state" 0 and "isread" 0), which the shop tab's
message-centre badge counts. Every notice names its dealer ("dealerid").

Run by itself, it writes the routes (resources/sandbox/routes/services.json): the notices by
page with their total, the read mark (which keeps the notice read for the server's run), the push
routes refused in the variant "push-refused", and the speed-test file of the diagnostics
(resources/sandbox/download/appspeed.jpg, about 200 KB).

    scripts/sandbox/services.py
"""
import json
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SANDBOX = ROOT / "resources" / "sandbox"
DEMO_DEALER = 66001
NOTICE_COUNT = 30
# Positions of the unread notices, newest first: three on the first screen, two further down.
UNREAD = (0, 1, 3, 9, 17)
PUSH_REFUSAL = {"returncode": 1, "message": "推送服务暂不可用", "result": None}
SPEED_TEST = "download/appspeed.jpg"
SPEED_TEST_BYTES = 200 * 1024

TEMPLATES = {
    "审核通知": [
        "<p>尊敬的商家：</p><p>您发布的车源<b>{car}</b>已通过审核，现已在平台展示。</p>",
        "<p>尊敬的商家：</p><p>您发布的车源<b>{car}</b>未通过审核，原因：<font color='red'>"
        "车辆照片不清晰</font>。请修改后重新提交。</p>",
    ],
    "系统公告": [
        "<p>平台将于{day}凌晨2:00至4:00进行系统升级，期间发布车源、刷新等功能暂停使用，"
        "给您带来不便敬请谅解。</p>",
        "<div>新版商家助手已上线，<a href='tesmarin://x/update'>立即更新</a>体验更快的车源管理。"
        "</div>",
    ],
    "活动通知": [
        "<p>年终冲量活动开始啦！{day}前每发布一辆车源即送<b>5</b>积分，积分可兑换置顶服务。</p>",
    ],
    "账户通知": [
        "<p>您的账户于{day}在新设备上登录，如非本人操作，请及时修改密码。</p>",
        "<p>您的店铺积分已到账<b>20</b>分，当前可用积分请在「店铺积分」中查看。</p>",
    ],
    "服务通知": [
        "<p>您的车源<b>{car}</b>将于7天后下架，如车辆仍在售，请及时刷新。</p>",
    ],
}
# The long notice, for a detail that needs scrolling.
RULES = ("<h3>平台车源发布规范（修订）</h3>" + "".join(
    f"<p>第{n}条：{text}</p>" for n, text in enumerate([
        "车源信息须真实有效，车况、里程、价格与实车一致，不得发布虚假车源。",
        "车源照片须为实车拍摄，至少包含车辆左前45度、正侧、车内中控及里程表照片，不得使用网络图片。",
        "同一辆车只能发布一次，重复发布的车源将被删除，情节严重者暂停发布权限。",
        "车辆售出后须在24小时内标记为已售，未及时处理的车源将计入店铺健康指数。",
        "价格须为车辆实际售价，不得以低价吸引客户后加价，一经核实将下架该车源并扣除积分。",
        "车源描述不得包含联系方式、网址及与车辆无关的广告内容。",
        "平台有权对违反本规范的车源进行下架处理，并视情节对店铺采取限制措施。",
        "本规范自发布之日起施行，解释权归平台所有，如有疑问请联系您的专属顾问。",
    ], start=1)))


def notice(rng, index, cars):
    category = rng.choice(sorted(TEMPLATES))
    day = f"12月{rng.randint(10, 28)}日"
    car = rng.choice(cars)["carname"] if cars else "大众 朗逸 2019款"
    body = rng.choice(TEMPLATES[category]).format(car=car, day=day)
    if index == 5:
        category, body = "系统公告", RULES
    unread = index in UNREAD
    # Newest first: this morning's, then an afternoon's and a morning's a day, going back.
    days_back, hour = (index + 1) // 2, 9 if index % 2 == 0 else 17
    return {"id": 90030 - index, "categoryname": category, "sysmessages": body,
            "state": 0 if unread else 1, "isread": 0 if unread else 1,
            "sentdate": f"$now-{days_back}d@{hour:02d}:{(index * 17) % 60:02d}",
            "dealerid": DEMO_DEALER}


def generate(rng, drawn):
    cars = drawn.get("cars", [])
    return {"sysnotices": [notice(rng, index, cars) for index in range(NOTICE_COUNT)]}


def routes():
    push_paths = ("/wdx/v1/Push/regPush.ashx", "/wdx/v1/push/setpushtime.ashx")
    return {
        "accounts": {"qvdemo": {"records": {"sysnotices": "data/services-sysnotices.json"}}},
        "routes": [
            {"path": "/wdx/v14/Notice/GetSystemNotice.ashx",
             "query": {"records": "sysnotices",
                       "answer": {"shape": "page", "list": "notices", "index": "pageindex",
                                  "size": "pagesize", "defaultSize": 24,
                                  "counts": {"noticecount": {}}}}},
            {"path": "/wdx/v14/Notice/SetNoticeReadSate.ashx",
             "change": {"records": "sysnotices", "key": "id", "param": "msgid",
                        "set": {"state": 1, "isread": 1}}},
            *({"path": path, "variant": "push-refused", "answer": PUSH_REFUSAL}
              for path in push_paths),
            {"path": "/download/appspeed/1.jpg", "signed": False, "file": SPEED_TEST},
        ],
    }


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def speed_test_jpeg(size):
    """A baseline JPEG of one grey 8 × 8 block, filled up to `size` bytes with comment segments:
    a real picture for any decoder, whose bytes are what the speed test counts."""
    head = b"\xff\xd8" + segment(0xDB, b"\x00" + bytes([1] * 64))
    head += segment(0xC0, struct.pack(">BHHB", 8, 8, 8, 1) + b"\x01\x11\x00")
    # One code of length 1 in each table: DC difference 0 and the end of block.
    one_code = bytes([1] + [0] * 15) + b"\x00"
    head += segment(0xC4, b"\x00" + one_code) + segment(0xC4, b"\x10" + one_code)
    tail = segment(0xDA, b"\x01\x01\x00\x00\x3f\x00") + b"\x3f\xff\xd9"
    filler = size - len(head) - len(tail)
    comments = b""
    while filler > 4:
        chunk = min(filler - 4, 65533)
        comments += segment(0xFE, bytes(ord("0") + i % 10 for i in range(chunk)))
        filler -= chunk + 4
    return head + comments + tail


def main():
    (SANDBOX / "routes").mkdir(exist_ok=True)
    (SANDBOX / "routes" / "services.json").write_text(
        json.dumps(routes(), ensure_ascii=False, separators=(",", ":")) + "\n", encoding="utf-8")
    (SANDBOX / SPEED_TEST).parent.mkdir(exist_ok=True)
    (SANDBOX / SPEED_TEST).write_bytes(speed_test_jpeg(SPEED_TEST_BYTES))


if __name__ == "__main__":
    main()
