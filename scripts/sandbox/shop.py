"""Data of the shop and its staff (see __init__.py): the car markets of the demo dealer's city.

Four markets of Beijing (part "carmarkets"), the demo dealer's own among them, each with its
province and city ids as the market list asks for them; the base information form picks one and
the sandbox's save names the dealer's market after it. Fixed, nothing drawn.
"""

BEIJING = {"pid": "110000", "cid": "110100"}
MARKETS = ((31, "北京旧机动车交易市场"), (32, "西南郊二手车市场"), (33, "东郊汽车交易广场"),
           (34, "北环旧车市场"))


def generate(rng, drawn):
    return {"carmarkets": [{"marketid": marketid, "marketname": name, **BEIJING}
                           for marketid, name in MARKETS]}
