#!/usr/bin/env python3
"""Writes the sandbox server's business data (resources/sandbox/data/, resources/sandbox/photos/).

The simulator's demo dealer gets a stock of about 60 own cars in six states (on sale with their
expiry counted from the server's today, in review, rejected with the reviewer's reason, sold,
run out and taken down), its salespeople, and a market of
several hundred listings of other dealers and private sellers across many cities, half of them
in the five biggest, of the model years the catalogue's specs were sold in. Cars come from the
shipped car catalogue
(resources/Cars.sqlite), places from the shipped regions (resources/ChinaCountry.sqlite). The
photos the listings point to are drawn here: a few bodies, each from the front, the side and the
back, in several colours, with a number plate.

Everything is drawn from one seeded random generator, so a run writes the same files again; the
files are committed like the other generated resources. Standard library only.

Then each subsystem's own data: scripts/sandbox/<subsystem>.py, in the order of SUBSYSTEMS, each
with a generator of its own seeded from the run's seed and its name, writes
data/<subsystem>-<part>.json; it reads what was drawn before it (the stock, the salespeople, the
market, the data of the subsystems before it), so that records agree across subsystems, and a
module added or changed leaves every other file as it was.

    scripts/make_sandbox_data.py [--today YYYY-MM-DD] [--seed N] [--skip-photos] [--data DIR]

Fields whose names begin with "_" are for the server's queries only (hot areas, car age, whether
there are photos, sort rank); the server leaves them out of its answers.
"""
import argparse
import datetime
import importlib
import json
import math
import os
import pathlib
import random
import re
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_shell_images import Picture, letters  # noqa: E402
from draw_uikit_images import circle, polygon, rect  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "resources"
SANDBOX = RESOURCES / "sandbox"
# Addresses in answers begin with the server's own address, known only once it listens.
PHOTO_URL = "{server}/sandbox/photos/"
LICENCE_PHOTO = "driving-licence.png"
DEALER_LOGO = "dealer-logo.png"  # the demo dealer's shop logo

DEMO_DEALER = {"dealerid": 66001, "name": "海淀诚信二手车", "pid": 110000, "cid": 110100}
# How many of the demo dealer's cars are drawn in each listing state, and how many of them the
# stock keeps: every car is drawn, so that the market drawn after the stock stays as it was.
DEMO_STOCK = {1: 23, 3: 3, 4: 4, 2: 64, 5: 6}
DEMO_STOCK_KEPT = {1: 23, 3: 3, 4: 4, 2: 24, 5: 6}
# The salespeople the dealer's cars name, first to last; a fourth keeps its drawn name.
DEMO_SALESPEOPLE = ("王建国", "李明", "张伟")
MARKET_SIZE = 640
# The subsystems whose modules in scripts/sandbox/ draw their own data, in this order.
SUBSYSTEMS = ("buying", "leads", "shop", "distribution", "services")

# ---------------------------------------------------------------------------------------------
# The catalogue, read from the shipped database, with what the catalogue does not say.

