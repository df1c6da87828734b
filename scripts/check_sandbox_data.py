#!/usr/bin/env python3
"""Checks that the sandbox's data is what its script writes, and writes the same again.

Runs scripts/make_sandbox_data.py (records only) twice with one seed and compares the files byte
for byte, with each other and with the committed resources/sandbox/data/; then once more with a
module planted before the others that draws from its own generator, and expects every other file
as it was. Then it writes the records of the seeds 1 to 20 and checks that the files agree with
each other for each, as the server's answers join them (a detail for every car, the counts of the
subscriptions and of the customers' follow-ups, the cars that chances, leads and shares name).
Exits non-zero naming the files that differ and the rules that do not hold.

  scripts/check_sandbox_data.py
"""
import collections
import contextlib
import io
import json
import pathlib
import sys
import tempfile
import types

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_sandbox_data as generator  # noqa: E402
from sandbox import buying  # noqa: E402

COMMITTED = generator.SANDBOX / "data"
SEEDS = range(1, 21)


def run(folder, seed=None):
    sys.argv = ["make_sandbox_data.py", "--skip-photos", "--data", str(folder)]
    if seed is not None:
        sys.argv += ["--seed", str(seed)]
    with contextlib.redirect_stdout(io.StringIO()):
        generator.main()
    return {path.name: path.read_bytes() for path in sorted(folder.glob("*.json"))}


def differences(first, second, label):
    names = sorted(set(first) | set(second))
    return [f"{name}: {label}" for name in names if first.get(name) != second.get(name)]


def cross_file_problems(files):
    """The rules by which the records of one run agree across their files."""
    data = {name[:-len(".json")]: json.loads(text) for name, text in files.items()}
    market = {car["carid"]: car for car in data["market"]}
    own = {car["carid"]: car for car in data["demo-cars"]}
    details = {detail["carid"]: detail for detail in data["buying-cardetail"]}
    specs = {spec["specid"]: spec for spec in data["new-prices"]}
    problems = []

    def rule(holds, text):
        if not holds:
            problems.append(text)

    rule(not set(market) & set(own), "a market listing has an own car's id")
    on_sale = {carid for carid, car in own.items() if car["state"] == 1}
    rule(set(details) == set(market) | on_sale, "details are not those of the market and the cars on sale")
    for carid, detail in details.items():
        car = market.get(carid) or own.get(carid, {})
        price = float(car.get("price", car.get("bookprice", -1)))
        rule(detail["bookprice"] == price, f"detail {carid}: its price is not its car's")
        low, high = (float(end) for end in detail["_priceband"].split("-"))
        rule(low <= price and (high == 0 or price < high), f"detail {carid}: its price band misses it")
        rule(detail["dealer"].get("cname"), f"detail {carid}: no city name")
    for car in list(market.values()) + list(own.values()):
        spec = specs.get(car.get("specid", car.get("productid")))
        rule(spec and spec["seriesid"] == car.get("Seriesid", car.get("seriesid")),
             f"car {car['carid']}: no new-car price of its spec and series")
    for subscription in data["buying-subscriptions"]:
        conditions = {key: value for key, value in subscription.items()
                      if key in buying.MATCHED and value not in (0, "")}
        newer = sum(1 for car in market.values() if buying.matches(car, conditions)
                    and car["publishdate"] >= subscription["lastdate"])
        rule(newer == subscription["count"], f"subscription {subscription['id']}: counts "
                                             f"{subscription['count']}, {newer} are newer")
    for chance in data["leads-chances"]:
        listing = market.get(chance["carid"])
        rule(chance["carid"] == 0 or (listing and float(listing["price"]) == chance["price"]),
             f"chance {chance['cdrid']}: not a market car")
    chances = {chance["cdrid"]: chance for chance in data["leads-chances"]}
    follow_ups = collections.defaultdict(list)
    for follow_up in data["leads-followups"]:
        follow_ups[follow_up["cdrid"]].append(follow_up)
    rule(len({f["followid"] for f in data["leads-followups"]}) == len(data["leads-followups"]),
         "a follow-up id twice")
    for customer in data["leads-customers"]:
        cdrid = customer["cdrid"]
        chance = chances.get(cdrid)
        rule(not chance or (chance["customer"], chance["phone"]) ==
             (customer["customer"], customer["phone"]), f"customer {cdrid}: not its chance's")
        mine = follow_ups.pop(cdrid, [])
        rule(len(mine) == customer["tracecount"], f"customer {cdrid}: counts "
                                                   f"{customer['tracecount']}, {len(mine)} follow-ups")
        rule(not mine or mine[0]["tracestate"] == customer["tracestate"],
             f"customer {cdrid}: the newest follow-up is not in its state")
    rule(not follow_ups, "follow-ups of no customer")
    names = collections.defaultdict(set)
    for lead in data["leads-salesleads"]:
        listing = market.get(lead["carid"])
        rule(listing and listing["price"] == lead["price"], f"lead {lead['offerid']}: not a market car")
        names[lead["mobile"]].add(lead["name"])
    rule(all(len(each) == 1 for each in names.values()), "a lead customer of two names")
    shared = collections.Counter(car["shareid"] for car in data["distribution-sharecars"])
    for share in data["distribution-sharehistory"]:
        rule(share.get("carcount", 0) == shared.pop(share["shareid"], 0),
             f"share {share['shareid']}: not as many cars as it counts")
    rule(not shared, "cars of no share")
    rule(all(own.get(car["carid"], {}).get("state") in (1, 2) for car in data["distribution-sharecars"]),
         "a shared car the dealer has not on sale or sold")
    salespeople = {person["salesid"]: person for person in data["demo-salespeople"]}
    rule(all(car["salesperson"]["salesid"] in salespeople for car in own.values()),
         "a car of no salesperson")
    phones = {member["mmobile"] for member in data["shop-members"]}
    rule(all(person["salesphone"] in phones for person in salespeople.values()),
         "a salesperson who is no staff member")
    rule(all(notice["dealerid"] == generator.DEMO_DEALER["dealerid"]
             for notice in data["services-sysnotices"]), "a notice of another dealer")
    return problems


def planted(rng, drawn):
    """Draws much, and reads what came before, as a real module would."""
    return {"records": [{"n": rng.random(), "cars": len(drawn["cars"])} for _ in range(50)]}


def main():
    problems = []
    with tempfile.TemporaryDirectory() as temporary:
        root = pathlib.Path(temporary)
        first, second = run(root / "first"), run(root / "second")
        problems += differences(first, second, "two runs with one seed differ")
        committed = {path.name: path.read_bytes() for path in COMMITTED.glob("*.json")}
        problems += differences(committed, first, "the committed file is not what the script writes")
        sys.modules["sandbox.planted"] = types.SimpleNamespace(generate=planted)
        generator.SUBSYSTEMS = ("planted",) + generator.SUBSYSTEMS
        third = run(root / "third")
        if "planted-records.json" not in third:
            problems.append("the planted module wrote nothing")
        third.pop("planted-records.json", None)
        problems += differences(first, third, "a module added before it changed it")
        generator.SUBSYSTEMS = generator.SUBSYSTEMS[1:]
        problems += [f"seed 39: {problem}" for problem in cross_file_problems(first)]
        for seed in SEEDS:
            try:
                files = run(root / f"seed-{seed}", seed)
            except Exception as failure:  # a seed the generator cannot draw for is a fault too
                problems.append(f"seed {seed}: the generator failed: {failure!r}")
                continue
            problems += [f"seed {seed}: {problem}" for problem in cross_file_problems(files)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
