#!/usr/bin/env python3
"""Data of leads and customers (see __init__.py): the demo dealer's sales chances.

The chances (part "chances") of the last ten days, newest first when listed: about 30 price
enquiries, 9 missed and 6 answered calls, 12 of them of the server's today (enquiries and
missed calls; no answered call today, so that its tab has no red point). A chance's car is a
market listing's (its "carid", "carname" and "price"), some have none; some customers have no
province or city ("0"), some only a province, some are new ("flag" 1); every chance has its
follow-up state ("tracestate"), its "cdrid" and "orderid". Times are written relative to the
server's start ("$now-3d@14:20"), so that "today" is the day the server runs.

The dealer's own customers (part "customers"), about 40 over the last 60 days: every follow-up
state the list knows, new ones among them ("isNew"), each with its follow-up count and the
salesperson who follows it or none; "createdate" is the server's "yyyy/MM/dd HH:mm:ss". Two of
them came from chances (their "cdrid", name and phone), one of them a call whose calls count in
its "tracecount".

The customers' follow-ups (part "followups"), newest first: as many for each customer as its
"tracecount", from its first day to the server's today, the last of them in the customer's state,
each with the salesperson who made it and a note for some; the customer page lists them.

The sales leads (part "salesleads"): about 45 customers who asked about one to three market
listings each, one record a (customer, listing) pair with the listing's "carid", "carname",
"mileage", "registdate", "price" and "image"; enquiries ("OfferType" 0), appointments (5, with
an "appointmenttime" written in UTC ending in "Z" and a "leavemessage", some empty) and reports
(10), and one lead of a kind the application does not name (3); some customers carry a
"remark". The list a lead is in is its "_leadstate" (2 untreated, 1 treated, 3 ignored), which
the answers leave out.

Run by itself, it writes the routes (resources/sandbox/routes/leads.json) for the records
scripts/make_sandbox_data.py wrote: a page of one clue type with the flags of the types that
have a chance of the last day, the saves of a follow-up (both set the customer's state, count
the follow-up and add it to the follow-ups), and the count of today's chances; a page of customers
by state, key word and order, the customer page and what it asks for (the customer, its
follow-ups); a page of 20 customers of one lead list with their cars, a
customer's remark, the change of a customer's untreated leads to treated or ignored, the count of
untreated leads, the collection of an offer message and the rules page.

    scripts/sandbox/leads.py
"""
import json
import pathlib
import random
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SANDBOX = ROOT / "resources" / "sandbox"
# Clue types: enquiries, missed calls, answered calls.
ASK, MISSED, ANSWERED = 1, 2, 3
# (clue type, how many, how many of them today)
SHARES = [(ASK, 30, 8), (MISSED, 9, 4), (ANSWERED, 6, 0)]
DAYS = 10
SURNAMES = "王李张刘陈杨赵黄周吴徐孙马朱胡郭何林罗高"
TRACE_STATES = [0, 0, 0, 0, 5, 10, 15, 20, 25]
# Every state the customer list shows, each at least once.
CUSTOMER_STATES = [0, 1, 5, 10, 15, 20, 25, 30]
CUSTOMERS = 40
CUSTOMER_DAYS = 60
SERVER_TIME = "yyyy/MM/dd HH:mm:ss"
FOLLOW_UP_TIME = "yyyy-MM-dd HH:mm"
# The states a follow-up moves a customer to, and what the salesperson noted, some of them.
FOLLOW_UP_STATES = [5, 5, 10, 15, 20, 25]
FOLLOW_UP_NOTES = ["电话沟通，客户想周末看车", "已发车辆照片和报价", "客户在对比其他车行", "约好明天到店",
                   "客户预算不够，继续跟进", "", ""]


def customer(rng):
    return rng.choice(SURNAMES) + rng.choice(("先生", "女士"))


def place(rng, cities):
    """The customer's province and city, or the server's "0" for what it does not know."""
    roll = rng.random()
    if roll < 0.15:
        return {"pid": 0, "cid": 0, "pname": "", "cname": ""}
    city = rng.choice(cities)
    if roll < 0.25:
        return {"pid": city["pid"], "cid": 0, "pname": city["pname"], "cname": ""}
    return {key: city[key] for key in ("pid", "cid", "pname", "cname")}