COUNTRY_OF_BRAND = {  # countryid of the filter: 1 中国 2 德国 3 日本 4 美国 5 韩国 6 法国
    "大众": 2, "丰田": 3, "三菱": 3, "福特": 4, "铃木": 3, "英菲尼迪": 3, "现代": 5, "标致": 6,
    "本田": 3, "宝马": 2, "林肯": 4, "雪佛兰": 4, "捷豹": 7, "雪铁龙": 6, "特斯拉": 4, "蔚来": 1,
    "领克": 1, "吉利汽车": 1, "奇瑞": 1, "哈弗": 1, "宝骏": 1, "东风风神": 1, "奥迪": 2,
    "沃尔沃": 8, "奔驰": 2, "别克": 4, "北京": 1, "马自达": 3, "凯迪拉克": 4, "起亚": 5,
    "斯柯达": 9, "日产": 3, "路虎": 7, "雷克萨斯": 3, "比亚迪": 1, "长安": 1, "长城": 1,
    "荣威": 1, "传祺": 1, "五菱汽车": 1, "名爵": 1, "红旗": 1, "保时捷": 2, "Jeep": 4,
}
# New-car price in 10,000 yuan of a series' middle trim; a spec lies within 15 % of it. Used prices
# are these depreciated by age and mileage as the sandbox server's reference price route does.
SERIES_PRICE = {
    "自由光": 22, "欧蓝德": 20, "劲炫ASX": 13, "帕杰罗": 35, "东风风神AX7": 13, "奕炫": 10,
    "卡罗拉": 13, "RAV4荣放": 22, "凯美瑞": 22, "汉兰达": 30, "Cayenne": 90, "英朗": 12,
    "昂科威": 24, "北京X7": 13, "BJ40": 18, "BJ80": 40, "哈弗H9": 25, "哈弗F7": 13, "捷达": 9,
    "速腾": 15, "朗逸": 12, "途锐": 75, "迈腾": 22, "帕萨特": 22, "高尔夫": 15, "途观": 25,
    "奔驰C级": 35, "奔驰E级": 55, "奥迪A6L": 45, "奥迪A4L": 35, "奥迪Q5": 42, "奥迪A4": 32,
    "R8": 220, "宝马3系": 35, "宝马5系": 50, "宝骏510": 7, "宝骏730": 8, "捷豹XFL": 45,
    "捷豹F-PACE": 50, "轩逸": 12, "天籁": 20, "雅阁": 20, "思域": 13, "CR-V": 22, "林肯MKZ": 30,
    "冒险家": 28, "标致408": 13, "秦": 18, "唐": 28, "Model 3": 30, "Model S": 85,
    "Model X": 100, "伊兰特": 11, "ix35": 17, "福克斯": 12, "蒙迪欧": 20, "英菲尼迪Q50L": 30,
    "英菲尼迪QX50": 38, "英菲尼迪QX60": 45, "荣威RX5": 14, "蔚来ES8": 45, "蔚来ES6": 38,
    "维特拉": 13, "雨燕": 7, "哈弗H6": 12, "CS75": 11, "领克01": 17, "领克03": 14,
}
# The filter's price bands (10,000 yuan, lower bound inclusive); the market fills each of them.
PRICE_BANDS = ((0, 3), (3, 5), (5, 8), (8, 10), (10, 15), (15, 20), (20, 30), (30, 50), (50, 1e9))
LEVEL_OF_SERIES = {  # levelid of the filter: 2 small, 3 compact, 4 medium, 5 large, 6 luxury,
    # 7 MPV, 8 SUV, 9 sports; series not named here are compact cars.
    8: ["RAV4荣放", "奥迪Q5", "途锐", "途观", "哈弗H6", "哈弗H2", "唐", "宋", "CS75", "汉兰达", "锐界",
        "撼路者", "ix35", "标致3008", "CR-V", "宝马X5", "宝马X1", "博越", "瑞虎8", "沃尔沃XC60",
        "沃尔沃XC90", "奔驰GLC", "昂科威", "凯迪拉克XT5", "智跑", "奇骏", "揽胜", "发现神行",
        "荣威RX5", "传祺GS4", "Cayenne", "Macan", "自由光", "牧马人", "欧蓝德", "劲炫ASX", "帕杰罗",
        "维特拉", "英菲尼迪QX50", "英菲尼迪QX60", "冒险家", "捷豹F-PACE", "Model X", "蔚来ES8",
        "蔚来ES6", "领克01", "哈弗H9", "哈弗F7", "东风风神AX7", "北京X7", "BJ40", "BJ80", "宝骏510"],
    7: ["宏光", "宝骏730"],
    2: ["飞度", "雨燕"],
    4: ["雅阁", "凯美瑞", "迈腾", "帕萨特", "天籁", "蒙迪欧", "君威", "迈锐宝", "宝马3系", "奔驰C级",
        "奥迪A4L", "奥迪A4", "雪铁龙C5", "马自达6 阿特兹", "速派", "雷克萨斯ES", "林肯MKZ",
        "英菲尼迪Q50L", "Model 3", "名爵6", "红旗H5"],
    5: ["奥迪A6L", "宝马5系", "奔驰E级", "捷豹XFL"],
    6: ["奔驰S级", "Model S"],
    9: ["R8"],
}
BODY_OF_LEVEL = {8: "suv", 7: "mpv", 2: "hatch"}  # every other level: a saloon


def level_of(series_name):
    for level, names in LEVEL_OF_SERIES.items():
        if series_name in names:
            return level
    return 3


def displacement_of(spec_name, level):
    found = re.search(r"(\d\.\d)\s?[LT]", spec_name)
    if found:
        return found.group(1)
    return {2: "1.5", 3: "1.6", 4: "2.0", 5: "2.0", 6: "3.0", 7: "1.5", 8: "2.0", 9: "5.2"}[level]


