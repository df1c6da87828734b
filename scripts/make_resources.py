#!/usr/bin/env python3
"""Builds the shipped databases under resources/.

Every resources/sql/<Name>.sql becomes resources/<Name>.sqlite (made afresh), so the catalogue and the
favourites table are reviewed and changed as SQL text. The region database's SQL (ChinaCountry.sql) is
itself written first from the geocoding table resources/device/cities.json, so that every city the
device can be located in is a region row.

Run from anywhere: python3 scripts/make_resources.py
"""
import json
import pathlib
import sqlite3

ROOT = pathlib.Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "resources"


# Region ids of the national administrative division standard, and pinyin, for the provinces and
# cities of the geocoding table. Names in the database carry no 省/市/自治区 suffix.
PROVINCES = {
    "北京市": (110000, "北京", "beijing"), "天津市": (120000, "天津", "tianjin"),
    "河北省": (130000, "河北", "hebei"), "山西省": (140000, "山西", "shanxi"),
    "内蒙古自治区": (150000, "内蒙古", "neimenggu"), "辽宁省": (210000, "辽宁", "liaoning"),
    "吉林省": (220000, "吉林", "jilin"), "黑龙江省": (230000, "黑龙江", "heilongjiang"),
    "上海市": (310000, "上海", "shanghai"), "江苏省": (320000, "江苏", "jiangsu"),
    "浙江省": (330000, "浙江", "zhejiang"), "安徽省": (340000, "安徽", "anhui"),
    "福建省": (350000, "福建", "fujian"), "江西省": (360000, "江西", "jiangxi"),
    "山东省": (370000, "山东", "shandong"), "河南省": (410000, "河南", "henan"),
    "湖北省": (420000, "湖北", "hubei"), "湖南省": (430000, "湖南", "hunan"),
    "广东省": (440000, "广东", "guangdong"), "广西壮族自治区": (450000, "广西", "guangxi"),
    "海南省": (460000, "海南", "hainan"), "重庆市": (500000, "重庆", "chongqing"),
    "四川省": (510000, "四川", "sichuan"), "贵州省": (520000, "贵州", "guizhou"),
    "云南省": (530000, "云南", "yunnan"), "西藏自治区": (540000, "西藏", "xizang"),
    "陕西省": (610000, "陕西", "shanxi"), "甘肃省": (620000, "甘肃", "gansu"),
    "青海省": (630000, "青海", "qinghai"), "宁夏回族自治区": (640000, "宁夏", "ningxia"),
    "新疆维吾尔自治区": (650000, "新疆", "xinjiang"),
}
PLATE_SAMPLES = {
    110000: "京", 120000: "津", 130000: "冀", 140000: "晋", 150000: "蒙", 210000: "辽",
    220000: "吉", 230000: "黑", 310000: "沪", 320000: "苏", 330000: "浙", 340000: "皖",
    350000: "闽", 360000: "赣", 370000: "鲁", 410000: "豫", 420000: "鄂", 430000: "湘",
    440000: "粤", 450000: "桂", 460000: "琼", 500000: "渝", 510000: "川", 520000: "贵",
    530000: "云", 540000: "藏", 610000: "陕", 620000: "甘", 630000: "青", 640000: "宁",
    650000: "新",
}
CITIES = {
    "北京市": (110100, "beijing"), "天津市": (120100, "tianjin"), "石家庄市": (130100, "shijiazhuang"),
    "太原市": (140100, "taiyuan"), "呼和浩特市": (150100, "huhehaote"), "沈阳市": (210100, "shenyang"),
    "大连市": (210200, "dalian"), "长春市": (220100, "changchun"), "哈尔滨市": (230100, "haerbin"),
    "上海市": (310100, "shanghai"), "南京市": (320100, "nanjing"), "无锡市": (320200, "wuxi"),
    "苏州市": (320500, "suzhou"), "杭州市": (330100, "hangzhou"), "宁波市": (330200, "ningbo"),
    "合肥市": (340100, "hefei"), "福州市": (350100, "fuzhou"), "厦门市": (350200, "xiamen"),
    "南昌市": (360100, "nanchang"), "济南市": (370100, "jinan"), "青岛市": (370200, "qingdao"),
    "郑州市": (410100, "zhengzhou"), "武汉市": (420100, "wuhan"), "长沙市": (430100, "changsha"),
    "广州市": (440100, "guangzhou"), "深圳市": (440300, "shenzhen"), "佛山市": (440600, "foshan"),
    "东莞市": (441900, "dongguan"), "南宁市": (450100, "nanning"), "海口市": (460100, "haikou"),
    "重庆市": (500100, "chongqing"), "成都市": (510100, "chengdu"), "贵阳市": (520100, "guiyang"),
    "昆明市": (530100, "kunming"), "拉萨市": (540100, "lasa"), "西安市": (610100, "xian"),
    "兰州市": (620100, "lanzhou"), "西宁市": (630100, "xining"), "银川市": (640100, "yinchuan"),
    "乌鲁木齐市": (650100, "wulumuqi"),
}
# A few counties and one hot-area group, enough for the pickers' other levels.
COUNTIES = [(440103, "荔湾区", 440100, "L"), (440104, "越秀区", 440100, "Y"),
            (440106, "天河区", 440100, "T")]