def car(rng, market):
    if rng.random() < 0.15:
        return {"carid": 0, "carname": "", "price": 0}
    listing = rng.choice(market)
    return {"carid": listing["carid"], "carname": listing["carname"],
            "price": float(listing["price"])}


def order(rng, cluetype):
    """The order type and call state a chance of the clue type has."""
    if cluetype == ASK:
        return 1, 0
    return rng.choice((10, 15, 20)), 1 if cluetype == ANSWERED else 0


def generate(rng, drawn):
    chances = []
    for cluetype, count, today in SHARES:
        for n in range(count):
            days = 0 if n < today else rng.randint(1, DAYS - 1)
            ordertype, callstate = order(rng, cluetype)
            chance = {
                "cdrid": 0, "orderid": "", "cluetype": cluetype,
                "customer": customer(rng), "phone": f"1{rng.choice('3589')}{rng.randint(0, 999999999):09d}",
                "ordertype": ordertype, "callstate": callstate,
                "tracestate": rng.choice(TRACE_STATES), "flag": 1 if rng.random() < 0.3 else 0,
                "createtime": f"$now-{days}d@{rng.randint(8, 21):02d}:{rng.randint(0, 59):02d}",
            }
            chance.update(car(rng, drawn["market"]))
            chance.update(place(rng, drawn["cities"]))
            chances.append(chance)
    for n, chance in enumerate(chances):
        chance["cdrid"] = 880001 + n
        chance["orderid"] = f"QV{20260000 + n * 7:08d}"
    # The customers and the sales leads each draw from where the chances left off, so that one
    # part's records stay as they were when the other changes.
    after_chances = rng.getstate()

    def drawn_after_chances():
        fork = random.Random()
        fork.setstate(after_chances)
        return fork

    book = customers(drawn_after_chances(), chances, drawn["salespeople"])
    return {"chances": chances, "customers": book,
            "salesleads": sales_leads(drawn_after_chances(), drawn["market"]),
            "followups": follow_ups(random.Random(drawn_after_chances().getrandbits(64)), book,
                                    drawn["salespeople"])}


def customers(rng, chances, salespeople):
    """The dealer's customers, newest first; drawn after the chances, which stay as they were."""
    names = [person["salesname"] for person in salespeople]
    book = []
    for n in range(CUSTOMERS):
        state = CUSTOMER_STATES[n] if n < len(CUSTOMER_STATES) else rng.choice(CUSTOMER_STATES)
        # A customer with a state was followed up; by a salesperson who left, some of them.
        count = rng.randint(1, 6) if state not in (0, 1) else 0
        book.append({
            "cdrid": 770001 + n, "customer": customer(rng),
            "phone": f"1{rng.choice('3589')}{rng.randint(0, 999999999):09d}",
            "tracestate": state, "tracecount": count,
            "tracesalesname": rng.choice(names) if count and rng.random() < 0.8 else "",
            "isNew": rng.random() < 0.1,
            "days": rng.randint(0, CUSTOMER_DAYS - 1),
            "time": f"{rng.randint(8, 21):02d}:{rng.randint(0, 59):02d}",
        })
    # One customer came in as an enquiry, one as a call: the call's calls are follow-ups too.
    enquiry = next(c for c in chances if c["cluetype"] == ASK)
    call = next(c for c in chances if c["cluetype"] == ANSWERED)
    for record, chance, calls in ((book[8], enquiry, 0), (book[9], call, 2)):
        record.update({"cdrid": chance["cdrid"], "customer": chance["customer"],
                       "phone": chance["phone"], "tracestate": chance["tracestate"]})
        record["tracecount"] += calls
    book.sort(key=lambda record: (record["days"], record["time"]))
    for record in book:
        days, time = record.pop("days"), record.pop("time")
        record["createdate"] = f"$now-{days}d@{time}"
    return book