def read_catalogue():
    db = sqlite3.connect(RESOURCES / "Cars.sqlite")
    specs = []
    query = """SELECT s.SpecId, s.Name, s.Year, r.SeriesId, r.Name, b.BrandId, b.Name
               FROM CarSpec s JOIN CarSeries r ON s.FatherId = r.SeriesId
               JOIN CarBrand b ON r.FatherId = b.BrandId ORDER BY s.SpecId"""
    for spec_id, spec, year, series_id, series, brand_id, brand in db.execute(query):
        level = level_of(series)
        electric = brand in ("特斯拉", "蔚来")
        hybrid = any(word in spec for word in ("双擎", "混动", "DM"))
        specs.append({
            "specid": spec_id, "spec": spec, "year": year, "seriesid": series_id,
            "series": series, "brandid": brand_id, "brand": brand, "levelid": level,
            "body": BODY_OF_LEVEL.get(level, "saloon"),
            "gearboxid": 1 if "手动" in spec else 2,
            "gearbox": "手动" if "手动" in spec else "自动",
            "displacement": "0" if electric else displacement_of(spec, level),
            "powertrain": 3 if electric else (2 if hybrid else 1),
            "countryid": COUNTRY_OF_BRAND.get(brand, 1),
            "newprice": round(SERIES_PRICE[series] * (0.85 + (spec_id % 7) * 0.05), 2),
        })
    db.close()
    return specs


def read_depreciation():
    """How the sandbox server depreciates a new-car price, from its reference price route."""
    routes = json.loads((SANDBOX / "routes.json").read_text(encoding="utf-8"))["routes"]
    route = next(r for r in routes if r.get("handler") == "referencePrice")
    return route["arguments"]["depreciation"]


def retained(depreciation, age, mileage):
    """The share of the new-car price a car keeps at `age` years and `mileage` (10,000 km)."""
    first = depreciation["firstYear"]
    kept = 1 - (1 - first) * age if age < 1 else first * depreciation["yearly"] ** (age - 1)
    worn_out = min(depreciation["mileageCap"], mileage * depreciation["perTenThousandKm"])
    return kept * (1 - worn_out)


def read_cities():
    """Cities with listings: the capitals and every city of a hot area, each with its hot areas."""
    db = sqlite3.connect(RESOURCES / "ChinaCountry.sqlite")
    provinces = {pid: name for pid, name in db.execute("SELECT ProvinceId, ProvinceName FROM Province")}
    hot_members = {}
    for hot_id, item_id, hot_type in db.execute("SELECT HotId, HotItemId, HotType FROM HotArea"):
        if item_id:
            hot_members.setdefault(item_id, set()).add(hot_id)
    cities = []
    for cid, name, pid in db.execute("SELECT CityId, CityName, ProvinceId FROM City WHERE CityId > 0"):
        if cid % 10000 != 100 and cid not in hot_members:
            continue
        areas = sorted(hot_members.get(cid, set()) | hot_members.get(pid, set()))
        cities.append({"cid": cid, "cname": name, "pid": pid, "pname": provinces[pid],
                       "areaids": areas})
    db.close()
    return cities


# ---------------------------------------------------------------------------------------------
# People, places and words.

SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈"
GIVEN = ["建国", "伟", "芳", "娜", "敏", "静", "磊", "洋", "勇", "艳", "杰", "涛", "明", "超", "秀英",
         "军", "平", "刚", "桂英", "强", "晓东", "海燕", "志强", "丽", "鹏", "宇", "浩然", "思远"]
SHOP_WORDS = ["诚信", "顺达", "名车汇", "车之家", "优选", "鑫源", "恒通", "金牌", "好车", "腾飞", "宏达",
              "精品", "通达", "安信", "车友"]
SHOP_KINDS = ["二手车", "车行", "汽车贸易", "名车", "二手车市场"]
COMMENTS = [
    "一手车，无事故无泡水，按时4S店保养，手续齐全，可按揭。",
    "原版原漆，内饰干净整洁，车况精品，欢迎到店看车试驾。",
    "个人一手，女士代步，里程真实，保养记录可查。",
    "公司直营车源，支持第三方检测，提供一年或两万公里质保。",
    "车况极佳，全车无钣金，轮胎八成新，随时可以过户。",
    "高配车型，带全景天窗和倒车影像，油耗低，省心好开。",
    "本店承诺：非事故、非火烧、非泡水，假一赔十。",
    "新车到店，价格可谈，置换旧车可补贴，诚心要的来。",
]
COLOURS = {1: "黑色", 2: "白色", 3: "银灰色", 4: "深灰色", 5: "红色", 6: "蓝色"}
PAINT = {1: (30, 32, 36), 2: (236, 238, 240), 3: (178, 182, 188), 4: (88, 92, 100),
         5: (196, 36, 40), 6: (36, 84, 170)}
# Each body is drawn in three colours; a car of that body takes one of them.
COLOURS_OF_BODY = {"saloon": (1, 2, 5), "suv": (3, 4, 2), "hatch": (6, 5, 2), "mpv": (2, 3, 1)}
ANGLES = ("front", "side", "rear")
REJECT_REASONS = [
    "车辆照片不清晰，请上传实车照片后重新提交",
    "售价明显低于市场行情，请核实后修改",
    "行驶证照片与车辆信息不符",
    "车况描述中含有联系方式，请删除后重新提交",
]


