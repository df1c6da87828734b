#!/usr/bin/env python3
"""Data of the buying tab (see __init__.py): the car details and the demo dealer's subscriptions.

A car detail (part "cardetail") for every market listing and for every car the demo dealer has
on sale, drawn from that car: the detail answer's keys, its salesperson and its seller, some
sellers with a service hotline ("phone400"), so that a detail agrees with the list row it is
opened from; "_priceband" is the filter's price band of its price, which its information page's
similar cars ask for.

The demo dealer's subscriptions (part "subscriptions", the list answer's keys): four saved
searches, one of them without brand, each with a "lastdate" such that its "count" (3, 1, 0 and 1,
or fewer where the market holds fewer matching listings or several of one time) is the number of
market listings matching it that were published on or after that date.

Run by itself, it writes the routes (resources/sandbox/routes/buying.json) for the details
scripts/make_sandbox_data.py wrote: a detail by its "carid", its views, the call statistics and
the purchase assistant (handlers "carViews" and "purchaseAssistant", from the details, the market
and the new-car prices), and every detail's information page (resources/sandbox/pages/carinfo.html,
filled from the detail) at the address the detail screen builds, "/carinfo/<carid>.html", and at
those of its shares; the emission standards' page of the detail's share.

    scripts/sandbox/buying.py
"""
import datetime
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SANDBOX = ROOT / "resources" / "sandbox"
# A refusal of the detail for a car id it does not hold.
NO_DETAIL = {"code": 2049011, "message": "该车源不存在或已下架"}
DEMO_DEALER = {"userid": 66001, "username": "海淀诚信二手车", "cname": "北京", "pname": "北京",
               "phone": "010-62881234", "address": "北京市海淀区西三环北路19号"}
CONFIGS = ["ABS", "ESP", "GPS", "倒车雷达", "倒车影像", "天窗", "真皮座椅", "定速巡航", "无钥匙启动"]
GEARBOXES = {1: "手动", 2: "自动"}
# The filter's price bands (10,000 yuan, from inclusive; a high end of 0 is open).
PRICE_BANDS = ((0, 3), (3, 5), (5, 8), (8, 10), (10, 15), (15, 20), (20, 30), (30, 50), (50, 0))


def price_band(price):
    low, high = next(band for band in PRICE_BANDS if price < band[1] or band[1] == 0)
    return f"{low}-{high}"


def thumbnails(imgurls):
    return ",".join(url.replace("/sandbox/photos/", "/sandbox/photos/thumb/")
                    for url in imgurls.split(",") if url)


def papers(rng):
    return {key: rng.choice((1, 1, 1, 2, 3)) for key in ("drivingpermit", "registration", "invoice")}


def listing_detail(rng, car):
    """The detail of one market listing; a dealer's car names its shop, a private one its owner."""
    year = car["registrationdate"][:4]
    private = car["sourceid"] == 1
    shop = car["dealername"] or car["linkman"]
    detail = {
        "carid": car["carid"], "carname": car["carname"], "brandid": car["Brandid"],
        "seriesid": car["Seriesid"], "productid": car["specid"], "levelid": car["levelid"],
        "drivemileage": float(car["mileage"]), "bookprice": float(car["price"]),
        "sourceid": car["sourceid"], "isincludetransferfee": rng.choice((0, 1)),
        "provinceid": car["pid"], "cityid": car["cid"], "purposeid": rng.randint(1, 5),
        "colorid": car["color"], "firstregtime": f"{year}-{rng.randint(1, 12):02d}",
        "verifytime": f"{int(year) + rng.randint(8, 10)}-{rng.randint(1, 12):02d}",
        "insurancedate": f"2027-{rng.randint(1, 12):02d}", "veticaltaxtime": "2027",
        "gearbox": GEARBOXES.get(car["gearboxid"], "自动"), "displacement": car["displacement"],
        "configs": ",".join(rng.sample(CONFIGS, rng.randint(2, 6))),
        "usercomment": car["usercomment"], "publicdate": car["publishdate"], "pdate": car["pdate"],
        "imgurls": car["imgurls"], "thumbimgurls": thumbnails(car["imgurls"]),
        "userid": car["dealerid"] or 70000 + car["carid"] % 10000, "state": car["state"],
        "views": rng.randint(20, 900), "isnewcar": car["isnewcar"],
        "extendedrepair": car["extendedrepair"], "haswarranty": car["haswarranty"],
        "creditid": car["creditid"], "isbailcar": car["isbailcar"], "bailmoney": car["bailmoney"],
        "dealername": "" if private else shop,
        "salesperson": {"salesid": 0 if private else 90000 + car["carid"] % 10000,
                        "salesname": car["linkman"], "salesphone": car["linkmobile"]},
        "dealer": {"cname": car["cname"], "pname": car["pname"], "kindid": 0 if private else 3,
                   "username": "" if private else shop, "phone": car["linkmobile"],
                   "address": "" if private else f"{car['cname']}市二手车交易市场{rng.randint(1, 300)}号",
                   "isbailcar": car["isbailcar"]},
    }
    detail.update(papers(rng))
    detail["_priceband"] = price_band(detail["bookprice"])
    # A few shops answer on a service hotline instead of their salesperson's phone.
    if not private and rng.random() < 0.3:
        detail["dealer"]["phone400"] = f"400-{rng.randint(100, 999)}-{rng.randint(1000, 9999)}"
    return detail


