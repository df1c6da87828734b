#!/usr/bin/env python3
"""Writes the configuration the application ships under resources/config/.

  filter.json            the market filter definition (groups, sort orders, custom ranges, version)
  filter_attention.json  the subscription filter definition, same structure
  FilterValues.plist     the named value lists the forms, lists and registration read
  hotBrands.json         the hot brands used until the server sent its own

Item types of the definitions: 0 location and brand pickers, 1 single choice, 2 multiple choice,
3 switch, 4 multiple choice keyed by the option, 5 single choice keyed by the option, 6 the custom
range option (it opens the range picker). A range with a custom entry has the presets as its first
section and the custom entry (keyed by its range in "config") as its last. Nothing is selected
initially: a section without a choice reads "不限".

The market definition has two groups, as the filter screen shows them: the conditions (location,
brand, price, mileage, car age, then the others) and the switches. Subscriptions take the first.

Run from anywhere: python3 scripts/make_config_resources.py
"""
import json
import pathlib
import plistlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
TARGET = ROOT / "resources" / "config"

FILTER_VERSION = "4"


def option(title, value=None, key=None, item_type=None):
    item = {"title": title, "selected": 0}
    if value is not None:
        item["value"] = value
    if key is not None:
        item["key"] = key
    if item_type is not None:
        item["type"] = str(item_type)
    return item


def section(title, options):
    return {"title": title, "selected": 0, "items": options}


def item(title, key, item_type, sections):
    return {"title": title, "key": key, "type": str(item_type), "selected": 0, "items": sections}


def presets(title, pairs):
    return section(title, [option("不限")] + [option(t, v) for t, v in pairs])


def ranged(title, key, custom_key, pairs):
    """A single choice of presets with a custom range after them."""
    return item(title, key, 1, [
        presets(title, pairs),
        section("自定义", [option("自定义", key=custom_key, item_type=6)]),
    ])


PRICES = [("3万以下", "0-3"), ("3-5万", "3-5"), ("5-8万", "5-8"), ("8-10万", "8-10"),
          ("10-15万", "10-15"), ("15-20万", "15-20"), ("20-30万", "20-30"), ("30-50万", "30-50"),
          ("50万以上", "50-65535")]
MILEAGES = [("1万公里以内", "0-1"), ("3万公里以内", "0-3"), ("5万公里以内", "0-5"),
            ("8万公里以内", "0-8"), ("10万公里以内", "0-10"), ("10万公里以上", "10-0")]
AGES = [("1年以内", "0-1"), ("3年以内", "0-3"), ("5年以内", "0-5"), ("8年以内", "0-8"),
        ("10年以内", "0-10"), ("10年以上", "10-0")]
LEVELS = [("微型车", "1"), ("小型车", "2"), ("紧凑型车", "3"), ("中型车", "4"), ("中大型车", "5"),
          ("豪华车", "6"), ("MPV", "7"), ("SUV", "8"), ("跑车", "9"), ("皮卡", "11")]
GEARBOXES = [("手动", "1"), ("自动", "2")]
# The last option stands for every count above seven: one option whose value holds commas.
SEAT_COUNTS = [("2座", "2"), ("4座", "4"), ("5座", "5"), ("6座", "6"), ("7座", "7"),
               ("7座以上", "8,9,10,11,20")]
COLORS = [("黑色", "1", "0,0,0"), ("白色", "2", "255,255,255"), ("银灰色", "3", "192,192,192"),
          ("深灰色", "4", "96,96,96"), ("红色", "5", "220,40,40"), ("蓝色", "6", "40,90,200"),
          ("绿色", "7", "40,160,80"), ("黄色", "8", "240,200,40"), ("香槟色", "9", "230,210,170"),
          ("紫色", "10", "130,60,160"), ("橙色", "11", "245,130,30"), ("棕色", "12", "130,80,40"),
          ("其他", "13", "")]
DISPLACEMENTS = [("1.0L以下", "0-1"), ("1.0-1.6L", "1-1.6"), ("1.6-2.0L", "1.6-2"),
                 ("2.0-3.0L", "2-3"), ("3.0L以上", "3-0")]
COUNTRIES = [("中国", "1"), ("德国", "2"), ("日本", "3"), ("美国", "4"), ("韩国", "5"), ("法国", "6")]
SOURCES = [("个人", "1"), ("商家", "2"), ("品牌认证", "3")]


def range_config(values, titles, unit):
    return {"startRangeValue": values[:-1], "startRangeTitle": titles[:-1],
            "endRangeValue": values[1:], "endRangeTitle": titles[1:], "unit": unit}


CONFIG = {
    "CustomPrices": range_config(["0", "3", "5", "8", "10", "15", "20", "30", "50", "65535"],
                                 ["0", "3", "5", "8", "10", "15", "20", "30", "50", "不限"], "万"),
    "CustomMileages": range_config(["0", "1", "3", "5", "8", "10", "15", "20"],
                                   ["0", "1", "3", "5", "8", "10", "15", "20"], "万公里"),
    "CustomRegisteageregions": range_config(["0", "1", "2", "3", "5", "8", "10", "15"],
                                            ["0", "1", "2", "3", "5", "8", "10", "15"], "年"),
    "color": {name: rgb for name, _, rgb in COLORS if rgb},
}