def person(rng):
    return rng.choice(SURNAMES) + rng.choice(GIVEN)


def mobile(rng):
    return "1" + rng.choice("3578") + "".join(rng.choice("0123456789") for _ in range(9))


def stamp(moment):
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def photo_names(body, colour):
    return [f"{body}-{colour}-{angle}" for angle in ANGLES]


def photo_urls(names, thumbs):
    folder = PHOTO_URL + ("thumb/" if thumbs else "")
    return ",".join(folder + name + ".png" for name in names)


# ---------------------------------------------------------------------------------------------
# A car, shared by the dealer's stock and the market.

def used_car(rng, specs, today, depreciation):
    spec = rng.choice(specs)
    reg_year = min(today.year, spec["year"] + rng.choice((0, 0, 1, 1, 2, 3)))
    registered = datetime.date(reg_year, rng.randint(1, 12), 1)
    if registered > today:
        registered = datetime.date(today.year, 1, 1)
    return (spec, registered) + worn(rng, spec, registered, today, depreciation)


def worn(rng, spec, registered, today, depreciation):
    """Age in years, mileage and price (both in units of 10,000) and colour of a registered car:
    the spec's new-car price depreciated, give or take what a seller asks above or below it."""
    age = max(0.1, (today - registered).days / 365.25)
    mileage = round(max(0.05, age * rng.uniform(0.6, 2.2)), 2)
    value = spec["newprice"] * retained(depreciation, age, mileage) * rng.uniform(0.92, 1.08)
    colour = rng.choice(COLOURS_OF_BODY[spec["body"]])
    return age, mileage, round(max(0.8, value), 2), colour


def stock(rng, specs, cities, today, depreciation):
    """The demo dealer's own cars and salespeople."""
    beijing = next(c for c in cities if c["cid"] == DEMO_DEALER["cid"])
    salespeople = [{"salesid": 5001 + n, "salesname": person(rng), "salesphone": mobile(rng),
                    "salesqq": str(rng.randint(10000000, 999999999)), "salestype": 1}
                   for n in range(4)]
    for seller, name in zip(salespeople, DEMO_SALESPEOPLE):
        seller["salesname"] = name
    cars = []
    carid = 3100000
    for state, count in DEMO_STOCK.items():
        for n in range(count):
            carid += rng.randint(3, 40)
            spec, registered, age, mileage, price, colour = used_car(rng, specs, today,
                                                                     depreciation)
            days = rng.randint(1, 58)
            published = today - datetime.timedelta(days=days, hours=rng.randint(0, 9))
            seller = rng.choice(salespeople)
            names = photo_names(spec["body"], colour)
            car = {
                "carid": carid, "state": state, "brandid": spec["brandid"], "brandname": spec["brand"],
                "seriesid": spec["seriesid"], "seriesname": spec["series"],
                "productid": spec["specid"], "productname": spec["spec"],
                "carname": f"{spec['series']} {spec['spec']}", "levelid": spec["levelid"],
                "displacement": spec["displacement"], "gearbox": spec["gearbox"],
                "vincode": "LFV" + "".join(rng.choice("ABCDEFGHJKLMNPRSTUVWXYZ0123456789")
                                           for _ in range(14)),
                "firstregtime": registered.strftime("%Y-%m"),
                "verifytime": f"{today.year + 1}-{registered.month:02d}",
                "insurancedate": f"{today.year + 1}-{rng.randint(1, 12):02d}",
                "veticaltaxtime": str(today.year), "drivemileage": mileage,
                "transfercount": rng.choice((0, 0, 1, 2)), "purposeid": 1, "colorid": colour,
                "provinceid": beijing["pid"], "cityid": beijing["cid"],
                "drivingpermit": 1, "registration": 1, "invoice": 1,
                "bookprice": price, "saledealerprice": round(price * 0.96, 2), "issaledealer": 1,
                "isincludetransferfee": rng.choice((0, 1)), "isfixprice": 0,
                "extendedrepair": rng.choice((0, 1)), "qualityassdate": 12, "qualityassmile": 2,
                "isTextReport": 0, "certificatetype": 0, "haswarranty": rng.choice((0, 1)),
                "isnewcar": 1 if age < 1 else 0, "views": rng.randint(0, 900),
                "sharetimes": rng.randint(0, 30), "fromtype": 0, "carsourceid": 2, "creditid": 0,
                "isbailcar": 0, "bailmoney": 0, "isrecommend": "0",
                "imgurls": photo_urls(names, False), "thumbimgurls": photo_urls(names, True),
                "usercomment": rng.choice(COMMENTS),
                "salesperson": {k: seller[k] for k in ("salesid", "salesname", "salesphone", "salesqq")},
                "publishdate": stamp(published),
            }
            if state == 1:
                # A few run out within ten days: the card warns of those. Days count from the
                # server's today ("$now+Nd"), so they are still to come whenever it runs.
                left = rng.choice((3, 8, 15, 30, 45, 52)) if n % 4 else rng.randint(1, 9)
                car["validdate"] = f"$now+{left}d"
                car["isrecommend"] = "10" if n % 7 == 0 else "0"
            elif state == 2:
                # Sold by today; its listing ended with the sale.
                car["sellprice"] = round(price * rng.uniform(0.95, 1.0), 2)
                car["selldate"] = stamp(published + datetime.timedelta(days=rng.randint(0, days - 1)))
                car["validdate"] = car["selldate"]
            elif state in (3, 4):
                # Listed for 60 days from its publication once it passes review.
                car["validdate"] = f"$now+{60 - days}d"
                if state == 4:
                    car["errortext"] = REJECT_REASONS[n % len(REJECT_REASONS)]
            elif state == 5:
                car["soldout"] = n % 2  # 0 the listing ran out, 1 the dealer took it down
                if car["soldout"]:
                    car["validdate"] = f"$now-{rng.randint(0, days - 1)}d"
                else:
                    # A listing that ran out was published its 60 days before.
                    car["publishdate"] = stamp(published - datetime.timedelta(days=60))
                    car["validdate"] = f"$now-{days}d"
            if state in (3, 4):
                # Cars the dealer edits again carry what the edit form shows: the licence photo,
                # every other one an inspection report of two photos, and the warranty switch.
                car["driverlicenseimage"] = PHOTO_URL + LICENCE_PHOTO
                car["isExtendedrepair"] = car["extendedrepair"]
                if n % 2 == 0:
                    car.update({"isTextReport": 1, "certificatetype": 10,
                                "dctionimg": photo_urls(names[:2], False),
                                "dctionthumbimg": photo_urls(names[:2], True)})
            if n < DEMO_STOCK_KEPT[state]:
                cars.append(car)
    return cars, salespeople