def follow_ups(rng, book, salespeople):
    """Each customer's follow-ups, as many as it counts, between its first day and today, newest
    first; the last one leaves the customer in its state."""
    names = [person["salesname"] for person in salespeople]
    drawn = []
    for customer in book:
        days_back, hours, minutes = re.fullmatch(r"\$now-(\d+)d@(\d\d):(\d\d)",
                                                 customer["createdate"]).groups()
        first_day, first = int(days_back), int(hours) * 60 + int(minutes)
        count = customer["tracecount"]
        # Minutes into their day; one on the customer's first day comes after the customer did.
        moments = sorted(((days, rng.randint(first if days == first_day else 8 * 60, 22 * 60))
                          for days in (rng.randint(0, first_day) for _ in range(count))),
                         key=lambda moment: (-moment[0], moment[1]))
        for n, (days, minute) in enumerate(moments):
            drawn.append((days, minute, len(drawn), {
                "cdrid": customer["cdrid"],
                "tracestate": customer["tracestate"] if n == count - 1
                else rng.choice(FOLLOW_UP_STATES),
                "salesname": customer["tracesalesname"] or rng.choice(names),
                "remark": rng.choice(FOLLOW_UP_NOTES),
                "tracetime": f"$now-{days}d@{minute // 60:02d}:{minute % 60:02d}"}))
    # Of two at one time, the one drawn later is the newer.
    drawn.sort(key=lambda entry: (entry[0], -entry[1], -entry[2]))
    for number, (*_, record) in enumerate(drawn):
        record["followid"] = 990000 + len(drawn) - number
    return [record for *_, record in drawn]


def traced(records, optional):
    """A saved follow-up: the record's state becomes the one sent; a customer counts it. The
    follow-up form saves chances and customers alike, so neither needs the other; the follow-up
    itself joins the follow-ups."""
    if records == "followups":
        return {"records": records, "key": "followid", "insert": {"numbers": ["cdrid", "statue"]},
                "set": {"tracestate": "#statue", "tracetime": "$now", "salesname": "$linkmanname"}}
    change = {"records": records, "key": "cdrid", "set": {"tracestate": "#statue"}}
    if records == "customers":
        change["set"]["tracecount"] = "+1"
    if optional:
        change["optional"] = True
    return change


# (list state, how many customers): over 20 untreated leads, the rest treated or ignored.
LEAD_LISTS = [(2, 24), (1, 13), (3, 8)]
REMARKS = ["周末来店看车", "要求再便宜五千", "已发车辆报告", "对比了两家车行", "想要贷款方案"]
MESSAGES = ["周六下午到店", "请先确认车况", "", "带家人一起来看"]


def sales_leads(rng, market):
    """One record a customer's listing; the customers of each list newest first."""
    leads = []
    number = 0
    for state, customers in LEAD_LISTS:
        for _ in range(customers):
            mobile = f"1{rng.choice('3589')}{rng.randint(0, 999999999):09d}"
            cars = rng.sample(market, rng.randint(1, 3))
            remark = rng.choice(REMARKS) if rng.random() < 0.3 else ""
            for listing in cars:
                number += 1
                kind = rng.choice((0, 0, 5, 10))
                lead = {
                    "offerid": 770000 + number, "name": customer(rng), "mobile": mobile,
                    "carcount": len(cars), "remark": remark, "carid": listing["carid"],
                    "carname": listing["carname"], "mileage": listing["mileage"],
                    "registdate": f"{listing['registrationdate']}-0{rng.randint(1, 9)}-15",
                    "price": listing["price"], "image": listing["image"],
                    "publishdate": listing["publishdate"], "isnewcar": listing["isnewcar"],
                    "sourceid": listing["sourceid"], "state": listing["state"],
                    "OfferType": kind,
                    "inserttime": f"$now-{rng.randint(0, 20)}d@{rng.randint(8, 21):02d}:"
                                  f"{rng.randint(0, 59):02d}",
                    "_leadstate": state,
                }
                if kind == 5:
                    lead["appointmenttime"] = f"$now+{rng.randint(1, 6)}d@{rng.randint(9, 17):02d}:00"
                    lead["leavemessage"] = rng.choice(MESSAGES)
                leads.append(lead)
            # The customer's name is one for all the customer's leads.
            for lead in leads[-len(cars):]:
                lead["name"] = leads[-len(cars)]["name"]
    leads[1]["OfferType"] = 3
    return leads