def stock_detail(rng, car):
    """The detail of one of the demo dealer's cars on sale, as the market sees it."""
    keys = ("carid", "carname", "brandid", "seriesid", "productid", "levelid", "drivemileage",
            "bookprice", "isincludetransferfee", "provinceid", "cityid", "purposeid", "colorid",
            "firstregtime", "verifytime", "insurancedate", "veticaltaxtime", "gearbox",
            "displacement", "drivingpermit", "registration", "invoice", "usercomment", "imgurls",
            "thumbimgurls", "views", "isnewcar", "extendedrepair", "haswarranty", "creditid",
            "isbailcar", "bailmoney", "state", "qualityassdate", "qualityassmile",
            "certificatetype", "carsourceid")
    detail = {key: car[key] for key in keys if key in car}
    detail.update({
        "sourceid": 2, "publicdate": car["publishdate"], "pdate": car["publishdate"][5:10],
        "configs": ",".join(rng.sample(CONFIGS, rng.randint(2, 6))),
        "userid": DEMO_DEALER["userid"], "dealername": DEMO_DEALER["username"],
        "salesperson": {key: car["salesperson"][key]
                        for key in ("salesid", "salesname", "salesphone") if key in car["salesperson"]},
        "dealer": dict(DEMO_DEALER, kindid=3, isbailcar=0, phone400="400-800-6600"),
    })
    del detail["dealer"]["userid"]
    detail["_priceband"] = price_band(detail["bookprice"])
    return detail


# Saved searches: their conditions in the list answer's keys, the listings' fields they match and
# the new cars each is to count.
SUBSCRIPTIONS = [
    ({"Name": "奥迪", "brandId": 33, "priceregion": "10-30"}, 3),
    ({"Name": "奥迪A4L", "brandId": 33, "seriesId": 692, "pid": 110000, "province": "北京"}, 1),
    ({"Name": "丰田卡罗拉", "brandId": 3, "seriesId": 110, "mileageregion": "0-5",
      "registeageregion": "0-3"}, 0),
    ({"pid": 440000, "cid": 440100, "province": "广东", "city": "广州", "priceregion": "5-10",
      "gearboxid": 2}, 1),
]
# A listing's field for each condition, and whether the condition is a range.
MATCHED = {"brandId": ("Brandid", False), "seriesId": ("Seriesid", False), "pid": ("pid", False),
           "cid": ("cid", False), "gearboxid": ("gearboxid", False),
           "priceregion": ("price", True), "mileageregion": ("mileage", True),
           "registeageregion": ("_age", True)}


def matches(car, conditions):
    for key, value in conditions.items():
        if key not in MATCHED:
            continue
        field, is_range = MATCHED[key]
        if not is_range:
            if car[field] != value:
                return False
            continue
        low, high = (float(part) for part in value.split("-"))
        number = float(car[field])
        if number < low or (high not in (0, 65535) and number > high):
            return False
    return True