# Half the market stands in these five cities, the dealer's own first among them.
BIG_CITIES = {110100: 3, 310100: 2, 440100: 2, 440300: 2, 510100: 2}
# Seats by level (7 and 8 among the MPVs, 7 in the SUVs whose model name says so) and body structure
# (1 hatchback, 2 saloon) as the filter's options name them; 0 where no option fits.
SEATS_OF_LEVEL = {7: (7, 7, 8), 9: (2, 4)}
STRUCTURE_OF_BODY = {"hatch": 1, "saloon": 2}


def listed_car(rng, specs, today, depreciation, band):
    """A listing's spec, model year, registration and wear: half show their spec's own model year,
    the others a later one of the series (never one before the spec was sold), registered that year
    or the next. With a price band, drawn again until the price falls into it."""
    for _ in range(400):
        spec = rng.choice(specs)
        year = spec["year"] if rng.random() < 0.5 else rng.randint(spec["year"], today.year)
        reg_year = min(today.year, year + rng.choice((0, 0, 0, 1)))
        registered = datetime.date(reg_year, rng.randint(1, 12), 1)
        if registered > today:
            registered = datetime.date(today.year, 1, 1)
        car = (spec, year, registered) + worn(rng, spec, registered, today, depreciation)
        if band is None or band[0] <= car[5] < band[1]:
            break
    return car


def share(rng, count, fraction):
    """The positions of a fixed share of `count` listings, so that the share holds exactly."""
    return set(rng.sample(range(count), round(count * fraction)))


# The buying tab's region rows search these provinces by area ids of their own.
REGION_AREAS = {"100000": (110000, 120000, 130000), "200000": (310000, 320000, 330000),
                "400000": (510000, 520000, 530000)}


def region_areas(pid):
    return [area for area, provinces in REGION_AREAS.items() if pid in provinces]