def routes():
    def had_today(cluetype):
        return {"where": {"cluetype": cluetype}, "window": {"field": "createtime", "days": 1},
                "flag": True}
    return {
        "accounts": {"qvdemo": {"records": {
            "chances": "data/leads-chances.json",
            "customers": {"file": "data/leads-customers.json",
                          "formats": {"createdate": SERVER_TIME}},
            "followups": {"file": "data/leads-followups.json",
                          "formats": {"tracetime": FOLLOW_UP_TIME}},
            "salesleads": {"file": "data/leads-salesleads.json",
                           "formats": {"appointmenttime": "yyyy-MM-dd HH:mm:ssZ"}}}}},
        "routes": [
            {"path": "/wdx/v146/clue/NewClueList.ashx",
             "query": {"records": "chances",
                       "filters": [{"param": "cluetype", "field": "cluetype", "how": "in"}],
                       "order": {"param": "orderby", "default": "0",
                                 "orders": {"0": ["-createtime"]}},
                       "answer": {"shape": "page", "list": "newcluelist", "index": "pageindex",
                                  "size": "pagesize", "defaultSize": 24,
                                  "counts": {"offercount": had_today(ASK),
                                             "misscount": had_today(MISSED),
                                             "answeredcount": had_today(ANSWERED)}}}},
            {"path": "/wdx/v146/clue/SaveTraceRecord.ashx",
             "change": {"all": [traced("chances", True), traced("customers", True),
                                traced("followups", False)]}},
            {"path": "/wdx/v14/clue/GetClueCount.ashx", "handler": "clueCount"},
            {"path": "/wdx/v14/clue/MyClueList.ashx",
             "query": {"records": "customers",
                       "filters": [{"param": "state", "field": "tracestate", "how": "in",
                                    "ignore": ["-1"]},
                                   {"param": "keyword", "fields": ["customer", "phone"],
                                    "how": "keyword"}],
                       "order": {"param": "order", "default": "1",
                                 "orders": {"1": ["-createdate"], "2": ["createdate"]}},
                       "answer": {"shape": "page", "list": "cluelist", "index": "pageindex",
                                  "size": "pagesize", "defaultSize": 24}}},
            {"path": "/wdx/v14/clue/SaveTraceRecord.ashx",
             "change": {"all": [traced("customers", False), traced("chances", True),
                                traced("followups", False)]}},
            {"path": "/clue/trailuser.html", "page": "pages/trailuser.html"},
            # What the customer page asks for the customer the application names to it.
            {"path": "/clue/customerinfo.ashx", "account": "cookie",
             "query": {"records": "customers",
                       "answer": {"shape": "one", "param": "cdrid", "field": "cdrid",
                                  "refusal": {"code": 2049011, "message": "该客户不存在"}}}},
            {"path": "/clue/followuplist.ashx", "account": "cookie",
             "query": {"records": "followups",
                       "filters": [{"param": "cdrid", "field": "cdrid", "how": "in"}],
                       "order": {"param": "orderby", "default": "0",
                                 "orders": {"0": ["-tracetime"]}},
                       "answer": {"shape": "page", "list": "followlist", "index": "pageindex",
                                  "size": "pagesize", "defaultSize": 100}}},
            {"path": "/wdx/v12/CarOfferByDealerId.ashx",
             "query": {"records": "salesleads",
                       "filters": [{"param": "state", "field": "_leadstate", "how": "in"}],
                       "order": {"param": "orderby", "default": "0",
                                 "orders": {"0": ["-inserttime"]}},
                       "answer": {"shape": "groupPage", "by": "mobile",
                                  "fields": ["name", "mobile", "carcount", "remark"],
                                  "members": "carlist", "list": "slist", "index": "pageindex",
                                  "size": "pagesize", "defaultSize": 20}}},
            {"path": "/wdx/v1/salesleads/addremark.ashx",
             "change": {"records": "salesleads", "key": "mobile", "set": {"remark": "$memo"}}},
            {"path": "/wdx/v1/salesleads/changeofferstatus.ashx", "handler": "salesLeadState"},
            {"path": "/n/qvn/v1/salesleads/GetLeadCount.ashx",
             "query": {"records": "salesleads",
                       "answer": {"shape": "counts", "counts": {"saleleadcount": {"_leadstate": 2}}}}},
            {"path": "/wdx/v1/salesleads/collectoffermessage.ashx",
             "answer": {"returncode": 0, "message": "", "result": 0}},
            {"path": "/pages/wdx/leads.html", "page": "pages/leads.html"},
        ],
    }


def main():
    (SANDBOX / "routes").mkdir(exist_ok=True)
    (SANDBOX / "routes" / "leads.json").write_text(
        json.dumps(routes(), ensure_ascii=False, separators=(",", ":")) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