def subscription(number, conditions, wanted, market, today):
    """A saved search whose last date leaves `wanted` of its listings newer, or as many fewer as
    one date can leave: the market may hold fewer, or several of one time."""
    dates = sorted((car["publishdate"] for car in market if matches(car, conditions)), reverse=True)
    count = next(n for n in range(min(wanted, len(dates)), -1, -1)
                 if n == 0 or n == len(dates) or dates[n - 1] != dates[n])
    if count:
        lastdate = dates[count - 1]
    else:
        newest = (datetime.datetime.strptime(dates[0], "%Y-%m-%d %H:%M:%S") if dates
                  else datetime.datetime.combine(today, datetime.time()))
        lastdate = (newest + datetime.timedelta(minutes=1)).strftime("%Y-%m-%d %H:%M:%S")
    record = {"id": 70100 + number, "Name": "", "brandId": 0, "seriesId": 0, "specId": 0,
              "areaid": 0, "pid": 0, "cid": 0, "province": "", "city": "", "areaname": "",
              "priceregion": "", "mileageregion": "", "registeageregion": "", "levelid": 0,
              "gearboxid": 0, "color": 0, "displacement": "", "countryid": "", "countrytype": 0,
              "powertrain": 0, "structure": 0, "sourceid": 0, "haswarranty": 0, "extrepair": 0,
              "isnewcar": "0", "dealertype": 9, "ispic": "1", "count": count,
              "lastdate": lastdate}
    record.update(conditions)
    return record


def generate(rng, drawn):
    records = [listing_detail(rng, car) for car in drawn["market"]]
    records += [stock_detail(rng, car) for car in drawn["cars"] if car["state"] == 1]
    subscriptions = [subscription(number, conditions, count, drawn["market"], drawn["today"])
                     for number, (conditions, count) in enumerate(SUBSCRIPTIONS, 1)]
    return {"cardetail": records, "subscriptions": subscriptions}


def answer(result):
    return {"returncode": 0, "message": "", "result": result}


def routes():
    return {
        "records": {"cardetail": "data/buying-cardetail.json"},
        "accounts": {"qvdemo": {"records": {"subscriptions": "data/buying-subscriptions.json"}}},
        "routes": [
            {"path": "/wdx/v1/Push/GetConcernCars.ashx",
             "query": {"records": "subscriptions",
                       "answer": {"shape": "page", "list": "productlist", "index": "pageindex",
                                  "size": "pagesize", "defaultSize": 100}}},
            {"path": "/wdx/v1/Push/GetConcernCount.ashx",
             "query": {"records": "subscriptions",
                       "answer": {"shape": "sum", "field": "count", "as": "allcount"}}},
            # A new subscription has no new cars yet and names its car as the list does.
            {"path": "/wdx/v1/Push/SetConcernCars.ashx", "change": {
                "records": "subscriptions", "key": "id",
                "insert": {"numbers": ["pid", "cid", "areaid", "gearboxid", "levelid"]},
                "set": {"createtime": "$now", "lastdate": "$now", "count": 0,
                        "brandId": "$brandid", "seriesId": "$seriesid", "specId": "$specid"},
                "unset": ["brandid", "seriesid", "specid"]}},
            {"path": "/phone/v44/Cars/getcarinfodetail.ashx",
             "query": {"records": "cardetail",
                       "answer": {"shape": "one", "param": "carid", "field": "carid",
                                  "refusal": NO_DETAIL}}},
            {"path": "/phone/v38/Cars/GetCarPv.ashx", "handler": "carViews"},
            {"path": "/wdx/v1/statistics/callstatistics.ashx", "answer": answer(None)},
            {"path": "/n/qvn/v1/Dealer/GetLocalAnalysisData.ashx", "handler": "purchaseAssistant"},
            # A car's information page, and the pages its shares lead to.
            *({"path": path, "page": "pages/carinfo.html",
               "fill": {"records": "cardetail", "key": "carid"}}
              for path in ("/carinfo/{carid}.html", "/dealer/{userid}/{carid}.html",
                           "/personal/{carid}.html")),
            {"path": ["/guobiao/searchresult/", "/guobiao/arealist/"], "page": "pages/emission.html"},
        ],
    }


def main():
    (SANDBOX / "routes").mkdir(exist_ok=True)
    (SANDBOX / "routes" / "buying.json").write_text(
        json.dumps(routes(), ensure_ascii=False, indent=1) + "\n",
        encoding="utf-8")


if __name__ == "__main__":
    main()