def market(rng, specs, cities, today, depreciation):
    """Listings of other sellers: half in the five big cities, the rest spread over the others."""
    others = [c for c in cities if c["cid"] not in BIG_CITIES]
    other_weights = [3 if c["areaids"] else 1 for c in others]
    big = [next(c for c in cities if c["cid"] == cid) for cid in BIG_CITIES]

    def place(half):
        if half:
            return rng.choices(big, list(BIG_CITIES.values()))[0]
        return rng.choices(others, other_weights)[0]

    # Every other dealer in a big city, so that dealers' cars split like private ones.
    dealers = []
    for n in range(48):
        city = place(n % 2 == 0)
        dealers.append({"dealerid": 67000 + n * 7, "city": city,
                        "name": city["cname"] + rng.choice(SHOP_WORDS) + rng.choice(SHOP_KINDS),
                        "people": [(person(rng), mobile(rng)) for _ in range(rng.randint(1, 3))]})
    privates, solds = share(rng, MARKET_SIZE, 0.15), share(rng, MARKET_SIZE, 0.10)
    without_photos = share(rng, MARKET_SIZE, 0.08)
    listings = []
    carid = 5200000
    band_turns = {cid: 0 for cid in BIG_CITIES}
    for n in range(MARKET_SIZE):
        carid += rng.randint(5, 60)
        private = n in privates
        if private:
            city = place(rng.random() < 0.5)
            dealer_id, shop, (contact, phone) = 0, "", (rng.choice(SURNAMES) + "先生", mobile(rng))
        else:
            dealer = rng.choice(dealers)
            city, dealer_id, shop = dealer["city"], dealer["dealerid"], dealer["name"]
            contact, phone = rng.choice(dealer["people"])
        # In a big city every other listing is drawn for the city's next price band, so that
        # each band finds cars there.
        band = None
        if city["cid"] in BIG_CITIES and n % 2 == 0:
            band = PRICE_BANDS[band_turns[city["cid"]] % len(PRICE_BANDS)]
            band_turns[city["cid"]] += 1
        spec, year, registered, age, mileage, price, colour = listed_car(rng, specs, today,
                                                                         depreciation, band)
        spec_name = re.sub(r"^\d{4}款", f"{year}款", spec["spec"])
        series = spec["series"] if rng.random() > 0.03 else ""
        sold = n in solds
        with_photos = n not in without_photos
        names = photo_names(spec["body"], colour)
        published = datetime.datetime.combine(today, datetime.time(20, 0)) - datetime.timedelta(
            minutes=int(rng.expovariate(1 / (60 * 24 * 12))))
        warranty = rng.random() < 0.3
        extended = rng.random() < 0.15
        # Dealers' cars only: certified by the site (55), of the brand's quality-car programme
        # (50, the filter's "品牌认证" source), under the deposit guarantee.
        origin = rng.random()
        fromtype = 0 if private else 55 if origin < 0.1 else 50 if origin < 0.16 else 0
        guaranteed = not private and rng.random() < 0.15
        seats = rng.choice(SEATS_OF_LEVEL.get(spec["levelid"], (5,)))
        if spec["levelid"] == 8 and "7座" in spec["spec"]:
            seats = 7
        listings.append({
            "carid": carid, "carname": f"{series or spec['brand']} {spec_name}",
            "SeriesName": series, "SpecName": spec_name,
            "Brandid": spec["brandid"], "BrandName": spec["brand"], "Seriesid": spec["seriesid"],
            "specid": spec["specid"], "cid": city["cid"], "cname": city["cname"],
            "pid": city["pid"], "pname": city["pname"],
            "pdate": published.strftime("%m-%d"), "publishdate": stamp(published),
            "price": f"{price:.2f}", "mileage": f"{mileage:.2f}",
            "registrationdate": str(registered.year),
            "image": PHOTO_URL + "thumb/" + names[0] + ".png" if with_photos else "",
            "imgurls": photo_urls(names, False) if with_photos else "",
            "sourceid": 1 if private else 3 if fromtype == 50 else 2,
            # Nearly new: at most two years old by the year, under 30,000 km.
            "isnewcar": 1 if today.year - registered.year <= 2 and mileage < 3 else 0,
            "invoice": int(extended), "extrepair": int(extended), "extendedrepair": int(extended),
            "haswarranty": int(warranty), "haswarrantydate": 12 if warranty else 0,
            "creditid": rng.randint(1, 9) if fromtype == 55 else 0,
            "state": 2 if sold else 1, "dealertype": 5 if sold else 1,
            "goodcarofpic": int(with_photos and rng.random() < 0.2), "isoutsite": 0,
            "isnew": int((today - published.date()).days < 2), "sharetimes": rng.randint(0, 60),
            "fromtype": fromtype, "bailmoney": 2000 if guaranteed else 0,
            "saledealerprice": "" if private else f"{price * 0.96:.2f}",
            "Environmental": "国VI" if registered.year >= 2019 else "国V",
            "countrytype": 2 if COUNTRY_OF_BRAND.get(spec["brand"], 1) == 1 else 1,
            "isbailcar": int(guaranteed), "offerid": 0, "tips": "",
            "levelid": spec["levelid"], "gearboxid": spec["gearboxid"], "color": colour,
            "colorname": COLOURS[colour], "displacement": spec["displacement"],
            "countryid": spec["countryid"], "powertrain": spec["powertrain"],
            "setcount": seats, "structure": STRUCTURE_OF_BODY.get(spec["body"], 0),
            "dealerid": dealer_id, "dealername": shop, "linkman": contact, "linkmobile": phone,
            "usercomment": rng.choice(COMMENTS),
            # Car age as the filter counts it: whole years since the year of registration.
            "_areaids": city["areaids"] + region_areas(city["pid"]),
            "_age": today.year - registered.year,
            "_haspic": int(with_photos),
            # The default order: certified and fresh listings first.
            "_rank": round((2 if fromtype == 55 else 0) + rng.random() - age * 0.05, 3),
        })
    return listings


