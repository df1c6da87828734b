#!/usr/bin/env python3
"""Data of sharing (see __init__.py): the demo dealer's share history and the cars of its shares.

The history (part "sharehistory") holds 40 shares of the thirty days before the server's today, shop shares (type 10)
and car shares (type 20), each with its channel ("channeltype" 1, 4, 5 or 8), its time ("$now-3d@
14:20", and the same as display text in "MM-dd HH:mm") and, for a car share, the number of its cars
and the pictures of the first three. The newest car share carries 45 of the dealer's cars, on sale
or since sold; the others a few each. The cars of every share (part "sharecars") are the market
rows its car list shows, each with the "shareid" it belongs to, in the order they were shared.

Run by itself, it puts the share routes into resources/sandbox/routes/distribution.json, beside
the sync's: the share record and the channel report (handlers "addShare" and "updateShare", which
add the new shares and their cars to the same sets and count a car's shares), the history newest
first and a share's cars, thirty a page.

    scripts/sandbox/distribution.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
ROUTES = ROOT / "resources" / "sandbox" / "routes" / "distribution.json"
SHARES = 40
BIG_SHARE = 45
CHANNELS = (1, 4, 5, 8)
DEALER = {"dealerid": 66001, "dealername": "海淀诚信二手车",
          "dealerlogo": "{server}/sandbox/photos/dealer-logo.png"}
TAG = "，Marlento推荐商家 #Marlento# "


def share_car(car, shareid):
    """A car of a share as the market's car list shows it."""
    thumbs = car.get("thumbimgurls") or ""
    return {"shareid": shareid, "carid": car["carid"], "carname": car["carname"],
            "image": thumbs.split(",")[0], "price": car["bookprice"],
            "mileage": car["drivemileage"], "registrationdate": car["firstregtime"][:4],
            "publishdate": car["publishdate"], "state": car["state"], "cname": "北京"}


def generate(rng, drawn):
    cars = [car for car in drawn["cars"] if car["state"] in (1, 2)]
    # Newest first, all before the server's today, so that a new share comes first.
    moments = sorted(((rng.randint(1, 30), rng.randint(8, 21), rng.randint(0, 59))
                      for _ in range(SHARES)), key=lambda m: (m[0], -m[1], -m[2]))
    history, share_cars = [], []
    for n, (days, hour, minute) in enumerate(moments):
        shareid = 600001 + SHARES - n
        when = f"$now-{days}d@{hour:02d}:{minute:02d}"
        car_share = n == 0 or rng.random() < 0.55
        record = {"shareid": shareid, "type": 20 if car_share else 10, "appid": 1,
                  "channeltype": rng.choice(CHANNELS), "createtime": when, "createtimeshow": when}
        record.update(DEALER)
        if car_share:
            chosen = cars[:BIG_SHARE] if n == 0 else rng.sample(cars, rng.randint(1, 8))
            record["title"] = DEALER["dealername"] + "最新优质车源"
            record["content"] = record["title"] + TAG
            record["carcount"] = len(chosen)
            record["thumbnailurls"] = ",".join(
                (car.get("thumbimgurls") or "").split(",")[0] for car in chosen[:3])
            share_cars += [share_car(car, shareid) for car in chosen]
        else:
            record["title"] = DEALER["dealername"]
            record["content"] = DEALER["dealername"] + TAG
        history.append(record)
    return {"sharehistory": history, "sharecars": share_cars}


def routes():
    page = {"shape": "page", "index": "pageindex", "size": "pagesize", "defaultSize": 30}
    return {
        "records": {
            "sharehistory": {"file": "data/distribution-sharehistory.json",
                             "formats": {"createtimeshow": "MM-dd HH:mm"}},
            "sharecars": "data/distribution-sharecars.json",
        },
        "routes": [
            {"path": "/wdx/v1/dealer/addshare.ashx", "handler": "addShare"},
            {"path": "/wdx/v1/dealer/UpdateShare.ashx", "handler": "updateShare"},
            {"path": "/wdx/v1/dealer/getsharehistory.ashx",
             "query": {"records": "sharehistory",
                       "order": {"param": "orderby", "default": "0",
                                 "orders": {"0": ["-createtime"]}},
                       "answer": dict(page, list="sharelist")}},
            {"path": "/phone/v41/dealer/getsharecarlist.ashx",
             "query": {"records": "sharecars",
                       "filters": [{"param": "shareid", "field": "shareid", "how": "in"}],
                       "answer": dict(page, list="carlist")}},
        ],
    }


def main():
    """Puts the share's sets and routes into the routes file, replacing those of the same name or
    path and keeping the rest as it stands."""
    current = json.loads(ROUTES.read_text(encoding="utf-8"))
    share = routes()
    current.setdefault("records", {}).update(share["records"])
    paths = {route["path"] for route in share["routes"]}
    current["routes"] = [route for route in current["routes"]
                         if route["path"] not in paths] + share["routes"]
    ROUTES.write_text(json.dumps(current, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