def conditions():
    return {"title": "筛选条件", "key": "", "type": "0", "selected": 0, "items": [
        item("地区", "location", 0, [option("全国", key="location")]),
        item("品牌", "brand", 0, [option("不限", key="brand")]),
        ranged("价格", "priceregion", "CustomPrices", PRICES),
        ranged("里程", "mileageregion", "CustomMileages", MILEAGES),
        ranged("车龄", "registeageregion", "CustomRegisteageregions", AGES),
        item("级别", "levelid", 2, [presets("级别", LEVELS)]),
        item("变速箱", "gearboxid", 1, [presets("变速箱", GEARBOXES)]),
        item("座位数", "setcount", 2, [presets("座位数", SEAT_COUNTS)]),
        item("颜色", "color", 2, [presets("颜色", [(n, v) for n, v, _ in COLORS])]),
        item("排量", "displacement", 1, [presets("排量", DISPLACEMENTS)]),
        item("国别", "countryid", 2, [presets("国别", COUNTRIES)]),
        item("车源类型", "sourceid", 1, [presets("车源类型", SOURCES)]),
        # Each option is a parameter of its own, switched on by choosing it.
        item("服务", "service", 4, [section("服务", [
            option("不限"), option("原厂质保", "1", "haswarranty"),
            option("延长质保", "1", "extrepair"), option("准新车", "1", "isnewcar")])]),
        item("动力", "power", 5, [section("动力", [
            option("不限"), option("汽油", "1", "powertrain"), option("混合动力", "2", "powertrain"),
            option("纯电动", "3", "powertrain")])]),
    ]}


def switches():
    # A switch sends its value when on; off, the list's defaults apply ("dealertype" 9, "ispic" 1).
    return {"title": "其他", "key": "", "type": "3", "selected": 0, "items": [
        {"title": "含已售车源", "key": "dealertype", "value": "0", "type": "3", "selected": 0},
        {"title": "含无图车源", "key": "ispic", "value": "0", "type": "3", "selected": 0},
    ]}


ORDER = {"title": "排序", "key": "orderby", "type": "1", "selected": 0, "items": [
    option("默认排序", "0"), option("最新发布", "1"), option("价格最低", "2"),
    option("价格最高", "3"), option("里程最少", "4"), option("车龄最短", "5")]}


def market_filter():
    return {"version": FILTER_VERSION, "config": CONFIG,
            "filter": [conditions(), switches()], "order": ORDER}


def attention_filter():
    # Subscriptions keep the conditions, without the switches.
    return {"version": FILTER_VERSION, "config": CONFIG, "filter": [conditions()], "order": ORDER}


def named(pairs):
    return [{"Name": name, "Value": value} for name, value in pairs]


FILTER_VALUES = {
    # Display texts indexed by a value.
    "Prices": ["不限"] + [t for t, _ in PRICES],
    "Mileages": ["不限"] + [t for t, _ in MILEAGES],
    "Registeageregions": ["不限"] + [t for t, _ in AGES],
    "Sources": ["不限"] + [t for t, _ in SOURCES],
    "Gearbox": ["不限"] + [t for t, _ in GEARBOXES],
    "state": ["全部", "在售", "审核中", "未通过", "已下架", "已售", "已过期", "草稿", "已删除", "在售"],
    # Colour and use ids are 1-based positions; the catch-all colour comes last.
    "CarColors": [n for n, _, _ in COLORS],
    "CarColorsEx": {v: n for n, v, _ in COLORS},
    "FilterColorsEx": {n: rgb for n, _, rgb in COLORS if rgb},
    "CarPurposes": ["家用", "商用", "营运", "租赁", "公务"],
    "Order": named([(o["title"], o["value"]) for o in ORDER["items"]]),
    "Levels": named(LEVELS),
    "FilterLevels": named(LEVELS),
    "FilterColors": named([(n, v) for n, v, _ in COLORS]),
    "County": named(COUNTRIES),
    "Property": named([("非营运", "1"), ("营运", "2"), ("营转非", "3")]),
    "Displacement": named(DISPLACEMENTS),
    "FilterDrive": named([("前驱", "1"), ("后驱", "2"), ("四驱", "3")]),
    "Source": named(SOURCES),
    "Structure": named([("两厢", "1"), ("三厢", "2"), ("掀背", "3"), ("旅行版", "4"), ("硬顶敞篷", "5")]),
    # Company types of the dealer registration; the values are the server's numbers.
    "CompanyType": [{"Name": "4S店", "Value": 2}, {"Name": "经销商", "Value": 3},
                    {"Name": "个人经纪", "Value": 4}, {"Name": "中介公司", "Value": 5}],
}

HOT_BRANDS = [{"brandid": b, "brandname": n, "logo": f"logo/{b}.png"}
              for b, n in [(1, "大众"), (3, "丰田"), (14, "本田"), (15, "宝马"), (33, "奥迪"),
                           (8, "福特"), (12, "现代"), (17, "雪佛兰")]]


def write_json(name, value):
    path = TARGET / name
    path.write_text(json.dumps(value, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(f"wrote {path.relative_to(ROOT)}")


def main():
    TARGET.mkdir(parents=True, exist_ok=True)
    write_json("filter.json", market_filter())
    write_json("filter_attention.json", attention_filter())
    write_json("hotBrands.json", HOT_BRANDS)
    path = TARGET / "FilterValues.plist"
    path.write_bytes(plistlib.dumps(FILTER_VALUES, fmt=plistlib.FMT_XML, sort_keys=False))
    print(f"wrote {path.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
