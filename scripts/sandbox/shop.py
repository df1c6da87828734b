"""Data of the shop and its staff (see __init__.py): the car markets of the demo dealer's city
and the dealer's staff members.

Four markets of Beijing (part "carmarkets"), the demo dealer's own among them, each with its
province and city ids as the market list asks for them; the base information form picks one and
the sandbox's save names the dealer's market after it. Fixed, nothing drawn.

Eight staff members (part "members"): the dealer's four salespeople (their names and phones, sales
representatives, one also an appraiser, the first the signed-in account's own member) and four more with the other
roles, activated and not, each contact style and portraits for some. Fixed, nothing drawn.
"""

BEIJING = {"pid": "110000", "cid": "110100"}
MARKETS = ((31, "北京旧机动车交易市场"), (32, "西南郊二手车市场"), (33, "东郊汽车交易广场"),
           (34, "北环旧车市场"))


# Roles, activation, contact style and portrait of the members after the salespeople.
OTHERS = (("赵磊", "13911230001", [15], 1, "10", "shop-portrait.png"),
          ("孙芳", "13911230002", [1], 0, "5", None),
          ("周婷", "13911230003", [5], 1, "1", None),
          ("吴刚", "13911230004", [5, 10], 0, "0", "shop-hall.png"))
# The salespeople's further roles, activation, contact style and portrait.
SALES = (([], 1, "0", "shop-portrait.png"), ([], 1, "10", None), ([15], 0, "0", None),
         ([], 1, "5", None))
FIRST_MEMBER = 880001


def member(memberid, name, mobile, roles, activated, style, portrait):
    return {"memberid": memberid, "mname": name, "mmobile": mobile, "isactivation": activated,
            "name": name, "contactmobile": mobile, "contacttel": f"010-6234{memberid % 10000:04d}",
            "contact400tel": "4008101234", "contactstyle": style, "qq": str(memberid * 7 % 10**9),
            "weixin": f"wx{memberid}", "roleids": roles,
            "photourl": f"{{server}}/sandbox/photos/{portrait}" if portrait else ""}


def generate(rng, drawn):
    sales = [(p["salesname"], p["salesphone"], [10, *more], *extra)
             for p, (more, *extra) in zip(drawn["salespeople"], SALES)]
    members = [member(FIRST_MEMBER + n, *fields) for n, fields in enumerate(sales + list(OTHERS))]
    return {"carmarkets": [{"marketid": marketid, "marketname": name, **BEIJING}
                           for marketid, name in MARKETS],
            "members": members}