# ---------------------------------------------------------------------------------------------
# Photos: a body seen from the front, the side or the back, on a street or a showroom floor.

WIDTH, HEIGHT = 160, 120  # points; photos at scale 3 (480 x 360), thumbnails at scale 1
WHITE = (255, 255, 255)
GLASS = (120, 150, 175)
TYRE = (28, 28, 30)
PLATE = (22, 70, 170)
# Height and width of the body in points and its roof as a share of the height.
SHAPES = {"saloon": (30, 96, 0.42), "suv": (40, 92, 0.48), "hatch": (30, 78, 0.5),
          "mpv": (44, 88, 0.56)}
SCENES = [((150, 190, 230), (215, 230, 245), (120, 124, 130)),  # street under a blue sky
          ((228, 230, 234), (248, 248, 250), (196, 198, 204)),  # showroom
          ((190, 160, 150), (240, 215, 190), (110, 104, 100))]  # evening


def shade(colour, amount):
    return tuple(max(0, min(255, int(c * amount))) for c in colour)


def plate(p, cx, y, number):
    box = (cx - 13, y, cx + 13, y + 7)
    p.paint(rect(*box, 1), box, WHITE)
    p.paint(rect(cx - 12.4, y + 0.6, cx + 12.4, y + 6.4, 0.8), box, PLATE)
    letters(p, number, cx - 10.5, y + 1.7, 0.52, WHITE)


def wheel(p, x, y, r):
    box = (x - r, y - r, x + r, y + r)
    p.paint(circle(x, y, r), box, TYRE)
    p.paint(circle(x, y, r * 0.5), box, (170, 172, 176))


def draw_photo(body, colour, angle, scene, scale):
    sky_top, sky_bottom, ground = SCENES[scene]
    p = Picture(WIDTH, HEIGHT, scale, WHITE)
    horizon = HEIGHT * 0.58
    p.band(0, horizon, sky_top, sky_bottom)
    p.band(horizon, HEIGHT, ground, shade(ground, 0.8))
    height, length, roof = SHAPES[body]
    paint = PAINT[colour]
    dark = shade(paint, 0.75)
    base = HEIGHT * 0.86
    number = ["QV123", "GO321", "V2O13"][(colour + len(body)) % 3]
    if angle == "side":
        x0, x1 = (WIDTH - length) / 2, (WIDTH + length) / 2
        top = base - height
        roof_top = top
        belt = top + height * roof
        box = (x0, top, x1, base)
        front_slope = {"saloon": 0.3, "suv": 0.18, "hatch": 0.25, "mpv": 0.12}[body]
        back = x0 + length * (0.04 if body in ("suv", "mpv", "hatch") else 0.2)
        p.paint(polygon([(back, belt), (back + length * 0.06, roof_top),
                         (x1 - length * front_slope - 6, roof_top), (x1 - length * front_slope, belt)]),
                box, dark)
        p.paint(polygon([(back + 3, belt - 1), (back + length * 0.06 + 2, roof_top + 3),
                         (x1 - length * front_slope - 7, roof_top + 3),
                         (x1 - length * front_slope - 3, belt - 1)]), box, GLASS)
        p.paint(rect(x0, belt, x1, base - height * 0.12, 4), box, paint)
        p.paint(rect(x1 - 5, belt + 3, x1 - 1, belt + 6, 1), box, (250, 235, 170))
        p.paint(rect(x0 + 1, belt + 3, x0 + 4, belt + 6, 1), box, (210, 40, 40))
        for wx in (x0 + length * 0.2, x1 - length * 0.2):
            wheel(p, wx, base - height * 0.14, height * 0.2)
    else:
        width = {"saloon": 70, "suv": 76, "hatch": 66, "mpv": 74}[body]
        cx = WIDTH / 2
        x0, x1 = cx - width / 2, cx + width / 2
        top = base - height - 4
        belt = top + height * roof
        box = (x0, top, x1, base)
        for wx in (x0 + 8, x1 - 8):
            p.paint(rect(wx - 5, base - 10, wx + 5, base, 2), box, TYRE)
        p.paint(polygon([(x0 + 6, belt), (x0 + 12, top), (x1 - 12, top), (x1 - 6, belt)]), box, dark)
        p.paint(polygon([(x0 + 9, belt - 1), (x0 + 14, top + 3), (x1 - 14, top + 3), (x1 - 9, belt - 1)]),
                box, GLASS)
        p.paint(rect(x0, belt, x1, base - 6, 5), box, paint)
        lamp = (250, 238, 180) if angle == "front" else (200, 30, 36)
        for lx in (x0 + 4, x1 - 16):
            p.paint(rect(lx, belt + 3, lx + 12, belt + 8, 2), box, lamp)
        if angle == "front":
            p.paint(rect(cx - 14, belt + 3, cx + 14, belt + 9, 2), box, shade(paint, 0.4))
        plate(p, cx, base - 16, number)
    return p


