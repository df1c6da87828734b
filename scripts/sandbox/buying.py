#!/usr/bin/env python3
"""Data of the buying tab (see __init__.py): the car details.

A car detail (part "cardetail") for every market listing and for every car the demo dealer has
on sale, drawn from that car: the detail answer's keys, its salesperson and its seller, some
sellers with a service hotline ("phone400"), so that a detail agrees with the list row it is
opened from.

Run by itself, it writes the routes (resources/sandbox/routes/buying.json) for the details
scripts/make_sandbox_data.py wrote: a detail by its "carid", the views, the call statistics and
the purchase assistant, and every detail's information page (resources/sandbox/pages/carinfo.html)
at the address the detail screen builds, "/carinfo/<carid>.html".

    scripts/sandbox/buying.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SANDBOX = ROOT / "resources" / "sandbox"
DATA = SANDBOX / "data"
# A refusal of the detail for a car id it does not hold.
NO_DETAIL = {"code": 2049011, "message": "该车源不存在或已下架"}
ASSISTANT = {"QuotePriceCount": 36, "Focus": 1208, "localselledcount": 14, "minpriceselled": 8.6,
             "maxpriceselled": 11.2, "newcarprice": 159800}
DEMO_DEALER = {"userid": 66001, "username": "海淀诚信二手车", "cname": "北京", "pname": "北京",
               "phone": "010-62881234", "address": "北京市海淀区西三环北路19号"}
CONFIGS = ["ABS", "ESP", "GPS", "倒车雷达", "倒车影像", "天窗", "真皮座椅", "定速巡航", "无钥匙启动"]
GEARBOXES = {1: "手动", 2: "自动"}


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
    return detail


def generate(rng, drawn):
    records = [listing_detail(rng, car) for car in drawn["market"]]
    records += [stock_detail(rng, car) for car in drawn["cars"] if car["state"] == 1]
    return {"cardetail": records}


def answer(result):
    return {"returncode": 0, "message": "", "result": result}


def routes(records):
    return {
        "records": {"cardetail": "data/buying-cardetail.json"},
        "routes": [
            {"path": "/phone/v44/Cars/getcarinfodetail.ashx",
             "query": {"records": "cardetail",
                       "answer": {"shape": "one", "param": "carid", "field": "carid",
                                  "refusal": NO_DETAIL}}},
            {"path": "/phone/v38/Cars/GetCarPv.ashx", "answer": answer({"views": 128})},
            {"path": "/wdx/v1/statistics/callstatistics.ashx", "answer": answer(None)},
            {"path": "/n/qvn/v1/Dealer/GetLocalAnalysisData.ashx", "answer": answer(ASSISTANT)},
            {"path": [f"/carinfo/{record['carid']}.html" for record in records],
             "page": "pages/carinfo.html"},
        ],
    }


def main():
    records = json.loads((DATA / "buying-cardetail.json").read_text(encoding="utf-8"))
    (SANDBOX / "routes").mkdir(exist_ok=True)
    (SANDBOX / "routes" / "buying.json").write_text(
        json.dumps(routes(records), ensure_ascii=False, separators=(",", ":")) + "\n",
        encoding="utf-8")


if __name__ == "__main__":
    main()