HOT_AREAS = [(1, "珠三角", 440100, 1), (1, "珠三角", 440300, 1), (1, "珠三角", 441900, 1),
             (1, "珠三角", 440600, 1)]


def sql_text(value):
    return "'" + str(value).replace("'", "''") + "'"


def write_region_sql():
    cities = json.loads((RESOURCES / "device" / "cities.json").read_text(encoding="utf-8"))
    lines = [
        "-- Written by scripts/make_resources.py from resources/device/cities.json; do not edit.",
        "CREATE TABLE Province (ProvinceId INTEGER PRIMARY KEY, ProvinceName TEXT, FirstCharacter TEXT,"
        " Pinyin TEXT, lat REAL, lng REAL, ProvinceSample TEXT);",
        "CREATE TABLE City (CityId INTEGER, CityName TEXT, ProvinceId INTEGER, FirstCharacter TEXT,"
        " Pinyin TEXT, lat REAL, lng REAL);",
        "CREATE TABLE County (CountyId INTEGER PRIMARY KEY, CountyName TEXT, CityId INTEGER,"
        " FirstCharacter TEXT);",
        "CREATE TABLE HotArea (HotId INTEGER, HotName TEXT, HotItemId INTEGER, HotItemName TEXT,"
        " FirstCharacter TEXT, lat REAL, lng REAL, HotType INTEGER);",
    ]
    by_id = {}
    provinces = {}
    for city in cities:
        pid, pname, ppinyin = PROVINCES[city["province"]]
        cid, cpinyin = CITIES[city["city"]]
        lat, lng = city["latitude"], city["longitude"]
        # A province sits at its first city's centre (its capital in this table's order).
        provinces.setdefault(pid, (pname, ppinyin, lat, lng))
        name = city["city"][:-1]
        by_id[cid] = (name, lat, lng, cpinyin)
        lines.append(
            f"INSERT INTO City VALUES ({cid}, {sql_text(name)}, {pid}, {sql_text(cpinyin[0].upper())},"
            f" {sql_text(cpinyin)}, {lat}, {lng});")
    for pid, (pname, pinyin, lat, lng) in sorted(provinces.items()):
        lines.append(
            f"INSERT INTO Province VALUES ({pid}, {sql_text(pname)}, {sql_text(pinyin[0].upper())},"
            f" {sql_text(pinyin)}, {lat}, {lng}, {sql_text(PLATE_SAMPLES[pid])});")
    for county in COUNTIES:
        lines.append("INSERT INTO County VALUES (" + ", ".join(
            str(v) if isinstance(v, int) else sql_text(v) for v in county) + ");")
    for hot_id, hot_name, item_id, hot_type in HOT_AREAS:
        name, lat, lng, pinyin = by_id[item_id]
        lines.append(
            f"INSERT INTO HotArea VALUES ({hot_id}, {sql_text(hot_name)}, {item_id}, {sql_text(name)},"
            f" {sql_text(pinyin[0].upper())}, {lat}, {lng}, {hot_type});")
    target = RESOURCES / "sql" / "ChinaCountry.sql"
    target.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {target.relative_to(ROOT)}")


def build_databases():
    for sql in sorted((RESOURCES / "sql").glob("*.sql")):
        target = RESOURCES / (sql.stem + ".sqlite")
        target.unlink(missing_ok=True)
        with sqlite3.connect(target) as db:
            db.executescript(sql.read_text(encoding="utf-8"))
        db.close()
        print(f"wrote {target.relative_to(ROOT)}")


if __name__ == "__main__":
    write_region_sql()
    build_databases()