def draw_licence(scale):
    """A driving licence lying open: the cover's title band and the page's printed lines."""
    p = Picture(WIDTH, HEIGHT, scale, (232, 234, 238))
    card = (14, 12, WIDTH - 14, HEIGHT - 12)
    p.paint(rect(*card, 4), card, (214, 228, 212))
    p.paint(rect(card[0], card[1], card[2], card[1] + 18, 4), card, (60, 110, 80))
    letters(p, "QV", WIDTH / 2 - 6, card[1] + 5, 1.2, WHITE)
    for row in range(6):
        y = card[1] + 28 + row * 12
        p.fill(card[0] + 10, y, card[0] + 34, y + 4, (120, 130, 124))
        p.fill(card[0] + 40, y, card[2] - 12 - (row % 3) * 14, y + 4, (70, 76, 72))
    p.paint(circle(card[2] - 22, card[3] - 20, 11), card, (205, 60, 60), 3)
    return p


def draw_logo(scale):
    """The demo dealer's logo: its initials on a blue disc with a white ring."""
    size = 60
    p = Picture(size, size, scale, WHITE)
    box = (0, 0, size, size)
    for radius, colour in ((28, PLATE), (25, WHITE), (22, PLATE)):
        p.paint(circle(size / 2, size / 2, radius), box, colour)
    letters(p, "QV", size / 2 - 7, size / 2 - 3.5, 1.4, WHITE)
    return p


def draw_photos(out, rng):
    (out / "thumb").mkdir(parents=True, exist_ok=True)
    draw_logo(3).save(out / DEALER_LOGO)
    draw_licence(3).save(out / LICENCE_PHOTO)
    draw_licence(1).save(out / "thumb" / LICENCE_PHOTO)
    count = 0
    for body, colours in COLOURS_OF_BODY.items():
        for colour in colours:
            scene = rng.randrange(len(SCENES))
            for angle in ANGLES:
                name = f"{body}-{colour}-{angle}.png"
                draw_photo(body, colour, angle, scene, 3).save(out / name)
                draw_photo(body, colour, angle, scene, 1).save(out / "thumb" / name)
                count += 1
    print(f"drew {count} photos in {out.relative_to(ROOT)}")


def write_json(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    # One record a line: a change of the data reads as a change of the records it touches.
    lines = (json.dumps(record, ensure_ascii=False, separators=(",", ":")) for record in value)
    path.write_text("[\n" + ",\n".join(lines) + "\n]\n", encoding="utf-8")
    print(f"wrote {os.path.relpath(path, ROOT)}")


def write_subsystems(seed, drawn, folder):
    """Each subsystem's module, with its own generator, after what was drawn before it."""
    for name in SUBSYSTEMS:
        module = importlib.import_module(f"sandbox.{name}")
        parts = module.generate(random.Random(f"{seed}-{name}"), dict(drawn))
        for part, records in parts.items():
            write_json(folder / f"{name}-{part}.json", records)
        drawn[name] = parts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--today", default="2026-12-01", help="the day the data is as of")
    parser.add_argument("--seed", type=int, default=39)
    parser.add_argument("--skip-photos", action="store_true", help="write the records only")
    parser.add_argument("--data", type=pathlib.Path, default=SANDBOX / "data",
                        help="the folder of the records")
    args = parser.parse_args()
    today = datetime.date.fromisoformat(args.today)
    rng = random.Random(args.seed)
    specs, cities, depreciation = read_catalogue(), read_cities(), read_depreciation()
    cars, salespeople = stock(rng, specs, cities, today, depreciation)
    write_json(args.data / "demo-cars.json", cars)
    write_json(args.data / "demo-salespeople.json", salespeople)
    listings = market(rng, specs, cities, today, depreciation)
    write_json(args.data / "market.json", listings)
    write_json(args.data / "new-prices.json",
               [{"specid": spec["specid"], "seriesid": spec["seriesid"], "newprice": spec["newprice"]}
                for spec in specs])
    write_subsystems(args.seed, {"today": today, "specs": specs, "cities": cities, "cars": cars,
                                 "salespeople": salespeople, "market": listings}, args.data)
    if not args.skip_photos:
        draw_photos(SANDBOX / "photos", random.Random(args.seed))


if __name__ == "__main__":
    main()
